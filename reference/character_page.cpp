// The "人物介绍" page: its layout, the grade buttons with their grid fillers, and the detail of
// the character picked in the grid.
#include "character_page.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <string>

#include "picture_pairs.h"
#include "picture_table.h"
#include "settings.h"
#include "ui.h"

namespace {

constexpr const char* kGridName = "人物_高级表格";
constexpr const char* kPhotoName = "图片框_人物图像";

// Every column is this wide (the layout's value); the fillers' width formula relies on it.
constexpr int kColumnWidth = 72;
constexpr int kGridColumns = 9;
constexpr int kHeadRowHeight = 72;
constexpr std::uint32_t kLayoutGridColour = 0xC0C0C0;

constexpr QRgb kSkillNameRed = qRgb(255, 0, 0);
constexpr QRgb kSkillNameBlue = qRgb(196, 236, 255);
constexpr QRgb kDescriptionPurple = qRgb(128, 0, 128);
constexpr QRgb kAttributeGreen = qRgb(128, 255, 128);
constexpr Qt::Alignment kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

// clang-format off
#define SKILL_ROW(n, y) \
    {.name = "标签_技能" #n "名称", .kind = ControlKind::EditBox, .left = 202, .top = y, \
     .width = 135, .height = 28, .font_px = 20, .weight = 700, .colour = kSkillNameRed, \
     .flags = kReadOnly | kTabStop | kBorder, .background = kSkillNameBlue, \
     .align = Qt::AlignCenter}, \
    {.name = "标签_技能" #n "描述", .kind = ControlKind::Label, .left = 335, .top = y, \
     .width = 323, .height = 28, .caption = "标签", .colour = kDescriptionPurple, \
     .flags = kBorder, .align = kLeftMiddle}
#define ATTRIBUTE(name_, x, caption_, colour_) \
    {.name = name_, .kind = ControlKind::Label, .left = x, .top = 541, .width = 110, \
     .height = 28, .caption = caption_, .font_px = 12, .weight = 700, .colour = colour_, \
     .flags = kBorder, .background = kAttributeGreen, .align = kLeftMiddle}

const ControlSpec kCharacterPage[] = {
    // The highest grade on the left.
    {.name = "按钮_超五星人物", .kind = ControlKind::Button, .left = 3, .top = 27, .width = 96,
     .height = 35, .caption = "超五星人物", .flags = kTabStop},
    {.name = "按钮_五星人物", .kind = ControlKind::Button, .left = 112, .top = 27, .width = 96,
     .height = 35, .caption = "五星人物", .flags = kTabStop},
    {.name = "按钮_四星人物", .kind = ControlKind::Button, .left = 221, .top = 27, .width = 96,
     .height = 35, .caption = "四星人物", .flags = kTabStop},
    {.name = "按钮_三星人物", .kind = ControlKind::Button, .left = 330, .top = 27, .width = 96,
     .height = 35, .caption = "三星人物", .flags = kTabStop},
    {.name = "按钮_二星人物", .kind = ControlKind::Button, .left = 439, .top = 27, .width = 96,
     .height = 35, .caption = "二星人物", .flags = kTabStop},
    {.name = "按钮_一星人物", .kind = ControlKind::Button, .left = 548, .top = 27, .width = 96,
     .height = 35, .caption = "一星人物", .flags = kTabStop},
    // Hidden until the first grade, which also gives it its size.
    {.name = kGridName, .kind = ControlKind::PictureTable, .left = 3, .top = 65, .width = 249,
     .height = 67, .flags = kHidden | kTabStop, .column_width = kColumnWidth},
    // Reads down the narrow strip at the right edge; its spaces leave the gap in which 标签24
    // names the contributor. Half-width spaces in an even-width face make the gap as tall as
    // the layout means it.
    {.name = "标签13", .kind = ControlKind::ExtLabel, .left = 721, .top = 26, .width = 24,
     .height = 328, .caption = "感谢                            帮助完善人物详细信息",
     .font_px = 16, .colour = kBlack, .flags = kWrap, .face = kEvenWidthFace},
    {.name = "标签24", .kind = ControlKind::Label, .left = 721, .top = 69, .width = 32, .height = 88,
     .caption = settings::character_contributor, .font_px = 16, .weight = 700,
     .colour = qRgb(144, 0, 255), .flags = kWrap},

    {.name = kPhotoName, .kind = ControlKind::PictureBox, .left = 3, .top = 376, .width = 180,
     .height = 180, .flags = kBorder | kCentred},
    SKILL_ROW(1, 376),
    SKILL_ROW(2, 403),
    SKILL_ROW(3, 430),
    SKILL_ROW(4, 457),
    SKILL_ROW(5, 484),
    SKILL_ROW(6, 511),
    ATTRIBUTE("标签_角色生命", 202, "生命：", qRgb(255, 0, 0)),
    ATTRIBUTE("标签_角色攻击", 317, "攻击：", qRgb(0, 0, 255)),
    ATTRIBUTE("标签_角色防御", 433, "防御：", qRgb(192, 96, 0)),
    ATTRIBUTE("标签_角色速度", 548, "速度：", qRgb(255, 80, 128)),
};
#undef SKILL_ROW
#undef ATTRIBUTE
// clang-format on

constexpr int kSkillRows = 6;
const char* const kSkillNameBoxes[kSkillRows] = {"标签_技能1名称", "标签_技能2名称",
                                                 "标签_技能3名称", "标签_技能4名称",
                                                 "标签_技能5名称", "标签_技能6名称"};
const char* const kSkillDescriptions[kSkillRows] = {"标签_技能1描述", "标签_技能2描述",
                                                    "标签_技能3描述", "标签_技能4描述",
                                                    "标签_技能5描述", "标签_技能6描述"};
// Skills 1 to 4 carry the character's life, attack, defence and speed.
constexpr int kAttributeSkills = 4;
const char* const kAttributeLabels[kAttributeSkills] = {"标签_角色生命", "标签_角色攻击",
                                                        "标签_角色防御", "标签_角色速度"};
const char16_t* const kAttributePrefixes[kAttributeSkills] = {u"  生命：", u"  攻击：", u"  防御：",
                                                              u"  速度："};

// One grade: its text, its filler, the number in its file names, its row count and how its
// grid is sized. Three- and four-star grids have eight rows in a fixed height; the user
// scrolls to the lower ones, and the wider width leaves room for the scroll bar.
struct StarGrade {
    const char* grade_text;
    void (*filler)(AppContext&);
    int file_number;
    int rows;
    int fixed_height;  // 0: worked out from the row count
    int width_addend;
};

// clang-format off
const StarGrade kStarGrades[] = {
    {"一星", fill_star_grid_1, 1, 2, 0, 6},
    {"二星", fill_star_grid_2, 2, 6, 0, 6},
    {"三星", fill_star_grid_3, 3, 8, 312, 20},
    {"四星", fill_star_grid_4, 4, 8, 312, 20},
    {"五星", fill_star_grid_5, 5, 6, 0, 6},
    {"超五星", fill_star_grid_6, 6, 6, 0, 6},
};
// clang-format on

const StarGrade& grade(int number) {
    return kStarGrades[number - 1];
}

PictureTable* character_grid(const AppContext& ctx) {
    return find_control<PictureTable>(ctx.main_window, kGridName);
}

// A picture-list file below the run directory, "\source\star_N_<kind>.eil".
PictureList read_star_file(const AppContext& ctx, int file_number, const char* kind) {
    const std::string name = "\\source\\star_" + std::to_string(file_number) + "_" + kind + ".eil";
    return read_picture_file(ctx.data_file(name.c_str()));
}

void fill_star_grid(AppContext& ctx, const StarGrade& g) {
    Globals& globals = ctx.globals;
    globals.star_head_pictures = read_star_file(ctx, g.file_number, "head");
    globals.star_name_pictures = read_star_file(ctx, g.file_number, "name");
    globals.star_photo_pictures = read_star_file(ctx, g.file_number, "photo");

    fill_picture_pairs(character_grid(ctx),
                       {.rows = g.rows,
                        .columns = kGridColumns,
                        .column_width = kColumnWidth,
                        .top_row_height = kHeadRowHeight,
                        .fixed_height = g.fixed_height,
                        .width_addend = g.width_addend},
                       globals.star_head_pictures, globals.star_name_pictures);
}

void show_star_grade(AppContext& ctx, int number) {
    character_grid(ctx)->clear_grid();
    ctx.globals.current_star_grade = gbk(grade(number).grade_text);
    grade(number).filler(ctx);
}

// Shown whole when it fits the box, otherwise shrunk to fit; centred either way.
void set_photo(QLabel* box, const QByteArray& picture) {
    QImage photo = QImage::fromData(picture, "BMP");
    if (photo.isNull()) {
        box->clear();
        return;
    }
    const QSize room = box->contentsRect().size();
    if (photo.width() > room.width() || photo.height() > room.height())
        photo = photo.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setPixmap(QPixmap::fromImage(photo));
}

template <class T>
T* control(const AppContext& ctx, const char* name) {
    return find_control<T>(ctx.main_window, name);
}

}  // namespace

