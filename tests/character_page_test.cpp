// The "人物介绍" page through its real buttons and grid: the grid of every grade with the
// pictures read from the source folder (told apart by their colours), damaged and short
// picture files, and the detail of a picked character from the character file.
#include "character_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <array>
#include <functional>
#include <map>

#include "file_bytes.h"
#include "fixtures.h"
#include "picture_checks.h"
#include "picture_list.h"
#include "picture_table.h"
#include "test_window.h"
#include "ui.h"

namespace {

enum Kind { kHead = 0, kName = 1, kPhoto = 2 };
const char* const kKindNames[] = {"head", "name", "photo"};
const QSize kPictureSizes[] = {{72, 72}, {64, 24}, {180, 180}};
// Characters per grade, 1 to 6: as many as each grid shows.
const int kCharacters[] = {9, 27, 36, 36, 27, 27};

// The colour that tells a picture apart: its grade, its kind and its index.
QRgb identity(int grade, Kind kind, int index) {
    return qRgb(40 * grade, 10 + 6 * index, 50 + 100 * kind);
}

// The pictures of one list, each of its own colour; heads have a transparent corner.
std::vector<QImage> pictures(int grade, Kind kind, int count) {
    std::vector<QImage> out;
    for (int i = 0; i < count; ++i) {
        QImage image(kPictureSizes[kind], QImage::Format_ARGB32);
        image.fill(identity(grade, kind, i));
        if (kind == kHead)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
        out.push_back(image);
    }
    return out;
}

QString star_file(const QString& run_dir, int grade, Kind kind) {
    return QStringLiteral("%1/source/star_%2_%3.eil").arg(run_dir).arg(grade).arg(kKindNames[kind]);
}

void write_list(const QString& run_dir, int grade, Kind kind, int count) {
    ASSERT_TRUE(write_file_bytes(star_file(run_dir, grade, kind),
                                 make_picture_list(pictures(grade, kind, count))));
}

const std::vector<const char*> kCharacterFields = {"星别",     "对应图像", "技能编号",
                                                   "技能名称", "技能介绍", "角色属性"};

class CharacterPageTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::unique_ptr<TestWindow> window;

