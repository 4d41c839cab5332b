// 主窗口: its pages, the about card, and what start-up and exit do with files and globals.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "fixtures.h"
#include "report_list.h"
#include "test_window.h"
#include "ui.h"

namespace {

TEST(MainWindow, WindowTabsAndAboutCard) {
    QTemporaryDir dir;
    TestWindow w(dir.path());
    EXPECT_EQ(w.objectName(), QStringLiteral("主窗口"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Qelvar辅助工具V2.1.0"));
    EXPECT_EQ(w.geometry(),
              place_on_screen(QRect(50, 50, 800, 600), w.screen()->availableGeometry()));
    TabControl* tabs = w.tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(-1, 0, 800, 600));
    const QStringList captions = {"答题器", "阵法", "人物介绍", "装备介绍", "星级奖励说明", "关于"};
    ASSERT_EQ(tabs->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs->bar()->tabText(i), captions[i]);
    EXPECT_EQ(tabs->current_index(), 0);

    QWidget* page = tabs->page(5);
    auto* card = find_control<QLabel>(page, "标签_阵法名称1");
    EXPECT_EQ(to_text(card->text()), about_card_text());
    EXPECT_EQ(card->font().pixelSize(), 16);
    EXPECT_EQ(card->font().weight(), QFont::Bold);
}

// Both windows keep their layouts' size: neither can be resized or maximized, and the modal
// 增改窗口 cannot be minimized (which would hide 主窗口 with it).
TEST(MainWindow, WindowsKeepTheirLayoutSize) {
    QTemporaryDir dir;
    TestWindow w(dir.path());
    w.show();
    EXPECT_EQ(w.size(), QSize(800, 600));
    EXPECT_EQ(w.minimumSize(), QSize(800, 600));
    EXPECT_EQ(w.maximumSize(), QSize(800, 600));
    const Qt::WindowFlags main_flags = w.windowFlags();
    EXPECT_TRUE(main_flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(main_flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(main_flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(main_flags.testFlag(Qt::WindowCloseButtonHint));

    bool opened = false;
    set_modal_hook([&](QDialog* d) {
        opened = true;
        EXPECT_EQ(d->objectName(), QStringLiteral("增改窗口"));
        EXPECT_EQ(d->size(), QSize(391, 265));
        EXPECT_EQ(d->minimumSize(), QSize(391, 265));
        EXPECT_EQ(d->maximumSize(), QSize(391, 265));
        const Qt::WindowFlags flags = d->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        d->reject();
    });
    find_control<QToolButton>(&w, "add")->click();
    set_modal_hook({});
    EXPECT_TRUE(opened);
}

// 主窗口 opens at 50, 50 moved just enough to lie inside the screen's free area.
TEST(MainWindow, PlacedInsideTheScreen) {
    const QRect stored(50, 50, 800, 600);
    const struct {
        const char* screen;
        QRect available;
        QPoint top_left;
    } cases[] = {
        {"large", QRect(0, 0, 1920, 1080), QPoint(50, 50)},
        {"just large enough", QRect(0, 0, 850, 650), QPoint(50, 50)},
        {"a few pixels short", QRect(0, 0, 845, 640), QPoint(45, 40)},
        {"800 x 600", QRect(0, 0, 800, 600), QPoint(0, 0)},
        {"800 x 600 with a panel below", QRect(0, 0, 800, 570), QPoint(0, 0)},
        {"with a panel above", QRect(0, 60, 1024, 708), QPoint(50, 60)},
        {"smaller than the window", QRect(0, 0, 640, 480), QPoint(0, 0)},
        {"a screen that does not start at 0, 0", QRect(1920, 100, 1280, 1024), QPoint(1920, 100)},
        {"none known", QRect(), QPoint(50, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(place_on_screen(stored, c.available), QRect(c.top_left, stored.size()));
    }
}

// Qt's own texts speak Chinese like the program, whatever the locale: the menu of an edit box
// (Undo, Cut, Paste, ...) among them.
TEST(MainWindow, EditBoxMenuIsChinese) {
    QTemporaryDir dir;
    TestWindow w(dir.path());
    auto* box = find_control<QLineEdit>(&w, "查询编辑框");
    ASSERT_NE(box, nullptr);
    std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    int items = 0;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        ++items;
        const QString text = a->text();
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x4E00 && c.unicode() < 0xA000;
        })) << text.toStdString();
    }
    EXPECT_GE(items, 6);
}

TEST(MainWindow, AboutCardKeepsItsFrame) {
    const QList<QByteArray> lines = about_card_text().split('\n');
    ASSERT_EQ(lines.size(), 11);
    const Text star = gbk("★");
    for (int i = 0; i < 11; ++i) {
        Text line = lines[i];
        if (i < 10) {
            ASSERT_TRUE(line.endsWith('\r')) << "lines are joined by CR LF";
            line.chop(1);
        }
        EXPECT_EQ(line.size(), 28) << "line " << i + 1;
        EXPECT_TRUE(line.startsWith(star) && line.endsWith(star)) << "line " << i + 1;
    }
    EXPECT_EQ(lines[0], gbk("★★★★★★★★★★★★★★\r"));
    EXPECT_TRUE(lines[2].contains(gbk("作者：")));
    EXPECT_TRUE(lines[7].contains(gbk("   Qelvar辅助工具QQ群   ")));
}

TEST(MainWindow, StartupOpensQuizFileAndExitClosesFourAliases) {
    QTemporaryDir dir;
    std::vector<std::string> log;
    {
        TestWindow w(dir.path());
        EXPECT_TRUE(QFile::exists(dir.path() + "/qzv.db"));
        EXPECT_TRUE(w.context().store.is_open(gbk("答题数据库")));
        w.context().store.trace = [&](const char* op, const Text& arg) {
            log.push_back(std::string(op) + " " + text_to_utf8(arg));
        };
        w.show();
        w.close();
        w.close();  // a second close runs nothing more
    }
    EXPECT_EQ(log, (std::vector<std::string>{"close 答题数据库", "close 阵法数据库",
                                             "close 人物数据库", "close 星星奖励数据库"}));
}

TEST(MainWindow, FreeGlobalsReleasesOnlyWhatIsHeld) {
    Globals g;
    EXPECT_TRUE(free_globals(g).empty());
    g.edit_id = Text("");  // emptied but holding a buffer
    g.edit_question = gbk("问题");
    g.weapon_icons = QByteArray("MITL", 4);
    EXPECT_EQ(free_globals(g),
              (std::vector<std::string>{"weapon_icons", "edit_id", "edit_question"}));
    EXPECT_TRUE(g.edit_question.isNull() && g.weapon_icons.isNull());
    EXPECT_TRUE(free_globals(g).empty());
}

TEST(MainWindow, StartupIsAStepOfItsOwnOnTheContextItIsGiven) {
    QTemporaryDir dir;
    write_quiz_file(dir.path(), {{"1", "问题", "答案"}});
    TestWindow w(dir.path(), /*start=*/false);
    EXPECT_FALSE(w.context().store.is_open(gbk("答题数据库")))
        << "building the window opens nothing";
    EXPECT_EQ(find_control<ReportList>(&w, "超级列表框1")->number_of_items(), 0);
    init_main_window(w.context());
    EXPECT_TRUE(w.context().store.is_open(gbk("答题数据库")));
    EXPECT_EQ(find_control<ReportList>(&w, "超级列表框1")->number_of_items(), 1);
    // The services a test gets reach nothing outside: no page, and an end that is recorded.
    EXPECT_TRUE(w.context().fetch_page(gbk("http://127.0.0.1:9/")).isEmpty());
    w.context().end_program(3);
    w.context().end_program(0);
    EXPECT_EQ(w.end_requests(), std::vector<int>{3}) << "only the first end counts";
    EXPECT_EQ(w.context().exit_code, 3);
}

TEST(MainWindow, ProgramEndsWithExitCodeZero) {
    const QString program = QStringLiteral(QELVAR_PROGRAM);
    if (!QFile::exists(program)) GTEST_SKIP() << "program not built";
    // The command line is the player's: Qt's own options (a platform plug-in that does not
    // exist would abort the start) and anything else are ignored.
    const QStringList command_lines[] = {
        {},
        {"-platform", "nosuchplugin"},
        {"-style", "nosuchstyle", "--help", "x.db"},
    };
    for (const QStringList& args : command_lines) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // A copy of the program in a run directory of its own, where its start makes the quiz
        // file: that file tells the test the program has started.
        QTemporaryDir run_dir;
        const QString copy = run_dir.path() + "/qelvar-tool";
        ASSERT_TRUE(QFile::copy(program, copy));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(copy, args);
        ASSERT_TRUE(p.waitForStarted());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return QFile::exists(run_dir.path() + "/qzv.db") || p.state() != QProcess::Running;
            },
            30000));
        EXPECT_TRUE(QFile::exists(run_dir.path() + "/qzv.db")) << "start-up opened the quiz file";
        EXPECT_EQ(p.state(), QProcess::Running) << "ended before it was asked to";
        p.terminate();  // asks the window to close, as a desktop logout does
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
}

}  // namespace