void build_character_page(QWidget* page, AppContext& ctx) {
    build_controls(page, kCharacterPage);
    find_control<PictureTable>(page, kGridName)->set_grid_colour(kLayoutGridColour);
    const struct {
        const char* button;
        void (*handler)(AppContext&);
    } buttons[] = {
        {"按钮_一星人物", show_star_grade_1}, {"按钮_二星人物", show_star_grade_2},
        {"按钮_三星人物", show_star_grade_3}, {"按钮_四星人物", show_star_grade_4},
        {"按钮_五星人物", show_star_grade_5}, {"按钮_超五星人物", show_star_grade_6},
    };
    for (const auto& b : buttons) {
        QObject::connect(find_control<QPushButton>(page, b.button), &QPushButton::clicked, page,
                         [&ctx, handler = b.handler] { handler(ctx); });
    }
    QObject::connect(find_control<PictureTable>(page, kGridName), &PictureTable::cell_event, page,
                     [&ctx] { show_character_detail(ctx); });
}

void show_star_grade_1(AppContext& ctx) {
    show_star_grade(ctx, 1);
}
void show_star_grade_2(AppContext& ctx) {
    show_star_grade(ctx, 2);
}
void show_star_grade_3(AppContext& ctx) {
    show_star_grade(ctx, 3);
}
void show_star_grade_4(AppContext& ctx) {
    show_star_grade(ctx, 4);
}
void show_star_grade_5(AppContext& ctx) {
    show_star_grade(ctx, 5);
}
void show_star_grade_6(AppContext& ctx) {
    show_star_grade(ctx, 6);
}

