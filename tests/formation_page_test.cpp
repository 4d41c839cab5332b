// The "阵法" page through its real buttons: which records a pick takes, which row each fills,
// what it leaves alone, bad formation files, and the layout of the level table.
#include "formation_page.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <optional>

#include "file_bytes.h"
#include "fixtures.h"
#include "test_window.h"
#include "ui.h"

namespace {

// One formation record. The file keeps its fields in an order of its own, so a reader that
// relied on the field order would show the wrong values.
struct Formation {
    const char* name;
    const char* level;
    const char* experience = "";
    const char* effect1 = "";
    const char* effect2 = "";
    const char* effect3 = "";
    const char* effect4 = "";
    const char* description = "";
};

const std::vector<const char*> kFields = {"阵法介绍", "属性四", "等级",   "经验",
                                          "名称",     "属性一", "属性三", "属性二"};

std::vector<const char*> as_row(const Formation& f) {
    return {f.description, f.effect4, f.level,   f.experience,
            f.name,        f.effect1, f.effect3, f.effect2};
}

// Levels from..to of a formation, every value marked with the formation's tag and the level.
// keep holds the texts the records point into.
std::vector<Formation> levels(const char* name, const char* tag, int from, int to,
                              std::deque<std::string>& keep) {
    auto hold = [&keep](std::string s) {
        keep.push_back(std::move(s));
        return keep.back().c_str();
    };
    std::vector<Formation> out;
    for (int k = from; k <= to; ++k) {
        const std::string n = std::to_string(k);
        const std::string t = tag;
        out.push_back({name, hold(n), hold(t + "经验" + n), hold("攻击+" + n + "%" + t),
                       hold("防御+" + n + "%" + t), hold("速度+" + n + t),
                       hold("暴击+" + n + "%" + t), hold(t + "介绍" + n)});
    }
    return out;
}

// What a row shows after level k of tag's formation was taken (as levels() writes it).
QStringList shown(const char* tag, int k) {
    const QString n = QString::number(k);
    const QString t = QString::fromUtf8(tag);
    return {n + QStringLiteral("级"),
            t + QStringLiteral("经验") + n,
            QStringLiteral("攻击+") + n + "%" + t,
            QStringLiteral("防御+") + n + "%" + t,
            QStringLiteral("速度+") + n + t,
            QStringLiteral("暴击+") + n + "%" + t};
}

const QStringList kEmptyRow = {"", "", "", "", "", ""};

class FormationPageTest : public ::testing::Test {
  protected:
    std::optional<QTemporaryDir> dir{std::in_place};
    std::unique_ptr<TestWindow> window;

    QString run_dir() const { return dir->path(); }
    // A run directory of its own for the next case of a table.
    void next_case() {
        window.reset();
        dir.emplace();
    }