    void SetUp() override {
        for (int g = 1; g <= 6; ++g)
            for (Kind k : {kHead, kName, kPhoto}) write_list(dir.path(), g, k, kCharacters[g - 1]);
    }
    // Starts the program and goes to the "人物介绍" page, which selects the character file.
    void start() {
        window = std::make_unique<TestWindow>(dir.path());
        window->show();
        QTabBar* bar = window->tabs()->bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        ASSERT_EQ(window->tabs()->current_index(), 2);
    }
    AppContext& ctx() { return window->context(); }
    template <class T>
    T* control(const char* name) const {
        T* c = find_control<T>(window.get(), name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    PictureTable* grid() const { return control<PictureTable>("人物_高级表格"); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    // Scrolls the cell into view, as the player would, and clicks it.
    void pick(int row, int column) {
        PictureTable* g = grid();
        QScrollBar* bar = g->verticalScrollBar();
        if (g->cell_rect(row, column).bottom() >= g->viewport()->height())
            bar->setValue(bar->maximum());
        if (g->cell_rect(row, column).top() < 0) bar->setValue(0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cell_rect(row, column).center());
        ASSERT_EQ(g->current_row(), row);
        ASSERT_EQ(g->current_column(), column);
    }
    QRgb cell(int row, int column) const { return centre_of(grid()->cell_picture(row, column)); }
    QRgb photo() const { return centre_of(control<QLabel>("图片框_人物图像")->pixmap().toImage()); }
    // What each cell of the grid must show when the grade's lists hold `heads` and `names`
    // pictures.
    void expect_cells(int grade, int rows, int heads, int names) const {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 9; ++c) {
                const int i = r / 2 * 9 + c;
                const bool head = r % 2 == 0;
                const QRgb want =
                    i < (head ? heads : names) ? identity(grade, head ? kHead : kName, i) : QRgb{0};
                EXPECT_EQ(cell(r, c), want) << "grade " << grade << " cell " << r << "," << c;
            }
        }
    }
};

TEST_F(CharacterPageTest, EveryGradeLaysOutAndFillsItsGrid) {
    start();
    EXPECT_TRUE(grid()->isHidden()) << "no grade chosen yet";
    EXPECT_EQ(grid()->grid_colour(), 0xC0C0C0u);
    struct Case {
        const char* button;
        int grade;
        const char* grade_text;
        int rows;
        QSize size;
    };
    const Case cases[] = {
        {"按钮_一星人物", 1, "一星", 2, {654, 108}},
        {"按钮_二星人物", 2, "二星", 6, {654, 312}},
        {"按钮_三星人物", 3, "三星", 8, {668, 312}},
        {"按钮_四星人物", 4, "四星", 8, {668, 312}},
        {"按钮_五星人物", 5, "五星", 6, {654, 312}},
        {"按钮_超五星人物", 6, "超五星", 6, {654, 312}},
        {"按钮_一星人物", 1, "一星", 2, {654, 108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        PictureTable* g = grid();
        EXPECT_FALSE(g->isHidden());
        EXPECT_EQ(g->geometry(), QRect(QPoint(3, 65), c.size));
        EXPECT_EQ(g->grid_row_count(), c.rows);
        EXPECT_EQ(g->grid_column_count(), 9);
        EXPECT_EQ(g->column_width(), 72);
        EXPECT_EQ(g->grid_colour(), 0x808080u);
        for (int col = 0; col < 9; ++col)
            EXPECT_EQ(g->column_kind(col), PictureTable::kPictureKind);
        for (int r = 0; r < c.rows; ++r) EXPECT_EQ(g->row_height(r), r % 2 ? 30 : 72) << r;
        // Only the eight-row grids scroll, and only down; the bars are right at once.
        EXPECT_EQ(g->verticalScrollBar()->isVisible(), c.rows == 8);
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        expect_cells(c.grade, c.rows, kCharacters[c.grade - 1], kCharacters[c.grade - 1]);
        EXPECT_EQ(ctx().globals.current_star_grade, gbk(c.grade_text));
        EXPECT_EQ(ctx().globals.star_photo_pictures,
                  read_picture_file(star_file(dir.path(), c.grade, kPhoto)));
    }
    // The heads keep their transparent corner.
    EXPECT_EQ(qAlpha(grid()->cell_picture(0, 0).pixel(0, 0)), 0);
}

TEST_F(CharacterPageTest, FiveStarsShowHeadAndName21InColumn3) {
    start();
    click("按钮_五星人物");
    EXPECT_EQ(cell(4, 3), identity(5, kHead, 21));
    EXPECT_EQ(cell(5, 3), identity(5, kName, 21));
}

TEST_F(CharacterPageTest, ThreeStarsAfterOneAndOneAfterThree) {
    start();
    click("按钮_一星人物");
    click("按钮_三星人物");
    PictureTable* g = grid();
    EXPECT_EQ(g->size(), QSize(668, 312));
    expect_cells(3, 8, 36, 36);
    // Rows 6 and 7 lie below the grid's height until scrolled to.
    EXPECT_GT(g->cell_rect(7, 0).bottom(), g->viewport()->height());
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    pick(7, 8);
    EXPECT_LE(g->cell_rect(7, 8).bottom(), g->viewport()->height());
    EXPECT_EQ(photo(), identity(3, kPhoto, 35)) << "the last three-star character";

    click("按钮_一星人物");
    EXPECT_EQ(g->size(), QSize(654, 108));
    EXPECT_EQ(g->grid_row_count(), 2);
    expect_cells(1, 2, 9, 9);
    EXPECT_EQ(g->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(g->cell_rect(0, 0).top(), 0) << "the grid is shown from its top again";
}

TEST_F(CharacterPageTest, SameGradeTwiceReadsItsFilesAgain) {
    start();
    click("按钮_二星人物");
    expect_cells(2, 6, 27, 27);
    // The heads change on disk between the two clicks: the second click shows the new ones.
    ASSERT_TRUE(write_file_bytes(star_file(dir.path(), 2, kHead),
                                 make_picture_list(pictures(3, kHead, 27))));
    click("按钮_二星人物");
    EXPECT_EQ(grid()->size(), QSize(654, 312));
    EXPECT_EQ(cell(2, 4), identity(3, kHead, 13));
    EXPECT_EQ(cell(3, 4), identity(2, kName, 13));
}

TEST_F(CharacterPageTest, ListsLongerAndShorterThanTheGrid) {
    write_list(dir.path(), 5, kHead, 30);
    write_list(dir.path(), 5, kName, 20);
    write_list(dir.path(), 5, kPhoto, 20);
    start();
    click("按钮_五星人物");
    // Heads 27 to 29 have no cell; row 5 shows names 18 and 19 and nothing after them.
    expect_cells(5, 6, 27, 20);
    EXPECT_EQ(cell(5, 1), identity(5, kName, 19));
    EXPECT_EQ(cell(5, 2), QRgb{0});
    // A character beyond the photos: the box is shown, without a picture.
    pick(4, 4);
    EXPECT_FALSE(control<QLabel>("图片框_人物图像")->isHidden());
    EXPECT_TRUE(control<QLabel>("图片框_人物图像")->pixmap().isNull());
}

// Whatever lies where a picture file should be, the grid is laid out and only the cells of
// that list stay empty.
TEST_F(CharacterPageTest, DamagedPictureFilesLeaveTheirCellsEmpty) {
    const QByteArray good = make_picture_list(pictures(1, kHead, 9));
    QByteArray foreign(5000, '\0');
    for (int i = 0; i < foreign.size(); ++i) foreign[i] = char(i * 7919 % 251);
    QByteArray stray_tag = good.left(40);  // a list head with nothing behind it
    struct Case {
        const char* what;
        std::function<void(const QString& path)> damage;
    };
    const Case cases[] = {
        {"missing", [](const QString& p) { QFile::remove(p); }},
        {"empty", [](const QString& p) { ASSERT_TRUE(write_file_bytes(p, {})); }},
        {"truncated",
         [&](const QString& p) { ASSERT_TRUE(write_file_bytes(p, good.left(good.size() / 2))); }},
        {"one byte short",
         [&](const QString& p) { ASSERT_TRUE(write_file_bytes(p, good.left(good.size() - 1))); }},
        {"only its head", [&](const QString& p) { ASSERT_TRUE(write_file_bytes(p, stray_tag)); }},
        {"foreign bytes", [&](const QString& p) { ASSERT_TRUE(write_file_bytes(p, foreign)); }},
        {"a folder",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkpath(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir run;
        for (Kind k : {kHead, kName, kPhoto}) write_list(run.path(), 1, k, 9);
        c.damage(star_file(run.path(), 1, kHead));
        c.damage(star_file(run.path(), 1, kPhoto));
        TestWindow w(run.path());
        w.show();
        QTest::mouseClick(find_control<QPushButton>(&w, "按钮_一星人物"), Qt::LeftButton);
        auto* g = find_control<PictureTable>(&w, "人物_高级表格");
        EXPECT_EQ(g->size(), QSize(654, 108));
        EXPECT_EQ(g->row_height(1), 30);
        for (int col = 0; col < 9; ++col) {
            EXPECT_TRUE(g->cell_picture(0, col).isNull()) << col;
            EXPECT_EQ(centre_of(g->cell_picture(1, col)), identity(1, kName, col));
        }
        // A pick still shows the (empty) photo box.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cell_rect(1, 2).center());
        auto* box = find_control<QLabel>(&w, "图片框_人物图像");
        EXPECT_FALSE(box->isHidden());
        EXPECT_TRUE(box->pixmap().isNull());
    }
}

// ---- The detail of a picked character.

const char* const kNameBoxes[] = {"标签_技能1名称", "标签_技能2名称", "标签_技能3名称",
                                  "标签_技能4名称", "标签_技能5名称", "标签_技能6名称"};
const char* const kDescriptions[] = {"标签_技能1描述", "标签_技能2描述", "标签_技能3描述",
                                     "标签_技能4描述", "标签_技能5描述", "标签_技能6描述"};
const char* const kAttributes[] = {"标签_角色生命", "标签_角色攻击", "标签_角色防御",
                                   "标签_角色速度"};

const std::vector<std::vector<const char*>> kCharacterRows = {
    // 五星 character 1: all six skills.
    {"五星", "1", "1", "烈焰斩", "对单体造成150%伤害", "12800"},
    {"五星", "1", "2", "火龙卷", "对敌方全体造成80%伤害", "3200"},
    {"五星", "1", "3", "炎甲", "受到的伤害降低20%", "2100"},
    {"五星", "1", "4", "疾风", "首回合先手出击", "188"},
    {"五星", "1", "5", "涅槃", "阵亡后复活一次", "不显示"},
    {"五星", "1", "6", "燎原", "灼烧敌人两回合", "不显示"},
    // 五星 character 12: skills 1, 2 and 5 only.
    {"五星", "12", "1", "寒冰箭", "冻结目标一回合", "9100"},
    {"五星", "12", "2", "冰封", "降低敌方速度", "2700"},
    {"五星", "12", "5", "雪崩", "对后排造成伤害", "777"},
    // 五星 character 2: records that select no row, and a skill given twice.
    {"五星", "2", "3", "", "没有名字的技能", "1500"},
    {"五星", "2", "01", "零一号", "编号带前导零", "1"},
    {"五星", "2", " 1", "空格一", "编号带空格", "2"},
    {"五星", "2", "7", "七号", "没有第七行", "3"},
    {"五星", "2", "2", "旧名", "先出现的记录", "2000"},
    {"五星", "2", "2", "新名", "后出现的记录", "2500"},
    {"五星", "02", "4", "零二", "位置带前导零", "4"},
    // 超五星 character 1: skill 1 only. The grade must match whole.
    {"超五星", "1", "1", "神威", "超五星的技能", "30000"},
    {"超五星 ", "1", "2", "错级", "星别多一个空格", "5"},
};

struct Detail {
    // Visible skill rows: row number (1 to 6) → name and description.
    std::map<int, std::pair<const char*, const char*>> rows;
    std::array<const char*, 4> attributes;
    QRgb photo;  // 0: the photo box is hidden
};

class CharacterDetailTest : public CharacterPageTest {
  protected:
    void SetUp() override {
        CharacterPageTest::SetUp();
        write_record_file(dir.path(), "\\lrysw.edb", kCharacterFields, kCharacterRows);
    }
    void expect_detail(const Detail& d) const {
        auto* box = control<QLabel>("图片框_人物图像");
        EXPECT_EQ(!box->isHidden(), d.photo != 0);
        if (d.photo) {
            EXPECT_EQ(photo(), d.photo);
        }
        for (int n = 1; n <= 6; ++n) {
            auto* name = control<QLineEdit>(kNameBoxes[n - 1]);
            auto* description = control<QLabel>(kDescriptions[n - 1]);
            const auto row = d.rows.find(n);
            const bool shown = row != d.rows.end();
            EXPECT_EQ(!name->isHidden(), shown) << "row " << n;
            EXPECT_EQ(!description->isHidden(), shown) << "row " << n;
            if (!shown) continue;
            EXPECT_EQ(name->text(), QString::fromUtf8(row->second.first)) << "row " << n;
            EXPECT_EQ(description->text(), QString::fromUtf8(row->second.second)) << "row " << n;
        }
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(control<QLabel>(kAttributes[a])->text(), QString::fromUtf8(d.attributes[a]))
                << kAttributes[a];
    }
};

TEST_F(CharacterDetailTest, HiddenAtStartUpWithTheAttributeCaptionsOfTheLayout) {
    {
        TestWindow laid_out(dir.path(), false);
        EXPECT_FALSE(find_control<QLabel>(&laid_out, "图片框_人物图像")->isHidden())
            << "the layout shows all seventeen; start-up hides them";
    }
    start();
    expect_detail({{}, {"生命：", "攻击：", "防御：", "速度："}, 0});
    for (const char* name : kDescriptions) EXPECT_EQ(control<QLabel>(name)->text(), "标签");
    for (const char* name : kAttributes) EXPECT_FALSE(control<QLabel>(name)->isHidden());
}

TEST_F(CharacterDetailTest, PicksShowPhotoSkillsAndAttributes) {
    start();
    const Detail first = {{{1, {"烈焰斩", "  对单体造成150%伤害"}},
                           {2, {"火龙卷", "  对敌方全体造成80%伤害"}},
                           {3, {"炎甲", "  受到的伤害降低20%"}},
                           {4, {"疾风", "  首回合先手出击"}},
                           {5, {"涅槃", "  阵亡后复活一次"}},
                           {6, {"燎原", "  灼烧敌人两回合"}}},
                          {"  生命：12800", "  攻击：3200", "  防御：2100", "  速度：188"},
                          identity(5, kPhoto, 0)};
    struct Step {
        const char* what;
        std::function<void()> act;
        Detail detail;
    };
    const Step steps[] = {
        {"a name under a head",
         [&] {
             click("按钮_五星人物");
             pick(1, 0);
         },
         first},
        {"the head above it", [&] { pick(0, 0); }, first},
        {"row 3, column 2: character 12 with skills 1, 2 and 5",
         [&] { pick(3, 2); },
         {{{1, {"寒冰箭", "  冻结目标一回合"}},
           {2, {"冰封", "  降低敌方速度"}},
           {5, {"雪崩", "  对后排造成伤害"}}},
          {"  生命：9100", "  攻击：2700", "  防御：2100", "  速度：188"},
          identity(5, kPhoto, 11)}},
        {"character 2: an empty name, \"01\", \" 1\", \"7\" and skill 2 twice",
         [&] { pick(0, 1); },
         {{{2, {"新名", "  后出现的记录"}}},
          {"  生命：9100", "  攻击：2500", "  防御：2100", "  速度：188"},
          identity(5, kPhoto, 1)}},
        {"another grade leaves the detail as it was",
         [&] { click("按钮_超五星人物"); },
         {{{2, {"新名", "  后出现的记录"}}},
          {"  生命：9100", "  攻击：2500", "  防御：2100", "  速度：188"},
          identity(5, kPhoto, 1)}},
        {"超五星 character 1: no 五星 record, no \"超五星 \" record",
         [&] { pick(0, 0); },
         {{{1, {"神威", "  超五星的技能"}}},
          {"  生命：30000", "  攻击：2500", "  防御：2100", "  速度：188"},
          identity(6, kPhoto, 0)}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        expect_detail(s.detail);
    }
    // Hidden rows keep their last text until shown with new text.
    EXPECT_EQ(control<QLineEdit>("标签_技能6名称")->text(), "燎原");
}

// Without its photo file a grade's grid is whole; a pick shows an empty photo box and the
// character's skills.
TEST_F(CharacterDetailTest, MissingPhotoFileLeavesTheGridWhole) {
    QFile::remove(star_file(dir.path(), 5, kPhoto));
    start();
    click("按钮_五星人物");
    expect_cells(5, 6, 27, 27);
    EXPECT_TRUE(ctx().globals.star_photo_pictures.isEmpty());
    pick(0, 0);
    EXPECT_FALSE(control<QLabel>("图片框_人物图像")->isHidden());
    EXPECT_TRUE(control<QLabel>("图片框_人物图像")->pixmap().isNull());
    EXPECT_FALSE(control<QLineEdit>("标签_技能6名称")->isHidden());
    EXPECT_EQ(control<QLabel>("标签_角色生命")->text(), "  生命：12800");
}

TEST_F(CharacterDetailTest, CharacterFileWithoutTheRecordsShowsThePhotoOnly) {
    struct Case {
        const char* what;
        std::function<void(const QString& run_dir)> file;
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}},
        {"not a record file",
         [](const QString& d) {
             ASSERT_TRUE(write_file_bytes(d + "/lrysw.edb", QByteArray(3000, '\x5A')));
         }},
        {"no records",
         [](const QString& d) { write_record_file(d, "\\lrysw.edb", kCharacterFields, {}); }},
        {"other fields",
         [](const QString& d) { write_record_file(d, "\\lrysw.edb", {"人物名称"}, {{"烈焰斩"}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir run;
        write_list(run.path(), 1, kPhoto, 9);
        c.file(run.path());
        window = std::make_unique<TestWindow>(run.path());
        window->show();
        QTabBar* bar = window->tabs()->bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        click("按钮_一星人物");
        pick(1, 3);
        expect_detail({{}, {"生命：", "攻击：", "防御：", "速度："}, identity(1, kPhoto, 3)});
        window.reset();
    }
}

// Long values reach the detail's controls as their start alone (whole characters up to the
// bound, then an ellipsis); a value is compared up to a NUL byte and shown whole, the NUL
// drawn as a space in boxes and labels alike.
TEST_F(CharacterPageTest, DetailValuesAreBoundedAndComparedUpToANul) {
    const Text nul("\0", 1);
    const Text long_name = Text("x") + gbk("天罡北斗剑阵").repeated(100000);
    const Text long_text = gbk("对单体敌人造成伤害").repeated(100000);
    const Text long_number = Text(1 << 20, '9');
    write_record_file(
        dir.path(), gbk("\\lrysw.edb"), gbk_texts(kCharacterFields),
        {
            {gbk("一星") + nul + gbk("旧"), gbk("1"), gbk("1"), long_name, long_text, long_number},
            {gbk("一星"), gbk("1") + nul, gbk("2") + nul + gbk("9"), gbk("火") + nul + gbk("龙"),
             gbk("灼") + nul + gbk("烧"), gbk("32") + nul + gbk("00")},
            {gbk("一星"), gbk("1"), gbk("3"), nul + gbk("无名"), gbk("不显示"), gbk("1")},
            {nul + gbk("一星"), gbk("1"), gbk("4"), gbk("错级"), gbk("不显示"), gbk("1")},
        });
    start();
    click("按钮_一星人物");
    pick(0, 0);

    const auto name_box = [&](int n) { return control<QLineEdit>(kNameBoxes[n - 1]); };
    const auto label = [&](const char* name) { return control<QLabel>(name)->text(); };
    struct Bounded {
        const char* what;
        QString shown;
        const char* prefix;
        const Text& value;
    } const bounded[] = {
        {"skill 1 name", name_box(1)->text(), "", long_name},
        {"skill 1 description", label("标签_技能1描述"), "  ", long_text},
        {"life", label("标签_角色生命"), "  生命：", long_number},
    };
    for (const Bounded& b : bounded) {
        SCOPED_TRACE(b.what);
        const QString prefix = QString::fromUtf8(b.prefix);
        ASSERT_TRUE(b.shown.startsWith(prefix));
        ASSERT_TRUE(b.shown.endsWith(QChar(0x2026)));
        const Text start = to_text(b.shown.sliced(prefix.size()).chopped(1));
        EXPECT_LE(start.size(), kShownValueBytes);
        EXPECT_GT(start.size(), kShownValueBytes - 4) << "whole characters up to the bound";
        EXPECT_TRUE(b.value.startsWith(start));
    }

    EXPECT_FALSE(name_box(2)->isHidden()) << "\"1\\0\" and \"2\\0 9\" read 1 and 2";
    EXPECT_EQ(name_box(2)->text(), QStringLiteral("火 龙"));
    EXPECT_EQ(label("标签_技能2描述"), QStringLiteral("  灼 烧"));
    EXPECT_EQ(label("标签_角色攻击"), QStringLiteral("  攻击：32 00"));
    EXPECT_TRUE(name_box(3)->isHidden()) << "a name that ends before it begins is empty";
    EXPECT_TRUE(name_box(4)->isHidden()) << "\"\\0一星\" is no 一星";
    EXPECT_EQ(label("标签_角色速度"), QStringLiteral("速度："));
}

// A name wider than its box shows its first characters.
TEST_F(CharacterPageTest, ANameWiderThanItsBoxShowsItsStart) {
    write_record_file(dir.path(), "\\lrysw.edb", kCharacterFields,
                      {{"一星", "1", "1", "天罡北斗七星剑阵", "剑阵", "100"}});
    start();
    click("按钮_一星人物");
    pick(0, 0);
    QLineEdit* e = control<QLineEdit>("标签_技能1名称");
    const ShownEnds ends = shown_ends(e);
    EXPECT_LT(ends.right, e->text().size()) << "the name is wider than its box";
    EXPECT_EQ(ends.left, 0) << "its first character shows";
}

// Every single-line border of the page is the same neutral frame line, whatever the text
// colour of its label.
TEST_F(CharacterPageTest, LabelBordersAreTheNeutralFrameLine) {
    write_record_file(dir.path(), "\\lrysw.edb", kCharacterFields,
                      {{"一星", "1", "1", "点枪", "快速点刺", "100"}});
    start();
    click("按钮_一星人物");
    pick(0, 0);
    const QColor line = QApplication::palette().color(QPalette::WindowText);
    for (const char* name : {"标签_角色生命", "标签_角色攻击", "标签_角色防御", "标签_角色速度",
                             "标签_技能1描述", "图片框_人物图像"}) {
        SCOPED_TRACE(name);
        auto* l = control<QLabel>(name);
        ASSERT_GT(l->frameWidth(), 0);
        const QImage drawn = l->grab().toImage();
        const int w = drawn.width(), h = drawn.height();
        for (const QPoint& at :
             {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            EXPECT_EQ(drawn.pixelColor(at).rgb(), line.rgb()) << at.x() << "," << at.y();
    }
}

// 标签13 reads down the strip at the right edge; its spaces leave the gap in which 标签24
// stands, and the whole thanks fits the strip.
TEST_F(CharacterPageTest, ThanksStripLeavesRoomForTheContributor) {
    start();
    auto* strip = control<ExtLabel>("标签13");
    auto* contributor = control<QLabel>("标签24");
    EXPECT_EQ(strip->text(),
              QStringLiteral("感谢                            帮助完善人物详细信息"));
    const QStringList lines = strip->lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "感");
    const auto gap_begins = lines.indexOf(QRegularExpression("^ +$"));
    const auto gap_ends = lines.indexOf(QRegularExpression("^帮"));
    ASSERT_GT(gap_begins, 0);
    ASSERT_GT(gap_ends, gap_begins);
    const int step = strip->line_step();
    EXPECT_LE(strip->y() + gap_begins * step, contributor->y());
    EXPECT_GE(strip->y() + gap_ends * step, contributor->geometry().bottom());
    EXPECT_EQ(lines.mid(gap_ends).join(""), "帮助完善人物详细信息");
    EXPECT_LE(lines.size() * step, strip->height()) << "no line falls off the strip";
}

}  // namespace

namespace {

// A backslash is a legal character in a folder name here: only the file names' own backslashes
// ("\source\star_1_head.eil") are separators, the run directory is taken as it is.
TEST(CharacterPageRunDirectory, BackslashInItsNameIsKept) {
    QTemporaryDir base;
    const QString run = base.path() + QStringLiteral("/玩家\\题库");
    ASSERT_TRUE(QDir().mkpath(run));
    for (Kind k : {kHead, kName, kPhoto}) write_list(run, 1, k, 9);
    TestWindow w(run);
    w.show();
    w.tabs()->set_current_index(2);
    find_control<QPushButton>(&w, "按钮_一星人物")->click();
    auto* grid = find_control<PictureTable>(&w, "人物_高级表格");
    EXPECT_EQ(centre_of(grid->cell_picture(0, 0)), identity(1, kHead, 0));
    EXPECT_EQ(centre_of(grid->cell_picture(1, 8)), identity(1, kName, 8));
}

}  // namespace
