// The "阵法" page: its layout, the formation buttons and show_formation.
#include "formation_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <vector>

#include "record_store.h"
#include "ui.h"

namespace {

// Brown is the background of the whole header bar and of its three captions; only the captions'
// text is yellow on it.
constexpr QRgb kHeaderBrown = qRgb(192, 96, 0);
constexpr QRgb kHeaderYellow = qRgb(255, 255, 0);

// clang-format off
const ControlSpec kFormationPage[] = {
    {.name = "标签_阵法名称", .kind = ControlKind::ExtLabel, .left = 304, .top = 32, .width = 100,
     .height = 32, .caption = "阵法名称", .font_px = 16, .weight = 700},
    {.name = "标签_阵法说明", .kind = ControlKind::ExtLabel, .left = 424, .top = 48, .width = 184,
     .height = 16},
    {.name = "分组框1", .kind = ControlKind::GroupBox, .left = 80, .top = 63, .width = 584,
     .height = 382},
    // Made before the three captions, so it lies beneath them: the header row shows as one
    // brown bar from the first column's left edge past the sixth column's right edge.
    {.name = "标签7", .kind = ControlKind::Label, .left = 13, .top = 9, .width = 544, .height = 24,
     .caption = "标签", .parent = "分组框1", .colour = kBlack, .background = kHeaderBrown,
     .align = Qt::AlignLeft | Qt::AlignVCenter},
    {.name = "标签4", .kind = ControlKind::Label, .left = 13, .top = 9, .width = 32, .height = 24,
     .caption = "等级", .parent = "分组框1", .colour = kHeaderYellow, .flags = kCentred,
     .background = kHeaderBrown},
    {.name = "标签5", .kind = ControlKind::Label, .left = 49, .top = 9, .width = 50, .height = 24,
     .caption = "升级经验", .parent = "分组框1", .colour = kHeaderYellow, .flags = kCentred,
     .background = kHeaderBrown},
    // "阵法效果" stands over the first effect column alone; the other three have no caption.
    {.name = "标签6", .kind = ControlKind::Label, .left = 107, .top = 9, .width = 98, .height = 24,
     .caption = "阵法效果", .parent = "分组框1", .colour = kHeaderYellow, .flags = kCentred,
     .background = kHeaderBrown},
};

// Eleven picture buttons in one column, 39 pixels apart from top 69 to 459. build_formation_page
// joins button n to kPickHandlers[n], so the two arrays must keep the same order.
const ControlSpec kFormationButtons[] = {
    {.name = "按钮_八卦血龙阵", .kind = ControlKind::PictureButton, .left = 29, .top = 69,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_01.jpg"},
    {.name = "按钮_迷魂阵", .kind = ControlKind::PictureButton, .left = 29, .top = 108,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_02.jpg"},
    {.name = "按钮_冥龙锁天阵", .kind = ControlKind::PictureButton, .left = 29, .top = 147,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_03.jpg"},
    {.name = "按钮_迷神十八幻阵", .kind = ControlKind::PictureButton, .left = 29, .top = 186,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_04.jpg"},
    {.name = "按钮_菩提静心阵", .kind = ControlKind::PictureButton, .left = 29, .top = 225,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_05.jpg"},
    {.name = "按钮_腾蛇九天环阵", .kind = ControlKind::PictureButton, .left = 29, .top = 264,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_06.jpg"},
    {.name = "按钮_刑天大阵", .kind = ControlKind::PictureButton, .left = 29, .top = 303,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_07.jpg"},
    {.name = "按钮_雪龙飞天阵", .kind = ControlKind::PictureButton, .left = 29, .top = 342,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_08.jpg"},
    {.name = "按钮_血盘封天大阵", .kind = ControlKind::PictureButton, .left = 29, .top = 381,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_09.jpg"},
    {.name = "按钮_阴阳二气阵", .kind = ControlKind::PictureButton, .left = 29, .top = 420,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_10.jpg"},
    {.name = "按钮_阵法九卷", .kind = ControlKind::PictureButton, .left = 29, .top = 459,
     .width = 35, .height = 35, .caption = "按钮", .flags = kTabStop,
     .picture = ":/formations/formation_11.jpg"},
};
// clang-format on

// The handlers in the order of kFormationButtons.
void (*const kPickHandlers[])(AppContext&) = {
    pick_formation_1, pick_formation_2,  pick_formation_3,  pick_formation_4,
    pick_formation_5, pick_formation_6,  pick_formation_7,  pick_formation_8,
    pick_formation_9, pick_formation_10, pick_formation_11,
};
// The connect loop indexes kPickHandlers by button index, so a button added without its handler,
// or the reverse, stops the build here instead of reading past the array.
static_assert(std::size(kPickHandlers) == std::size(kFormationButtons));

// One column of the level table: where its boxes stand, how they look and the field they show.
struct LevelColumn {
    // x inside 分组框1; the first three columns share the left edge and width of the header captions
    // 标签4, 标签5 and 标签6.
    int left;
    int width;
    QRgb colour;
    int font_px;  // 0 keeps the window's font
    int weight;
    // OR-ed into the box flags; the level column has 0, so its boxes get no tab stop while the
    // other five do.
    unsigned tab_stop;
    // Record field name, turned into Text with gbk once per show_formation call.
    const char* field;
};

// Column c of the table is box suffix _c+1 and fields[c]; show_formation reads fields[0] to pick
// the row, so the level column must stay first.
const LevelColumn kLevelColumns[] = {
    {13, 32, qRgb(255, 80, 128), 12, 700, 0, "等级"},  // shown with "级" after it
    {49, 50, qRgb(144, 0, 255), 0, 400, kTabStop, "经验"},
    {107, 98, qRgb(0, 0, 255), 0, 400, kTabStop, "属性一"},
    {224, 98, qRgb(255, 128, 0), 0, 400, kTabStop, "属性二"},
    {341, 98, qRgb(128, 128, 0), 0, 400, kTabStop, "属性三"},
    {458, 98, qRgb(128, 0, 128), 0, 400, kTabStop, "属性四"},
};
// Six columns, so the table holds 9 × 6 = 54 boxes.
constexpr int kColumns = static_cast<int>(std::size(kLevelColumns));
constexpr int kLevels = 9;

// 编辑框k_c: the box of level k in column c, both from 1.
QByteArray level_box_name(int k, int c) {
    // Builder and lookup both use this function, so their names always agree; for example level 3,
    // column 2 gives "编辑框3_2".
    return QByteArray("编辑框") + QByteArray::number(k) + '_' + QByteArray::number(c);
}

// Level k's boxes stand at top 38 + 39 × (k − 1): level 1 at 38, level 9 at 350, ending at 374
// inside the group box's 382-pixel height.
void build_level_table(QWidget* page) {
    // The names live until build_controls has copied them into the controls.
    std::vector<QByteArray> names;
    std::vector<ControlSpec> rows;
    // Both vectors get room for all 54 entries up front, so push_back never reallocates while rows
    // holds pointers into names.
    names.reserve(kLevels * kColumns);
    rows.reserve(kLevels * kColumns);
    for (int k = 1; k <= kLevels; ++k) {
        for (int c = 1; c <= kColumns; ++c) {
            const LevelColumn& col = kLevelColumns[c - 1];
            names.push_back(level_box_name(k, c));
            rows.push_back({.name = names.back().constData(),
                            .kind = ControlKind::EditBox,
                            .left = col.left,
                            .top = 38 + 39 * (k - 1),
                            .width = col.width,
                            .height = 24,
                            .parent = "分组框1",
                            .font_px = col.font_px,
                            .weight = col.weight,
                            .colour = col.colour,
                            .flags = kBorder | kReadOnly | col.tab_stop,
                            .background = qRgb(255, 255, 255),
                            .align = Qt::AlignCenter});
        }
    }
    // Called while names is still in scope, as the existing comment requires; returning first
    // would leave rows pointing at freed names.
    build_controls(page, rows);
}

// gbk turns the literal into the Text form that show_formation compares against the records' "名称".
void pick_formation(AppContext& ctx, const char* name) {
    show_formation(ctx, gbk(name));
}

}  // namespace

// The table's boxes name 分组框1 as parent, so kFormationPage, which makes the group box, is built
// before the level table.
void build_formation_page(QWidget* page, AppContext& ctx) {
    build_controls(page, kFormationPage);
    build_level_table(page);
    build_controls(page, kFormationButtons);
    // Each lambda keeps a reference to ctx, so ctx must outlive the page and its buttons.
    for (size_t n = 0; n < std::size(kFormationButtons); ++n) {
        QObject::connect(find_control<QPushButton>(page, kFormationButtons[n].name),
                         &QPushButton::clicked, page,
                         [&ctx, handler = kPickHandlers[n]] { handler(ctx); });
    }
}

void show_formation(AppContext& ctx, const Text& name) {
    QWidget* window = ctx.main_window;
    find_control<QLabel>(window, "标签_阵法名称")->setText(to_qstring(name));

    // The 54 boxes are found once before the walk instead of once per record.
    std::array<std::array<QLineEdit*, kColumns>, kLevels> boxes{};
    for (int k = 1; k <= kLevels; ++k)
        for (int c = 1; c <= kColumns; ++c)
            boxes[k - 1][c - 1] = find_control<QLineEdit>(window, level_box_name(k, c).constData());
    auto* description = find_control<QLabel>(window, "标签_阵法说明");

    // Field names are converted once here, outside the per-record lambda.
    std::array<Text, kColumns> fields;
    for (int c = 0; c < kColumns; ++c) fields[c] = gbk(kLevelColumns[c].field);
    const Text name_field = gbk("名称");
    const Text description_field = gbk("阵法介绍");

    RecordStore& store = ctx.store;
    const QString level_suffix = QStringLiteral("级");
    // Values are compared up to a NUL byte and shown whole.
    walk_records(store, [&] {
        // A result of 0 or below means the name does not occur in the record's "名称", so the record
        // is skipped. Every path in this lambda returns false, so a skipped record and a filled
        // row end it alike.
        if (find_text(text_before_nul(store.read_field(name_field)), name, 1, true) <= 0)
            return false;
        // Only the one-digit texts "1" … "9" name a row; "01", "10" or " 3" name none.
        const Text level = store.read_field(fields[0]);
        const Text digit = text_before_nul(level);
        if (digit.size() != 1 || digit[0] < '1' || digit[0] > '9') return false;
        // For example, the level text "7" gives k = 7 and the row boxes[6]. Two records of the
        // same level both write that row, and the later one in the walk wins.
        const int k = digit[0] - '0';
        auto& row = boxes[k - 1];
        // The box shows the whole level value, not just the digit, with "级" appended: "3" shows as
        // "3级".
        set_box_text(row[0], shown_value(level) + level_suffix);
        // Columns 2 to 6 take fields[1] to fields[5], the 经验 and 属性一 to 属性四 fields.
        for (int c = 1; c < kColumns; ++c)
            set_box_text(row[c], shown_value(store.read_field(fields[c])));
        // The description is the level-1 record's alone.
        if (k == 1) description->setText(shown_value(store.read_field(description_field)));
        return false;
    });
}

// Each handler passes its button's formation name, which is the button's name without the "按钮_"
// prefix.
void pick_formation_1(AppContext& ctx) {
    pick_formation(ctx, "八卦血龙阵");
}
void pick_formation_2(AppContext& ctx) {
    pick_formation(ctx, "迷魂阵");
}
void pick_formation_3(AppContext& ctx) {
    pick_formation(ctx, "冥龙锁天阵");
}
void pick_formation_4(AppContext& ctx) {
    pick_formation(ctx, "迷神十八幻阵");
}
void pick_formation_5(AppContext& ctx) {
    pick_formation(ctx, "菩提静心阵");
}
void pick_formation_6(AppContext& ctx) {
    pick_formation(ctx, "腾蛇九天环阵");
}
void pick_formation_7(AppContext& ctx) {
    pick_formation(ctx, "刑天大阵");
}
void pick_formation_8(AppContext& ctx) {
    pick_formation(ctx, "雪龙飞天阵");
}
void pick_formation_9(AppContext& ctx) {
    pick_formation(ctx, "血盘封天大阵");
}
void pick_formation_10(AppContext& ctx) {
    pick_formation(ctx, "阴阳二气阵");
}
void pick_formation_11(AppContext& ctx) {
    pick_formation(ctx, "阵法九卷");
}