void fill_star_grid_1(AppContext& ctx) {
    fill_star_grid(ctx, grade(1));
}
void fill_star_grid_2(AppContext& ctx) {
    fill_star_grid(ctx, grade(2));
}
void fill_star_grid_3(AppContext& ctx) {
    fill_star_grid(ctx, grade(3));
}
void fill_star_grid_4(AppContext& ctx) {
    fill_star_grid(ctx, grade(4));
}
void fill_star_grid_5(AppContext& ctx) {
    fill_star_grid(ctx, grade(5));
}
void fill_star_grid_6(AppContext& ctx) {
    fill_star_grid(ctx, grade(6));
}

void hide_character_detail(AppContext& ctx) {
    control<QWidget>(ctx, kPhotoName)->setVisible(false);
    for (int n = 0; n < kSkillRows; ++n) {
        control<QWidget>(ctx, kSkillNameBoxes[n])->setVisible(false);
        control<QWidget>(ctx, kSkillDescriptions[n])->setVisible(false);
    }
}

void show_character_detail(AppContext& ctx) {
    hide_character_detail(ctx);
    const PictureTable* grid = character_grid(ctx);
    const int row = grid->current_row();
    const int column = grid->current_column();
    const Text star_grade = ctx.globals.current_star_grade;
    auto* photo = control<QLabel>(ctx, kPhotoName);
    photo->setVisible(true);
    // A name row belongs to the character whose head is above it.
    const int character = row / 2 * kGridColumns + column;
    set_photo(photo, picture_at(ctx.globals.star_photo_pictures, character));

    const Text place = number_to_text(character + 1);
    // The field names once, not once per record.
    const Text grade_field = gbk("星别"), place_field = gbk("对应图像"),
               skill_field = gbk("技能编号"), name_field = gbk("技能名称"),
               description_field = gbk("技能介绍"), attribute_field = gbk("角色属性");
    RecordStore& store = ctx.store;
    // Every record is looked at, so of two records of one skill the later one stays shown.
    // Values are compared up to a NUL byte and shown whole.
    walk_records(store, [&] {
        if (text_before_nul(store.read_field(grade_field)) != star_grade) return false;
        if (text_before_nul(store.read_field(place_field)) != place) return false;
        const Text skill = text_before_nul(store.read_field(skill_field));
        // Only the one-digit texts "1" to "6" name a skill row ("01" or " 1" name none).
        if (skill.size() != 1 || skill[0] < '1' || skill[0] > '0' + kSkillRows) return false;
        const Text name = store.read_field(name_field);
        if (text_before_nul(name).isEmpty()) return false;
        const int n = skill[0] - '1';
        auto* name_box = control<QLineEdit>(ctx, kSkillNameBoxes[n]);
        auto* description = control<QLabel>(ctx, kSkillDescriptions[n]);
        set_box_text(name_box, shown_value(name));
        description->setText(QStringLiteral("  ") +
                             shown_value(store.read_field(description_field)));
        name_box->setVisible(true);
        description->setVisible(true);
        if (n < kAttributeSkills) {
            control<QLabel>(ctx, kAttributeLabels[n])
                ->setText(QString::fromUtf16(kAttributePrefixes[n]) +
                          shown_value(store.read_field(attribute_field)));
        }
        return false;
    });
}
