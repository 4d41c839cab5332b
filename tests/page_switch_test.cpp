// Page switching through the real 选择夹1: which record file is current after each page, the
// question list kept on a return, and the "星级奖励说明" page rebuilt on every visit.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "fixtures.h"
#include "quiz_page.h"
#include "report_list.h"
#include "settings.h"
#include "test_window.h"
#include "ui.h"

namespace {

// The values are the tab indexes of 选择夹1, in the order its tabs are shown.
enum Page { kQuiz = 0, kFormation = 1, kCharacter = 2, kEquipment = 3, kStars = 4, kAbout = 5 };

// The empty count in the middle row exercises the lone star sign. Three rows put the expected
// final selection at index 2.
const std::vector<std::vector<const char*>> kStarRows = {
    {"10", "金币×5000"}, {"", "无星奖励"}, {"30", "强化石×10"}};

// start() can run more than once in a test; each call destroys the previous window and builds a
// fresh one on the same directory, while log keeps growing.
class PageSwitchTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    std::vector<std::string> log;

    // The star file is left to each test, so tests can write it with rows, empty, or not at all.
    void SetUp() override {
        write_quiz_file(dir.path(), {{"11", "中国的首都", "北京"},
                                     {"12", "水的化学式", "H2O"},
                                     {"13", "长城在哪里", "中国"}});
        write_record_file(dir.path(), "\\lzysf.edb", {"阵法名称"}, {{"天覆阵"}});
        write_record_file(dir.path(), "\\lrysw.edb", {"人物名称"}, {{"甲"}, {"乙"}});
    }
    void write_stars(const std::vector<std::vector<const char*>>& rows) {
        write_record_file(dir.path(), "\\lxysx.edb", {"星星个数", "奖励物品"}, rows);
    }
    // The trace is set only after the window is shown and active, so start-up's own opens never
    // reach log and only page switches are recorded.
    void start() {
        window = std::make_unique<TestWindow>(dir.path());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        store().trace = [this](const char* op, const Text& arg) {
            log.push_back(std::string(op) + " " + text_to_utf8(arg));
        };
    }
    RecordStore& store() { return window->context().store; }
    TabControl* tabs() const { return window->tabs(); }
    // Picks a page with a click on its tab, as the player does.
    void click_tab(int page) {
        QTabBar* bar = tabs()->bar();
        // The click goes to the centre of the tab's rectangle, through the same path the mouse
        // takes; the ASSERT confirms that the page switched.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_EQ(tabs()->current_index(), page);
    }
    // data_path takes names in the program's backslash form, e.g. "\\qzv.db"; native_path turns
    // the result into the form current_native_path returns.
    QString native(const char* file_name) const {
        return RecordStore::native_path(window->context().data_path(file_name));
    }
    QString current_file() const { return window->context().store.current_native_path(); }
    ReportList* list(const char* name) const {
        return find_control<ReportList>(window.get(), name);
    }
    QStringList column(const char* name, int c) const {
        QStringList out;
        for (int i = 0; i < list(name)->number_of_items(); ++i)
            out << to_qstring(list(name)->cell_text(i, c));
        return out;
    }
    // A store of its own opens the file, so the count is what is on disk rather than what the
    // window shows.
    int records_in(const char* file_name) const {
        RecordStore s;
        const Text path = to_text(dir.path()) + gbk(file_name);
        s.open_file(path, gbk("check"), false);
        s.make_current(path);
        return s.record_count();
    }
};

// 装备介绍 and 关于 have no file, so after them the file of the page before stays current.
TEST_F(PageSwitchTest, CurrentFileFollowsThePagesThatHaveOne) {
    write_stars(kStarRows);
    struct Step {
        int page;
        const char* current;  // the file current afterwards
    };
    struct Walk {
        const char* name;
        std::vector<Step> steps;
    };
    const Walk walks[] = {
        {"答题器 → 装备介绍 → 答题器", {{kEquipment, "\\qzv.db"}, {kQuiz, "\\qzv.db"}}},
        {"阵法 → 关于", {{kFormation, "\\lzysf.edb"}, {kAbout, "\\lzysf.edb"}}},
        {"人物介绍 → 装备介绍 → 人物介绍",
         {{kCharacter, "\\lrysw.edb"}, {kEquipment, "\\lrysw.edb"}, {kCharacter, "\\lrysw.edb"}}},
        {"星级奖励说明 → 关于 → 阵法 → 装备介绍 → 答题器",
         {{kStars, "\\lxysx.edb"},
          {kAbout, "\\lxysx.edb"},
          {kFormation, "\\lzysf.edb"},
          {kEquipment, "\\lzysf.edb"},
          {kQuiz, "\\qzv.db"}}},
    };
    // Every walk starts a new window, which begins on 答题器 with qzv.db current.
    for (const Walk& w : walks) {
        start();
        for (const Step& s : w.steps) {
            click_tab(s.page);
            EXPECT_EQ(current_file(), native(s.current)) << w.name << ", page " << s.page;
        }
    }
}