    void write_formations(const std::vector<Formation>& records) {
        std::vector<std::vector<const char*>> rows;
        for (const Formation& f : records) rows.push_back(as_row(f));
        write_record_file(run_dir(), "\\lzysf.edb", kFields, rows);
    }
    // Shows 主窗口 and opens the "阵法" page with a click on its tab, which makes the
    // formation file current.
    void start() {
        window = std::make_unique<TestWindow>(run_dir());
        window->show();
        QTabBar* bar = window->tabs()->bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        ASSERT_EQ(window->tabs()->current_index(), 1);
    }
    // A click on the formation's button, as the player picks it.
    void pick(const char* formation) {
        const QByteArray name = QByteArray("按钮_") + formation;
        auto* button = find_control<QPushButton>(window.get(), name.constData());
        ASSERT_NE(button, nullptr) << name.constData();
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QLineEdit* box(int k, int c) const {
        const QByteArray name = "编辑框" + QByteArray::number(k) + "_" + QByteArray::number(c);
        return find_control<QLineEdit>(window.get(), name.constData());
    }
    QStringList row(int k) const {
        QStringList out;
        for (int c = 1; c <= 6; ++c) out << box(k, c)->text();
        return out;
    }
    std::vector<QStringList> table() const {
        std::vector<QStringList> out;
        for (int k = 1; k <= 9; ++k) out.push_back(row(k));
        return out;
    }
    QString name_label() const {
        return find_control<QLabel>(window.get(), "标签_阵法名称")->text();
    }
    QString description() const {
        return find_control<QLabel>(window.get(), "标签_阵法说明")->text();
    }
    QByteArray file_digest() const {
        QFile f(dir->filePath("lzysf.edb"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(FormationPageTest, StartsEmptyAndAShorterFormationKeepsTheEarlierRows) {
    std::deque<std::string> keep;
    std::vector<Formation> records = levels("八卦血龙阵", "甲", 1, 9, keep);
    for (const Formation& f : levels("迷魂阵", "乙", 1, 5, keep)) records.push_back(f);
    write_formations(records);
    start();

    EXPECT_EQ(name_label(), QStringLiteral("阵法名称"));
    EXPECT_EQ(description(), QString());
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(row(k), kEmptyRow) << "row " << k;

    pick("八卦血龙阵");
    EXPECT_EQ(name_label(), QStringLiteral("八卦血龙阵"));
    EXPECT_EQ(description(), QStringLiteral("甲介绍1"));
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(row(k), shown("甲", k)) << "row " << k;
    EXPECT_EQ(box(3, 1)->text(), QStringLiteral("3级"));

    pick("迷魂阵");
    EXPECT_EQ(name_label(), QStringLiteral("迷魂阵"));
    EXPECT_EQ(description(), QStringLiteral("乙介绍1"));
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(row(k), shown("乙", k)) << "row " << k;
    for (int k = 6; k <= 9; ++k) EXPECT_EQ(row(k), shown("甲", k)) << "row " << k << " kept";

    const std::vector<QStringList> before = table();
    pick("迷魂阵");
    EXPECT_EQ(table(), before) << "the same pick twice shows the same values";
    EXPECT_EQ(description(), QStringLiteral("乙介绍1"));
}

TEST_F(FormationPageTest, EveryButtonPicksItsOwnFormation) {
    const char* const names[] = {"八卦血龙阵",   "迷魂阵",       "冥龙锁天阵", "迷神十八幻阵",
                                 "菩提静心阵",   "腾蛇九天环阵", "刑天大阵",   "雪龙飞天阵",
                                 "血盘封天大阵", "阴阳二气阵",   "阵法九卷"};
    std::vector<Formation> records;
    for (const char* n : names) records.push_back({n, "1", n});
    write_formations(records);
    start();
    for (const char* n : names) {
        SCOPED_TRACE(n);
        pick(n);
        EXPECT_EQ(name_label(), QString::fromUtf8(n));
        EXPECT_EQ(box(1, 2)->text(), QString::fromUtf8(n));
    }
}

// Only the one-character texts "1" … "9" name a row; any other level fills nothing and
// leaves the description alone.
TEST_F(FormationPageTest, LevelsOtherThanOneDigitFillNothing) {
    const char* const bad_levels[] = {"10", "01", " 3", "3 ", "", "0", "３", "1级", "-1"};
    std::vector<Formation> records;
    for (const char* level : bad_levels)
        records.push_back({"冥龙锁天阵", level, "1000", "攻击+1%", "", "", "", "不该显示"});
    write_formations(records);
    start();
    pick("冥龙锁天阵");
    EXPECT_EQ(name_label(), QStringLiteral("冥龙锁天阵"));
    EXPECT_EQ(description(), QString());
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(row(k), kEmptyRow) << "row " << k;
}

// Which records a pick takes: "名称" need only contain the name, anywhere, and Latin letters
// match in either case, but only where a character starts.
TEST_F(FormationPageTest, ARecordIsTakenWhenItsNameContainsThePickedName) {
    struct Case {
        const char* stored;  // "名称" in the file
        const char* picked;  // a button's formation, or a name shown without one
        bool by_button;
        bool taken;
    } const cases[] = {
        {"刑天大阵", "刑天大阵", true, true},
        {"新刑天大阵", "刑天大阵", true, true},
        {"刑天大阵（旧版）", "刑天大阵", true, true},
        {"上古刑天大阵之二", "刑天大阵", true, true},
        {"刑天阵", "刑天大阵", true, false},
        {"迷魂阵", "刑天大阵", true, false},
        {"", "刑天大阵", true, false},
        {"xxTianGang阵", "tiangang", false, true},
        {"TIANGANG", "TianGang", false, true},
        {"tiangan", "TianGang", false, false},
        // 丄 is the bytes 81 41: its second byte reads as "A" but starts no character.
        {"丄", "a", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.picked);
        write_formations({{c.stored, "4", "4000", "攻击+4%", "防御+4%", "速度+4", "暴击+4%", "说"},
                          {c.stored, "1", "100", "攻击+1%", "", "", "", "阵法说明"}});
        start();
        if (c.by_button) {
            pick(c.picked);
        } else {
            show_formation(window->context(), gbk(c.picked));
        }
        EXPECT_EQ(name_label(), QString::fromUtf8(c.picked));
        EXPECT_EQ(box(4, 3)->text(), c.taken ? QStringLiteral("攻击+4%") : QString());
        EXPECT_EQ(box(1, 2)->text(), c.taken ? QStringLiteral("100") : QString());
        EXPECT_EQ(description(), c.taken ? QStringLiteral("阵法说明") : QString());
        next_case();
    }
}

TEST_F(FormationPageTest, OfTwoRecordsOfOneLevelTheLaterShows) {
    write_formations({{"菩提静心阵", "3", "300", "先"},
                      {"迷魂阵", "3", "999", "别的阵"},
                      {"菩提静心阵", "3", "310", "后"},
                      {"菩提静心阵", "1", "100", "一", "", "", "", "先说"},
                      {"菩提静心阵", "1", "110", "一", "", "", "", "后说"}});
    start();
    pick("菩提静心阵");
    EXPECT_EQ(row(3), QStringList({"3级", "310", "后", "", "", ""}));
    EXPECT_EQ(box(1, 2)->text(), QStringLiteral("110"));
    EXPECT_EQ(description(), QStringLiteral("后说"));
}

// Only a level-1 record sets the description, an empty one included; levels 2 to 9 never do.
TEST_F(FormationPageTest, OnlyLevelOneSetsTheDescription) {
    std::deque<std::string> keep;
    std::vector<Formation> records = levels("雪龙飞天阵", "甲", 1, 9, keep);
    for (const Formation& f : levels("刑天大阵", "乙", 2, 5, keep)) records.push_back(f);
    records.push_back({"阴阳二气阵", "1", "100", "攻击+1%"});
    write_formations(records);
    start();

    pick("雪龙飞天阵");
    EXPECT_EQ(description(), QStringLiteral("甲介绍1")) << "levels 2-9 came after level 1";
    pick("刑天大阵");
    EXPECT_EQ(row(2), shown("乙", 2));
    EXPECT_EQ(description(), QStringLiteral("甲介绍1")) << "no level 1: the description stays";
    EXPECT_EQ(row(1), shown("甲", 1));
    pick("阴阳二气阵");
    EXPECT_EQ(description(), QString()) << "an empty description at level 1 empties it";
}

// A missing, empty or damaged formation file: a pick changes the name label alone and the
// file is never written (a missing one is not created).
TEST_F(FormationPageTest, ABadFormationFileChangesTheNameLabelAlone) {
    struct Case {
        const char* what;
        std::function<void(const QString& dir)> make;
    } const cases[] = {
        {"missing", [](const QString&) {}},
        {"empty", [](const QString& d) { write_record_file(d, "\\lzysf.edb", kFields, {}); }},
        {"other fields",
         [](const QString& d) {
             write_record_file(d, "\\lzysf.edb", {"阵法名称", "级别"}, {{"八卦血龙阵", "1"}});
         }},
        {"not a record file",
         [](const QString& d) {
             ASSERT_TRUE(write_file_bytes(
                 d + "/lzysf.edb",
                 QByteArray("SQLite format 3\0garbage", 23) + QByteArray(3000, '\xA5')));
         }},
        {"zero bytes",
         [](const QString& d) { ASSERT_TRUE(write_file_bytes(d + "/lzysf.edb", {})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_case();
        c.make(run_dir());
        const bool existed = QFile::exists(dir->filePath("lzysf.edb"));
        const QByteArray before = file_digest();
        start();
        pick("八卦血龙阵");
        pick("阵法九卷");
        EXPECT_EQ(name_label(), QStringLiteral("阵法九卷"));
        EXPECT_EQ(description(), QString());
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(row(k), kEmptyRow) << "row " << k;
        window->close();
        window.reset();
        EXPECT_EQ(QFile::exists(dir->filePath("lzysf.edb")), existed);
        EXPECT_EQ(file_digest(), before);
    }
}

// Field values are shown as the text they hold, whatever their bytes, up to the length a
// control is handed whole.
TEST_F(FormationPageTest, FieldValuesOfAnyBytesAreShownAsText) {
    const Text long_value = Text(kShownValueBytes - 7, 'x') + gbk("攻击+3%");
    ASSERT_EQ(long_value.size(), kShownValueBytes);
    const Text odd_bytes("\xFF\x80\x81", 3);  // no GB18030 characters; a lead byte at the end
    const Text intro = gbk("说明") + Text("\xFE", 1);
    // In kFields order: 阵法介绍, 属性四, 等级, 经验, 名称, 属性一, 属性三, 属性二.
    write_record_file(run_dir(), gbk("\\lzysf.edb"), gbk_texts(kFields),
                      {{intro, odd_bytes, gbk("1"), long_value, gbk("迷神十八幻阵"), Text(),
                        gbk("速度+2"), gbk("防御+1%")}});
    start();
    pick("迷神十八幻阵");
    EXPECT_EQ(box(1, 2)->text(), to_qstring(long_value));
    EXPECT_EQ(box(1, 3)->text(), QString());
    EXPECT_EQ(box(1, 4)->text(), QStringLiteral("防御+1%"));
    EXPECT_EQ(box(1, 5)->text(), QStringLiteral("速度+2"));
    EXPECT_EQ(box(1, 6)->text(), to_qstring(odd_bytes));
    EXPECT_FALSE(box(1, 6)->text().isEmpty());
    EXPECT_EQ(description(), to_qstring(intro));
}

// A value longer than a control is handed whole reaches it as its start alone: whole
// characters up to the bound and an ellipsis, so a value of megabytes costs no more to show
// than a short one. The file keeps the value untouched.
TEST_F(FormationPageTest, LongValuesReachTheControlsAsTheirStart) {
    // An odd number of bytes before the Chinese, so the bound falls inside a character.
    const Text chinese = Text("x") + gbk("攻击加成").repeated(200000);
    const Text latin = Text(1 << 20, '7');
    write_record_file(
        run_dir(), gbk("\\lzysf.edb"), gbk_texts(kFields),
        {{chinese, chinese, gbk("1"), latin, gbk("迷神十八幻阵"), chinese, chinese, chinese}});
    start();
    pick("迷神十八幻阵");
    struct Case {
        const char* what;
        QString shown;
        const Text& value;
    } const cases[] = {
        {"经验", box(1, 2)->text(), latin},
        {"属性一", box(1, 3)->text(), chinese},
        {"属性四", box(1, 6)->text(), chinese},
        {"阵法介绍", description(), chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.shown.endsWith(QChar(0x2026)));
        const Text start = to_text(c.shown.chopped(1));
        EXPECT_LE(start.size(), kShownValueBytes);
        EXPECT_GT(start.size(), kShownValueBytes - 4) << "whole characters up to the bound";
        EXPECT_TRUE(c.value.startsWith(start));
    }
    EXPECT_EQ(row(1)[0], QStringLiteral("1级"));
}

// A box shows a value wider than itself from its first character, as every box of the table
// does whatever its column.
TEST_F(FormationPageTest, AValueWiderThanItsBoxShowsItsStart) {
    write_formations({{"刑天大阵", "2", "123456789", "攻击+3%（对首领伤害加倍）",
                       "生命上限+12000点", "暴击伤害+21%（首回合）", "吸血+5%（对精英怪物）"}});
    start();
    pick("刑天大阵");
    for (int c = 2; c <= 6; ++c) {
        QLineEdit* e = box(2, c);
        SCOPED_TRACE(e->text().toStdString());
        const ShownEnds ends = shown_ends(e);
        EXPECT_LT(ends.right, e->text().size()) << "the value is wider than its box";
        EXPECT_EQ(ends.left, 0) << "its first character shows";
    }
}

// A value is compared as the text up to a NUL byte and shown whole, the NUL drawn as a space.
TEST_F(FormationPageTest, ValuesAreComparedUpToANulByte) {
    const Text nul("\0", 1);
    write_record_file(
        run_dir(), gbk("\\lzysf.edb"), gbk_texts(kFields),
        {
            // 阵法介绍, 属性四, 等级, 经验, 名称, 属性一, 属性三, 属性二
            {Text(), Text(), gbk("3") + nul, gbk("300"), gbk("雪龙飞天阵") + nul + gbk("旧"),
             Text(), Text(), Text()},
            {gbk("说明") + nul + gbk("续"), Text(), gbk("1") + nul + gbk("0"), gbk("100"),
             gbk("雪龙飞天阵"), Text(), Text(), Text()},
            {Text(), Text(), gbk("4"), gbk("400"), nul + gbk("雪龙飞天阵"), Text(), Text(), Text()},
            {Text(), Text(), nul, gbk("999"), gbk("雪龙飞天阵"), Text(), Text(), Text()},
        });
    start();
    pick("雪龙飞天阵");
    EXPECT_EQ(row(3), QStringList({"3 级", "300", "", "", "", ""}));
    EXPECT_EQ(row(1), QStringList({"1 0级", "100", "", "", "", ""}));
    EXPECT_EQ(row(4), kEmptyRow) << "the name's text ends before it begins";
    for (int k : {2, 5, 6, 7, 8, 9}) EXPECT_EQ(row(k), kEmptyRow) << "row " << k;
    EXPECT_EQ(description(), QStringLiteral("说明 续"));
}

// A few boxes of the level table and the header strip against the layout; the boxes of one
// column share everything but their top, so corners and a middle box stand for the rest.
TEST_F(FormationPageTest, LayoutPlacesTheTableAndButtonsAsStored) {
    start();
    auto* group = find_control<QGroupBox>(window.get(), "分组框1");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->geometry(), QRect(80, 63, 584, 382));
    EXPECT_EQ(group->parentWidget(), window->tabs()->page(1));

    struct BoxCase {
        int k, c;
        QRect geometry;
        QRgb colour;
        int font_px;  // 0: the window's font
        bool bold;
        Qt::FocusPolicy focus;
    } const boxes[] = {
        {1, 1, QRect(13, 38, 32, 24), qRgb(255, 80, 128), 12, true, Qt::ClickFocus},
        {9, 1, QRect(13, 350, 32, 24), qRgb(255, 80, 128), 12, true, Qt::ClickFocus},
        {1, 2, QRect(49, 38, 50, 24), qRgb(144, 0, 255), 0, false, Qt::StrongFocus},
        {5, 3, QRect(107, 194, 98, 24), qRgb(0, 0, 255), 0, false, Qt::StrongFocus},
        {2, 4, QRect(224, 77, 98, 24), qRgb(255, 128, 0), 0, false, Qt::StrongFocus},
        {8, 5, QRect(341, 311, 98, 24), qRgb(128, 128, 0), 0, false, Qt::StrongFocus},
        {9, 6, QRect(458, 350, 98, 24), qRgb(128, 0, 128), 0, false, Qt::StrongFocus},
    };
    const QFont window_font = window->font();
    for (const BoxCase& b : boxes) {
        SCOPED_TRACE(testing::Message() << "编辑框" << b.k << "_" << b.c);
        QLineEdit* e = box(b.k, b.c);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->parentWidget(), group);
        EXPECT_EQ(e->geometry(), b.geometry);
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_TRUE(e->hasFrame());
        EXPECT_EQ(e->alignment(), Qt::AlignCenter);
        EXPECT_EQ(e->palette().color(QPalette::Text).rgb(), b.colour);
        EXPECT_EQ(e->palette().color(QPalette::Base).rgb(), qRgb(255, 255, 255));
        EXPECT_EQ(e->font().pixelSize(), b.font_px ? b.font_px : window_font.pixelSize());
        EXPECT_EQ(e->font().bold(), b.bold);
        // Tab stops as the column table says; every box still takes a click.
        EXPECT_EQ(bool(e->focusPolicy() & Qt::TabFocus), bool(b.focus & Qt::TabFocus));
        EXPECT_TRUE(e->focusPolicy() & Qt::ClickFocus);
    }
    EXPECT_EQ(group->findChildren<QLineEdit*>().size(), 54);

    // The header strip: 标签7 beneath the three captions, all on one brown.
    const QObjectList& stack = group->children();
    auto at = [&](const char* name) {
        return stack.indexOf(find_control<QLabel>(window.get(), name));
    };
    for (const char* caption : {"标签4", "标签5", "标签6"}) {
        SCOPED_TRACE(caption);
        auto* l = find_control<QLabel>(window.get(), caption);
        EXPECT_LT(at("标签7"), at(caption)) << "标签7 lies beneath";
        EXPECT_EQ(l->palette().color(QPalette::WindowText).rgb(), qRgb(255, 255, 0));
        EXPECT_EQ(l->palette().color(QPalette::Window).rgb(), qRgb(192, 96, 0));
        EXPECT_TRUE(l->autoFillBackground());
        EXPECT_EQ(l->alignment(), Qt::AlignCenter);
    }
    auto* strip = find_control<QLabel>(window.get(), "标签7");
    EXPECT_EQ(strip->geometry(), QRect(13, 9, 544, 24));
    EXPECT_EQ(strip->palette().color(QPalette::Window).rgb(), qRgb(192, 96, 0));
    EXPECT_EQ(find_control<QLabel>(window.get(), "标签6")->geometry(), QRect(107, 9, 98, 24));

    auto* title = find_control<QLabel>(window.get(), "标签_阵法名称");
    EXPECT_EQ(title->geometry(), QRect(304, 32, 100, 32));
    EXPECT_EQ(title->font().pixelSize(), 16);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(find_control<QLabel>(window.get(), "标签_阵法说明")->geometry(),
              QRect(424, 48, 184, 16));

    const auto buttons = window->tabs()->page(1)->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 11);
    for (int n = 1; n <= 11; ++n) {
        QPushButton* b = buttons[n - 1];
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->geometry(), QRect(29, 69 + 39 * (n - 1), 35, 35));
        EXPECT_EQ(b->text(), QStringLiteral("按钮"));
        EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus);
    }
}

}  // namespace