// Pages are picked through set_current_index rather than clicks. Each page with a file logs its
// open under its alias and then its current file; 装备介绍 and 关于 add no entry.
TEST_F(PageSwitchTest, EveryVisitOpensUnderItsAliasAndPagesWithoutFilesTouchNothing) {
    write_stars(kStarRows);
    start();
    for (int p : {kFormation, kEquipment, kCharacter, kAbout, kStars, kQuiz})
        tabs()->set_current_index(p);
    const auto path = [this](const char* f) {
        return text_to_utf8(window->context().data_path(f));
    };
    EXPECT_EQ(log,
              (std::vector<std::string>{"open 阵法数据库", "current " + path("\\lzysf.edb"),
                                        "open 人物数据库", "current " + path("\\lrysw.edb"),
                                        "open 星星奖励数据库", "current " + path("\\lxysx.edb"),
                                        "open 答题数据库", "current " + path("\\qzv.db")}));
}

// "中国" matches the first question by its text and the third by its answer, so the list shows two
// rows and nothing is selected.
TEST_F(PageSwitchTest, ReturnToQuizSelectsItsFileButKeepsTheList) {
    start();
    auto* box = find_control<QLineEdit>(window.get(), "查询编辑框");
    type_text(box, QStringLiteral("中国"));
    const QStringList shown = column("超级列表框1", 0);
    ASSERT_EQ(shown, QStringList({"1", "3"}));
    ASSERT_EQ(list("超级列表框1")->current_selection(), -1);

    click_tab(kEquipment);
    click_tab(kQuiz);
    EXPECT_EQ(current_file(), native("\\qzv.db"));
    EXPECT_EQ(column("超级列表框1", 0), shown) << "a search result stays a search result";
    EXPECT_EQ(list("超级列表框1")->current_selection(), -1);
    EXPECT_EQ(box->text(), QStringLiteral("中国"));
}

TEST_F(PageSwitchTest, StarListIsRebuiltOnEveryVisit) {
    write_stars(kStarRows);
    start();
    ReportList* stars = list("超级列表框_星星");
    EXPECT_EQ(stars->column_count(), 0) << "no columns before the first visit";

    // The first visit leaves for 关于, and the stray column, item and selection are added after it.
    // The second visit must then show none of them; what is left after the second visit is not
    // checked.
    for (int visit = 1; visit <= 2; ++visit) {
        log.clear();
        click_tab(kStars);
        EXPECT_EQ(std::count(log.begin(), log.end(), "open 星星奖励数据库"), 1)
            << "visit " << visit;
        ASSERT_EQ(stars->column_count(), 2) << "visit " << visit;
        for (int c = 0; c < 2; ++c) EXPECT_EQ(stars->column_width(c), 150);
        EXPECT_EQ(stars->column_title(0), gbk("星星个数"));
        EXPECT_EQ(stars->column_title(1), gbk("奖励物品"));
        // An empty count shows the star sign alone.
        EXPECT_EQ(column("超级列表框_星星", 0), QStringList({"10星", "星", "30星"}));
        EXPECT_EQ(column("超级列表框_星星", 1),
                  QStringList({"金币×5000", "无星奖励", "强化石×10"}));
        EXPECT_EQ(stars->current_selection(), 2);
        EXPECT_TRUE(stars->hasFocus());

        // Leave something behind that only a full rebuild removes.
        click_tab(visit == 1 ? kAbout : kQuiz);
        stars->insert_column(Text("x"), 40);
        stars->add_item(Text("stray"));
        stars->set_current_selection(0);
    }
}

// The first pass writes a star file with columns but no rows; the second deletes it. In both cases
// 星级奖励说明 still makes lxysx.edb the current file.
TEST_F(PageSwitchTest, EmptyOrMissingStarFileGivesTwoColumnsAndNoItem) {
    for (bool missing : {false, true}) {
        if (!missing)
            write_stars({});
        else
            QFile::remove(dir.path() + "/lxysx.edb");
        start();
        click_tab(kStars);
        ReportList* stars = list("超级列表框_星星");
        EXPECT_EQ(stars->column_count(), 2) << "missing " << missing;
        EXPECT_EQ(stars->number_of_items(), 0) << "missing " << missing;
        EXPECT_EQ(stars->current_selection(), -1) << "missing " << missing;
        EXPECT_EQ(current_file(), native("\\lxysx.edb"));
    }
}

// Each round returns to 答题器 from 装备介绍, a page without a file, then adds a question through the
// store. The quiz file must gain one record, and the other page's file must keep its count of 1, 2
// or 3.
TEST_F(PageSwitchTest, QuestionAddedAfterAnotherPageGoesToTheQuizFile) {
    write_stars(kStarRows);
    const struct {
        int page;
        const char* file;
        int records;
    } visited[] = {
        {kFormation, "\\lzysf.edb", 1}, {kCharacter, "\\lrysw.edb", 2}, {kStars, "\\lxysx.edb", 3}};
    int questions = 3;
    start();
    for (const auto& v : visited) {
        click_tab(v.page);
        click_tab(kEquipment);
        click_tab(kQuiz);
        ASSERT_TRUE(store().add_record({gbk("99"), gbk("新问题"), gbk("新答案")}).ok);
        EXPECT_EQ(records_in("\\qzv.db"), ++questions) << v.file;
        EXPECT_EQ(records_in(v.file), v.records) << v.file;
    }
}

}  // namespace
