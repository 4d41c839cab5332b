// Adding, correcting and deleting questions through the page's image buttons, the list's
// double-click and the modal 增改窗口, checked against the file as a fresh store reads it.
#include "quiz_edit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <deque>

#include "edit_window.h"
#include "file_bytes.h"
#include "fixtures.h"
#include "question_book.h"
#include "quiz_list.h"
#include "report_list.h"
#include "test_window.h"
#include "ui.h"

// Readable failure messages for texts.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Row = QStringList;  // 编号, 问题, 答案 (the list adds the running number first)

// What a test saw of 增改窗口 while it was open.
struct Seen {
    // Counts how often the modal hook ran during one run. Zero means the trigger showed no window,
    // which is what the tests expect when nothing is selected.
    int openings = 0;
    QString first_question, first_answer;  // the boxes as the window opened
    bool stayed_open = false;              // still shown after the test's actions
    QString last_question, last_answer;    // the boxes when it was still open
};

// Builds a key source whose clock always returns moment and whose draws come from draws in order.
// When one value is left, it is returned again and again. For example, draws {1234, 7777} give
// 1234 on the first call and 7777 on every later call. draws must hold at least one value. calls,
// when given, counts every draw.
QuestionKeySource fixed_source(QDateTime moment, std::deque<int> draws, int* calls = nullptr) {
    // The queue sits behind a shared pointer, so every copy of the returned source steps through
    // the same draws instead of each copy restarting at the front.
    auto queue = std::make_shared<std::deque<int>>(std::move(draws));
    return {.now = [moment] { return moment; },
            .random =
                [queue, calls](int low, int high) {
                    // Every draw must ask for a four-digit number. A call with any other range
                    // fails the test that made the source.
                    EXPECT_EQ(low, 1000);
                    EXPECT_EQ(high, 9999);
                    if (calls) ++*calls;
                    int v = queue->front();
                    // Only pops while more than one value remains, so a test that draws more often
                    // than it listed keeps getting the last value instead of reading an empty
                    // queue.
                    if (queue->size() > 1) queue->pop_front();
                    return v;
                }};
}

// The next widget that Tab moves to from w.
QWidget* next_tab_stop(QWidget* w) {
    // Walks the focus chain from w until it comes back round to w. It skips widgets inside w, such
    // as an editor's own child widgets, and anything hidden, disabled or not reachable by Tab.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isVisible() && n->isEnabled() &&
            !w->isAncestorOf(n))
            return n;
    // No other widget in the chain takes Tab focus.
    return nullptr;
}

// A fixed clock reading. With the draw 4321 it gives the key 2024358794321: year 2024, then month
// 3, day 5, hour 8, minute 7 and second 9, each without padding, then the four drawn digits.
const QDateTime kMarchFifth(QDate(2024, 3, 5), QTime(8, 7, 9));

// Each test runs in its own temporary directory, which is the program's run directory. Every
// message box the code asks for is recorded here.
class QuizEditTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Destroyed in TearDown after both hooks are cleared, so nothing the window does while closing
    // reaches a hook that refers to this fixture.
    std::unique_ptr<MainWindow> window;
    // Filled by the message-box hook installed in SetUp. Tests compare the text, title and flags
    // of each call and clear the vector between cases.
    std::vector<MessageBoxCall> messages;
    // A QPointer turns null once the dialog is destroyed. run uses this to check that 增改窗口 is gone
    // by the time its trigger returns.
    QPointer<QDialog> last_window;

    void SetUp() override {
        // Installed before any window exists, so messages shown while the page starts are captured
        // as well.
        set_message_box_hook([this](const MessageBoxCall& c) { messages.push_back(c); });
    }
    void TearDown() override {
        // Cleared before the window goes, because the modal hook of an unfinished run and the
        // message hook both capture state of this test.
        set_modal_hook({});
        set_message_box_hook({});
        window.reset();
    }

    // Used again inside loops, after window.reset(). The old file is removed first so
    // write_quiz_file starts from nothing instead of adding to the previous case's records.
    void start(const std::vector<QuizRow>& rows) {
        QFile::remove(file_path());
        write_quiz_file(dir.path(), rows);
        open_window();
    }
    // A quiz file that another program made with sql, and the window on it.
    void start_from_sql(const char* sql) {
        QFile::remove(file_path());
        // The file is created over a separate SQLite connection, so the window opens a book whose
        // fields and stored types come entirely from sql.
        other_program(sql);
        open_window();
    }
    // The window on whatever the run directory holds.
    void open_window() {
        // The window takes its quiz file, qzv.db, from the directory it is given.
        window = std::make_unique<TestWindow>(dir.path());
        window->show();
    }
    AppContext& ctx() { return window->context(); }
    // Joined with a forward slash for Qt and SQLite. file_rows hands the store the same path
    // joined with a backslash instead.
    QString file_path() const { return dir.path() + "/qzv.db"; }
    // Controls are found by object name. 超级列表框1 is the question list, with columns for running
    // number, question, answer and 编号.
    ReportList* list() const { return find_control<ReportList>(window.get(), "超级列表框1"); }
    QLineEdit* search_box() const { return find_control<QLineEdit>(window.get(), "查询编辑框"); }
    // The page's image buttons are the tool buttons named add, update and del.
    void press(const char* button) { find_control<QToolButton>(window.get(), button)->click(); }
    void double_click_row(int row) {
        // Aims at the centre of the question cell of the row. The row must be on screen for
        // visualRect to give a point inside the viewport.
        const QRect r = list()->visualRect(list()->model()->index(row, 1));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    }
    void double_click_below_rows() {
        // A point 10 pixels above the bottom of the viewport, at x 40. With the three-row books
        // used here this lies below the last item, so the double-click hits no row.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                           QPoint(40, list()->viewport()->height() - 10));
    }

    // Runs trigger; while 增改窗口 is open, act works on it. A window act leaves open is
    // closed afterwards as the player would close it, so the test never hangs.
    Seen run(const std::function<void()>& trigger, const std::function<void(QDialog*)>& act) {
        // Captured by reference in the hook below. That is safe only because the hook is cleared
        // before run returns.
        Seen seen;
        // The hook is called with each modal dialog that opens while the trigger runs, so several
        // openings in one trigger are all counted.
        set_modal_hook([&](QDialog* d) {
            ++seen.openings;
            last_window = d;
            // Taken before act, so first_question and first_answer show what the window was filled
            // with, for example empty for add and the row's texts for update.
            seen.first_question = question_box(d)->toPlainText();
            seen.first_answer = answer_box(d)->text();
            act(d);
            // Still visible after act means 确定 did not close it: the save was refused or act never
            // confirmed.
            if (d->isVisible()) {
                seen.stayed_open = true;
                seen.last_question = question_box(d)->toPlainText();
                seen.last_answer = answer_box(d)->text();
                // Closing here lets the trigger's modal loop end, so a refused save cannot hang
                // the test.
                d->close();
            }
        });
        trigger();
        // Cleared at once, so a later dialog cannot call the lambda, which refers to this call's
        // local seen.
        set_modal_hook({});
        // Checks that the dialog was deleted, not just hidden, before control came back.
        EXPECT_TRUE(last_window.isNull()) << "增改窗口 outlives its opening";
        return seen;
    }
    static QPlainTextEdit* question_box(QDialog* d) {
        return find_control<QPlainTextEdit>(d, "编辑框_问题");
    }
    static QLineEdit* answer_box(QDialog* d) { return find_control<QLineEdit>(d, "编辑框_答案"); }
    // Replaces the boxes' contents by typing.
    static std::function<void(QDialog*)> retype(const QString& q, const QString& a) {
        // Both boxes are cleared before typing, so the typed text replaces whatever the window
        // opened with instead of being appended to it.
        return [q, a](QDialog* d) {
            question_box(d)->clear();
            answer_box(d)->clear();
            type_text(question_box(d), q);
            type_text(answer_box(d), a);
        };
    }
    // The same, then 确定.
    static std::function<void(QDialog*)> type_and_confirm(const QString& q, const QString& a) {
        // 按钮1 is the 确定 button, as WindowLayout checks.
        return [q, a](QDialog* d) {
            retype(q, a)(d);
            find_control<QPushButton>(d, "按钮1")->click();
        };
    }

    // The quiz file as a fresh store reads it.
    std::vector<Row> file_rows() const {
        // A separate store reads the file, so the result shows what was written to disk, not what
        // the window's own store holds in memory.
        RecordStore s;
        const Text path = to_text(dir.path()) + gbk("\\qzv.db");
        s.open_file(path, gbk("check"), false);
        s.make_current(path);
        std::vector<Row> rows;
        s.go_first();
        // Counts down record_count and steps with skip_next, so the rows come back in the store's
        // record order.
        for (int k = s.record_count(); k > 0; --k) {
            Row r;
            // Only the three fields the program owns are read. Extra fields in a record file are
            // checked separately.
            for (const char* f : {"编号", "问题", "答案"}) r << to_qstring(s.read_field(gbk(f)));
            rows.push_back(r);
            s.skip_next();
        }
        return rows;
    }
    // Runs SQL on the quiz file as another program would.
    void other_program(const char* sql) const {
        // Its own connection, so the window's store meets a change it did not make, as with a
        // second copy of the program. An ASSERT failure here returns from this function only.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_path().toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        // Closed right away, so this connection holds no lock once the call returns.
        sqlite3_close(db);
    }
    // Every stored value of the quiz file with its type, in file order: "type:hex" per field,
    // joined by spaces per record.
    QStringList stored_values() const {
        // Reads the file straight through SQLite, below the store, so the stored types and exact
        // bytes can be compared before and after a save.
        QStringList out;
        sqlite3* db = nullptr;
        sqlite3_open(file_path().toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        // Ordering by rowid gives the file's record order, matching the indexes used in file_rows.
        sqlite3_prepare_v2(db, "SELECT * FROM records ORDER BY rowid", -1, &st, nullptr);
        // st stays null when prepare fails, for example on a file that is no database. The result
        // is then an empty list instead of a crash in sqlite3_step.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // The type is read before sqlite3_column_blob. SQLite may convert the value while
                // fetching it as a blob, and that would change the type reported afterwards.
                const int type = sqlite3_column_type(st, c);
                // A NULL field gives zero bytes here, so it shows as "5:". The type number still
                // tells it apart from an empty text, "3:".
                const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                       sqlite3_column_bytes(st, c));
                row << QString::number(type) + ":" + QString::fromLatin1(bytes.toHex());
            }
            out << row.join(' ');
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // Opens a row for correction and presses 确定 after act.
    Seen correct_row(int row, const std::function<void(QDialog*)>& act) {
        // The selection is set just before update is pressed, so the window opens on that row's
        // record. act runs first, then 确定 is pressed exactly once.
        return run(
            [&] {
                list()->set_current_selection(row);
                press("update");
            },
            [act](QDialog* d) {
                act(d);
                find_control<QPushButton>(d, "按钮1")->click();
            });
    }
    // The key press goes to the box itself, whether the box has focus or not.
    static void type_at_end(QWidget* box, const QString& text) {
        // A line edit opens with its cursor at the start; End takes it to the end of its one
        // line, Ctrl+End to the end of a multi-line box.
        QTest::keyClick(box, Qt::Key_End,
                        qobject_cast<QLineEdit*>(box) ? Qt::NoModifier : Qt::ControlModifier);
        // A newline is sent as a Return key, as a player's Enter, so the box inserts its own line
        // break. MultiLineQuestionKeepsItsLineBreaks shows such a break stored as CR LF.
        for (QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(box, Qt::Key_Return);
            else
                type_text(box, QString(c));
        }
    }

    // The list's rows: running number, question, answer, 编号.
    std::vector<Row> list_rows() const { return rows_of(*window); }
    // Static and taking any window, so a second window built on the same file can be compared cell
    // by cell with the one under test.
    static std::vector<Row> rows_of(const MainWindow& w) {
        const ReportList* l = find_control<ReportList>(&w, "超级列表框1");
        std::vector<Row> rows;
        for (int i = 0; i < l->number_of_items(); ++i) {
            Row r;
            // Four cells per row: running number, question, answer and 编号.
            for (int c = 0; c < 4; ++c) r << to_qstring(l->cell_text(i, c));
            rows.push_back(r);
        }
        return rows;
    }
};

// Three records with 16-digit keys. Their order in the file is the order the list shows.
const std::vector<QuizRow> kThree = {
    {"2023111122334455", "中国的首都是哪里", "北京"},
    {"2023111122334466", "水的化学式是什么", "H2O"},
    {"2023111122334477", "一年有几个季节", "四个"},
};

TEST_F(QuizEditTest, WindowLayout) {
    start(kThree);
    // act only inspects the window, so run closes it afterwards, as a player would.
    run([&] { press("add"); },
        [](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("增改窗口"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("增改窗口"));
            EXPECT_TRUE(d->isModal());
            EXPECT_FALSE(d->windowIcon().isNull());
            // The dialog's exact size and position are checked, not just its controls.
            EXPECT_EQ(d->geometry(), QRect(50, 50, 391, 265));
            auto* title = find_control<QLabel>(d, "标签1");
            EXPECT_EQ(title->text(), QStringLiteral("增加/修改问题"));
            EXPECT_EQ(title->font().pixelSize(), 21);
            EXPECT_EQ(title->font().weight(), QFont::Normal);
            EXPECT_FALSE(title->font().family().isEmpty());
            EXPECT_EQ(find_control<QPushButton>(d, "按钮1")->text(), QStringLiteral("确定"));
            EXPECT_EQ(question_box(d)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Tab goes from the question to the answer to 确定.
            EXPECT_EQ(next_tab_stop(question_box(d)), answer_box(d));
            EXPECT_EQ(next_tab_stop(answer_box(d)), find_control<QPushButton>(d, "按钮1"));
        });
}

TEST_F(QuizEditTest, AddRightAfterStartup) {
    start(kThree);
    const Seen seen = run([&] { press("add"); },
                          type_and_confirm(QStringLiteral("新问题"), QStringLiteral("新答案")));
    EXPECT_EQ(seen.openings, 1);
    EXPECT_EQ(seen.first_question, "");
    EXPECT_EQ(seen.first_answer, "");
    EXPECT_FALSE(seen.stayed_open);

    const std::vector<Row> rows = file_rows();
    ASSERT_EQ(rows.size(), 4u);
    const QString key = rows[3][0];
    // Derived from the key format: four year digits, then one or two digits each for month, day,
    // hour, minute and second, then four random digits. That gives 4+5+4 = 13 up to 4+10+4 = 18
    // digits.
    EXPECT_GE(key.size(), 13);
    EXPECT_LE(key.size(), 18);
    EXPECT_TRUE(QRegularExpression("^[0-9]+$").match(key).hasMatch()) << key.toStdString();
    EXPECT_TRUE(key.startsWith(QString::number(QDate::currentDate().year())));
    EXPECT_EQ(rows[3][1], "新问题");
    EXPECT_EQ(rows[3][2], "新答案");
    // The new record is the last row, numbered 4, with its generated key in the fourth column.
    EXPECT_EQ(list_rows().back(), (Row{"4", "新问题", "新答案", key}));
    // After an add, the new row is the one selected.
    EXPECT_EQ(list()->current_selection(), 3);
    // edit_id is cleared after a save, so the next opening is not taken as a correction of this
    // record.
    EXPECT_TRUE(ctx().globals.edit_id.isNull());
    EXPECT_TRUE(messages.empty());
}

TEST_F(QuizEditTest, ModifyByButtonAndByDoubleClick) {
    struct Case {
        const char* how;
        bool double_click;
    };
    // Both ways of opening must fill the window with the selected row and save to the same record.
    for (const Case& c : {Case{"update", false}, Case{"double-click", true}}) {
        SCOPED_TRACE(c.how);
        // The previous case's window is dropped before start rewrites the file, so every case
        // starts with a fresh window on a fresh book.
        window.reset();
        start(kThree);
        const Seen seen = run(
            [&] {
                if (c.double_click) {
                    double_click_row(1);
                } else {
                    list()->set_current_selection(1);
                    press("update");
                }
            },
            type_and_confirm(QStringLiteral("水的分子式"), QStringLiteral("H₂O")));
        // Exactly one window opened, even though the double-click path also delivers a press and
        // release.
        EXPECT_EQ(seen.openings, 1);
        EXPECT_EQ(seen.first_question, "水的化学式是什么");
        EXPECT_EQ(seen.first_answer, "H2O");
        EXPECT_EQ(file_rows(), (std::vector<Row>{{"2023111122334455", "中国的首都是哪里", "北京"},
                                                 {"2023111122334466", "水的分子式", "H₂O"},
                                                 {"2023111122334477", "一年有几个季节", "四个"}}));
        EXPECT_EQ(list_rows()[1], (Row{"2", "水的分子式", "H₂O", "2023111122334466"}));
        EXPECT_EQ(list()->current_selection(), 2) << "the refill selects the last item";
        EXPECT_TRUE(ctx().globals.edit_id.isNull());
        // edit_question still holds the question as it read before the correction, while the file
        // holds the new text.
        EXPECT_EQ(ctx().globals.edit_question, gbk("水的化学式是什么"));
    }
}

TEST_F(QuizEditTest, ClosingWithoutConfirmSavesNothingAndAddStartsEmpty) {
    start(kThree);
    // The window is closed without 确定, so only the typed half-change exists, in the box.
    const Seen closed = run(
        [&] {
            list()->set_current_selection(0);
            press("update");
        },
        [](QDialog* d) {
            type_text(question_box(d), "改了一半");
            d->close();
        });
    EXPECT_EQ(closed.first_question, "中国的首都是哪里");
    // A closed window keeps edit_id, yet the add below still opens empty and writes a fresh key.
    // This shows that add does not reuse it.
    EXPECT_EQ(ctx().globals.edit_id, gbk("2023111122334455")) << "kept when closed";
    EXPECT_EQ(file_rows().size(), 3u);

    const Seen added = run([&] { press("add"); },
                           type_and_confirm(QStringLiteral("另一题"), QStringLiteral("另一答")));
    EXPECT_EQ(added.first_question, "");
    EXPECT_EQ(added.first_answer, "");
    const std::vector<Row> rows = file_rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Row{"2023111122334455", "中国的首都是哪里", "北京"}));
    EXPECT_EQ(rows[3][1], "另一题");
    // The new record got its own key instead of overwriting the one the closed window had open.
    EXPECT_NE(rows[3][0], "2023111122334455");
}

TEST_F(QuizEditTest, NothingSelected) {
    struct Case {
        const char* how;
        std::vector<QuizRow> rows;
        bool double_click;
        // An empty search means the case clears the selection directly instead of typing.
        const char* search = "";
    };
    // An empty book, a search that leaves nothing selected, and a double-click that hits no row
    // must all produce the same hint.
    const Case cases[] = {
        {"update, empty book", {}, false},
        {"update after a search", kThree, false, "水"},
        {"double-click below the rows", kThree, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        window.reset();
        messages.clear();
        start(c.rows);
        if (*c.search)
            type_text(search_box(), QString::fromUtf8(c.search));
        else
            list()->set_current_selection(-1);
        // A marker value. A refused update must leave edit_id exactly as it was.
        ctx().globals.edit_id = gbk("earlier");
        const Seen seen = run([&] { c.double_click ? double_click_below_rows() : press("update"); },
                              [](QDialog*) {});
        EXPECT_EQ(seen.openings, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("请选择要修改的问题呢！"));
        EXPECT_EQ(messages[0].title, QStringLiteral("友情提示"));
        // 64 is the flags value of this hint. The failed save and delete below use 16.
        EXPECT_EQ(messages[0].flags, 64);
        EXPECT_EQ(ctx().globals.edit_id, gbk("earlier"));

        // del with nothing selected changes nothing and says nothing.
        messages.clear();
        // Comparing the raw file bytes proves that del wrote nothing at all, not just that the
        // same records remain.
        const QByteArray before = read_file_bytes(file_path());
        const std::vector<Row> shown = list_rows();
        press("del");
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(list_rows(), shown);
        EXPECT_EQ(ctx().globals.edit_id, gbk("earlier"));
        EXPECT_EQ(read_file_bytes(file_path()), before);
    }
}

// The book holds near duplicates, so only an exact three-field match can be deleted.
TEST_F(QuizEditTest, DeleteRemovesTheFirstRecordEqualInAllThreeFields) {
    start({{"7", "甲", "乙"},
           {"8", "丙", "丁 "},  // differs from the row only by a trailing space
           {"8", "丙", "丁"},   // the first exact match: this one goes
           {"8", "丙", "丁"},   // the selected row
           {"9", "ABC", "x"}});
    // The fourth row is selected, but the record removed is the third, the first exact match in
    // file order. The list is then rebuilt from the file.
    list()->set_current_selection(3);
    press("del");
    EXPECT_TRUE(messages.empty()) << "no confirmation";
    EXPECT_EQ(file_rows(),
              (std::vector<Row>{
                  {"7", "甲", "乙"}, {"8", "丙", "丁 "}, {"8", "丙", "丁"}, {"9", "ABC", "x"}}));
    EXPECT_EQ(list_rows(), (std::vector<Row>{{"1", "甲", "乙", "7"},
                                             {"2", "丙", "丁 ", "8"},
                                             {"3", "丙", "丁", "8"},
                                             {"4", "ABC", "x", "9"}}));
    // Nothing is selected after a delete.
    EXPECT_EQ(list()->current_selection(), -1);
    EXPECT_TRUE(ctx().globals.edit_id.isNull());
    // The deleted row's question and answer are left in edit_question and edit_answer, while
    // edit_id is cleared.
    EXPECT_EQ(ctx().globals.edit_question, gbk("丙"));
    EXPECT_EQ(ctx().globals.edit_answer, gbk("丁"));

    // The first item goes; the rest are numbered from 1 again.
    list()->set_current_selection(0);
    press("del");
    EXPECT_EQ(list_rows(),
              (std::vector<Row>{
                  {"1", "丙", "丁 ", "8"}, {"2", "丙", "丁", "8"}, {"3", "ABC", "x", "9"}}));
}

// After a delete nothing is selected, so a quick second click on del (or a double-click on it)
// deletes nothing more, and update asks for a row again.
TEST_F(QuizEditTest, SecondClickOnDelDeletesNothingMore) {
    // Two separate clicks, or a real double-click, must delete exactly one record.
    for (bool double_click : {false, true}) {
        SCOPED_TRACE(double_click ? "double-click" : "two clicks");
        window.reset();
        messages.clear();
        start(kThree);
        list()->set_current_selection(0);
        if (double_click) {
            // Through the window, as the window system delivers it: press, release, press,
            // double-click, release.
            auto* del = find_control<QToolButton>(window.get(), "del");
            // The double-click is sent to the top-level window at the button's centre, mapped into
            // window coordinates, so it reaches the button the way the window system would route
            // it.
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                               del->mapTo(window.get(), del->rect().center()));
        } else {
            press("del");
            // The first delete cleared the selection, so this click finds nothing to delete and
            // shows no message.
            press("del");
        }
        EXPECT_EQ(file_rows(), (std::vector<Row>{{"2023111122334466", "水的化学式是什么", "H2O"},
                                                 {"2023111122334477", "一年有几个季节", "四个"}}));
        EXPECT_EQ(list_rows(),
                  (std::vector<Row>{{"1", "水的化学式是什么", "H2O", "2023111122334466"},
                                    {"2", "一年有几个季节", "四个", "2023111122334477"}}));
        EXPECT_EQ(list()->current_selection(), -1);
        EXPECT_TRUE(messages.empty());
        // The update afterwards shows that the selection really is empty.
        const Seen seen = run([&] { press("update"); }, [](QDialog*) {});
        EXPECT_EQ(seen.openings, 0);
        EXPECT_EQ(messages.size(), 1u);
        // Guards the index after the count check above, since EXPECT_EQ does not stop the test.
        if (!messages.empty()) {
            EXPECT_EQ(messages[0].text, QStringLiteral("请选择要修改的问题呢！"));
        }
    }
}

// A delete near the top of a long list leaves the list where the player was reading it.
TEST_F(QuizEditTest, DeleteKeepsTheListWhereItWas) {
    // The strings are all built before rows takes pointers into them, because later growth of
    // texts could move the stored characters.
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) texts.push_back("问题" + std::to_string(i));
    std::vector<QuizRow> rows;
    // Skips the six bytes of 问题 in the UTF-8 literal, so the key is the number alone. For example,
    // 问题12 gets key 12.
    for (const std::string& t : texts) rows.push_back({t.c_str() + 6, t.c_str(), "答"});
    start(rows);
    list()->scrollToTop();
    list()->set_current_selection(2);
    press("del");
    EXPECT_EQ(list()->number_of_items(), 59);
    // The view stays at the top after the refill instead of jumping to the end or to the deleted
    // row.
    EXPECT_EQ(list()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(list()->current_selection(), -1);
}

// Removing the last record must leave an empty file and an empty list, with nothing selected.
TEST_F(QuizEditTest, DeletingTheOnlyRecordLeavesAnEmptyList) {
    start({{"1", "唯一", "一"}});
    list()->set_current_selection(0);
    press("del");
    EXPECT_TRUE(file_rows().empty());
    EXPECT_EQ(list()->number_of_items(), 0);
    EXPECT_EQ(list()->current_selection(), -1);
}

// The first record has an empty 编号, and update treats that as a new question.
TEST_F(QuizEditTest, RowWithoutIdOpensInAddMode) {
    start({{"", "无编号", "答"}, {"5", "有编号", "答二"}});
    const Seen seen = run(
        [&] {
            list()->set_current_selection(0);
            press("update");
        },
        type_and_confirm(QStringLiteral("新加的"), QStringLiteral("新答")));
    EXPECT_EQ(seen.first_question, "") << "an empty key means a new question";
    std::vector<Row> rows = file_rows();
    ASSERT_EQ(rows.size(), 3u);
    // The row without a key is untouched. The correction was stored as a new third record with its
    // own key.
    EXPECT_EQ(rows[0], (Row{"", "无编号", "答"}));
    EXPECT_EQ(rows[2][1], "新加的");
    EXPECT_FALSE(rows[2][0].isEmpty());

    // del finds it by all three fields.
    list()->set_current_selection(0);
    press("del");
    rows = file_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"5", "有编号", "答二"}));
}

// Records sharing a 编号 (another tool's book, two merged copies): a correction goes to the
// record the row showed, the first of its three texts in file order.
TEST_F(QuizEditTest, SharedIdCorrectsTheRecordShown) {
    // Each case names the book, the row to open, what is typed and the file expected afterwards.
    struct Case {
        const char* what;
        std::vector<QuizRow> book;
        int row;
        std::function<void(QDialog*)> act;
        std::vector<Row> expected;
    };
    const Case cases[] = {
        {"only the answer changed",
         {{"7001", "同号问题甲", "甲答"}, {"7001", "同号问题乙", "乙答"}},
         1,
         [](QDialog* d) { type_at_end(answer_box(d), "改"); },
         {{"7001", "同号问题甲", "甲答"}, {"7001", "同号问题乙", "乙答改"}}},
        {"both changed, another record between",
         {{"5", "一", "甲"}, {"6", "x", "y"}, {"5", "二", "乙"}},
         2,
         retype(QStringLiteral("改"), QStringLiteral("丙")),
         {{"5", "一", "甲"}, {"6", "x", "y"}, {"5", "改", "丙"}}},
        {"two records equal in all three: the first",
         {{"5", "同", "答"}, {"5", "同", "答"}},
         1,
         [](QDialog* d) { type_at_end(question_box(d), "？"); },
         {{"5", "同？", "答"}, {"5", "同", "答"}}},
    };
    // Each case gets a fresh window and book, so one correction cannot feed the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        start(c.book);
        const Seen seen = correct_row(c.row, c.act);
        // The window opens with the row's own question, not another record's under the same 编号.
        EXPECT_EQ(seen.first_question, to_qstring(gbk(c.book[c.row].question)));
        EXPECT_FALSE(seen.stayed_open);
        EXPECT_EQ(file_rows(), c.expected);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(QuizEditTest, TextsAreStoredExactly) {
    struct Case {
        const char* what;
        QString question, answer;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"spaces kept", "  前后空格  ", " 答 "},
        {"quotes and SQL", "它说\"对\"; 'x' DROP TABLE records; --", "'); DELETE FROM records; --"},
        {"Latin case", "AbC", "dEf"},
    };
    start(kThree);
    // Every text is tried first as an add and then as a correction. The corrections all go to row
    // 0, whose key must survive each one.
    for (bool modify : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (modify ? " (modify)" : " (add)"));
            // Counted fresh each time, because the add pass grows the book by one record per case.
            const size_t before = file_rows().size();
            run(
                [&] {
                    if (modify) list()->set_current_selection(0);
                    press(modify ? "update" : "add");
                },
                type_and_confirm(c.question, c.answer));
            const std::vector<Row> rows = file_rows();
            ASSERT_EQ(rows.size(), modify ? before : before + 1);
            const Row& r = modify ? rows.front() : rows.back();
            EXPECT_EQ(r[1], c.question);
            EXPECT_EQ(r[2], c.answer);
            if (modify) {
                EXPECT_EQ(r[0], "2023111122334455");
            }
        }
    }
}

TEST_F(QuizEditTest, MultiLineQuestionKeepsItsLineBreaks) {
    start(kThree);
    run([&] { press("add"); },
        [](QDialog* d) {
            type_text(question_box(d), "第一行");
            // Return in the question box makes a line break, which the file stores as CR LF.
            QTest::keyClick(question_box(d), Qt::Key_Return);
            type_text(question_box(d), "第二行");
            QTest::keyClick(question_box(d), Qt::Key_Return);
            type_text(answer_box(d), "答");
            find_control<QPushButton>(d, "按钮1")->click();
        });
    ASSERT_EQ(file_rows().size(), 4u);
    EXPECT_EQ(file_rows()[3][1], "第一行\r\n第二行\r\n");

    // Reopened and confirmed untouched, the bytes stay as they are.
    const Seen seen = run(
        [&] {
            list()->set_current_selection(3);
            press("update");
        },
        [](QDialog* d) { find_control<QPushButton>(d, "按钮1")->click(); });
    // The box shows the stored breaks as plain LF. Confirming without a change still leaves the
    // stored CR LF bytes as they were.
    EXPECT_EQ(seen.first_question, "第一行\n第二行\n");
    EXPECT_EQ(file_rows()[3][1], "第一行\r\n第二行\r\n");
}

TEST_F(QuizEditTest, AfterASearchChangesRebuildTheFullList) {
    start(kThree);
    type_text(search_box(), QStringLiteral("水"));
    // The search leaves only the water question, at index 0 of the filtered list.
    ASSERT_EQ(list()->number_of_items(), 1);
    list()->set_current_selection(0);
    run([&] { press("update"); },
        type_and_confirm(QStringLiteral("水是什么"), QStringLiteral("H2O")));
    // After the save the list shows all three questions again, although the search text is
    // unchanged.
    EXPECT_EQ(list()->number_of_items(), 3);
    EXPECT_EQ(list_rows()[1], (Row{"2", "水是什么", "H2O", "2023111122334466"}));
    EXPECT_EQ(search_box()->text(), QStringLiteral("水"));

    search_box()->clear();
    type_text(search_box(), QStringLiteral("季节"));
    ASSERT_EQ(list()->number_of_items(), 1);
    list()->set_current_selection(0);
    press("del");
    // The question that matched 季节 is gone, and the full list shows what remains.
    EXPECT_EQ(list_rows(), (std::vector<Row>{{"1", "中国的首都是哪里", "北京", "2023111122334455"},
                                             {"2", "水是什么", "H2O", "2023111122334466"}}));
    EXPECT_EQ(search_box()->text(), QStringLiteral("季节"));

    // Adding after a search replaces the search result with every question, the new one last
    // and selected.
    search_box()->clear();
    type_text(search_box(), QStringLiteral("首都"));
    ASSERT_EQ(list()->number_of_items(), 1);
    run([&] { press("add"); }, type_and_confirm(QStringLiteral("新问"), QStringLiteral("新答")));
    const std::vector<Row> rows = list_rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "中国的首都是哪里");
    // The new question is numbered 3 because the rebuilt list holds every question, not just the
    // search hits.
    EXPECT_EQ(rows[2].mid(0, 3), (Row{"3", "新问", "新答"}));
    EXPECT_EQ(list()->current_selection(), 2);
}

// After every save and delete the list is what a full rebuild from the file shows, and the
// search keys are in step with the book at once: the next keystroke is answered from them,
// with the changed question among its hits, also after another copy of the program changed the
// book meanwhile.
TEST_F(QuizEditTest, AfterEachChangeTheListIsRebuiltAndTheKeysAreInStep) {
    write_quiz_file(dir.path(), kThree);
    // The window is built on an existing book, and this test then starts the page itself.
    window = std::make_unique<TestWindow>(dir.path(), false);
    // Set before init_main_window, so the keys for this book are built off the main thread from
    // the start.
    set_keys_made_at_once(ctx(), 0);  // made on another thread, as for a big book
    init_main_window(ctx());
    window->show();
    // Waits up to ten seconds for the background key build before any step runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiz_keys_ready(ctx()); }, 10000));

    struct Searched {
        const char* typed;
        QStringList hits;  // running numbers
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int selection;
        // Each search is typed into an empty box and compared by the running numbers of its hits.
        std::vector<Searched> searches;
    };
    const Step steps[] = {
        {"add",
         [&] {
             run([&] { press("add"); },
                 type_and_confirm(QStringLiteral("长城有多长"), QStringLiteral("两万里")));
         },
         3,
         {{"chengyouduo", {"4"}}, {"长城有", {"4"}}}},
        {"correct",
         [&] {
             // After 水的化学式是什么 gets the answer 氢二氧, qing finds row 2 and h2o finds nothing.
             correct_row(1, [](QDialog* d) {
                 answer_box(d)->clear();
                 type_text(answer_box(d), QStringLiteral("氢二氧"));
             });
         },
         3,
         {{"qing", {"2"}}, {"h2o", {}}}},
        {"delete after another copy changed the book",
         [&] {
             // A fourth record and a changed answer come from outside. Then the third row,
             // 一年有几个季节, is deleted. The rebuilt list is 中国 (now 北京市), 水, 长城, 外来, which is why
             // wailai is row 4 and chengyouduo row 3.
             other_program(
                 "INSERT INTO records VALUES('x1', '外来的问题', '外来答案');"
                 "UPDATE records SET \"答案\"='北京市' WHERE \"编号\"='2023111122334455'");
             list()->set_current_selection(2);
             press("del");
         },
         -1,
         {{"wailai", {"4"}}, {"beijingshi", {"1"}}, {"一年", {}}, {"chengyouduo", {"3"}}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Checked right after the step, with no wait, so the keys must already match the book when
        // the action returns.
        EXPECT_TRUE(quiz_keys_ready(ctx())) << "the keys are not in step with the book";
        // A second window built on the same file gives the expected list for comparison.
        TestWindow rebuilt(dir.path());
        EXPECT_EQ(list_rows(), rows_of(rebuilt));
        EXPECT_EQ(list()->current_selection(), step.selection);
        for (const Searched& s : step.searches) {
            search_box()->clear();
            type_text(search_box(), QString::fromUtf8(s.typed));
            QStringList hits;
            for (const Row& r : list_rows()) hits << r[0];
            EXPECT_EQ(hits, s.hits) << s.typed;
        }
        // Cleared so the next step acts on the full list, not on the last search result.
        search_box()->clear();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(QuizEditTest, CorrectionOfAQuestionDeletedMeanwhileIsNotLost) {
    for (bool confirm_again : {true, false}) {
        SCOPED_TRACE(confirm_again ? "confirmed again" : "closed");
        window.reset();
        messages.clear();
        start(kThree);
        list()->set_current_selection(0);
        bool open_after_first_press = false;
        std::vector<Row> listed;
        run([&] { press("update"); },
            [&](QDialog* d) {
                // Another copy of the program deletes the question while it is being corrected.
                other_program("DELETE FROM records WHERE \"编号\"='2023111122334455'");
                type_and_confirm(QStringLiteral("改过的问题"), QStringLiteral("改过的答案"))(d);
                // The first 确定 finds the record gone: the window stays open with the typed text
                // and a message is shown.
                open_after_first_press = d->isVisible();
                // Taken while the window is still open, to show the list already dropped the
                // deleted question.
                listed = list_rows();
                // The second 确定 saves the correction as a new question, which is the third record
                // below. Closing instead saves nothing.
                if (confirm_again) find_control<QPushButton>(d, "按钮1")->click();
            });
        EXPECT_TRUE(open_after_first_press) << "the typed correction stays in the window";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("已不在题库中")));
        // The list stops showing the deleted question as soon as it is found gone.
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0][3], QStringLiteral("2023111122334466"));
        const std::vector<Row> rows = file_rows();
        ASSERT_EQ(rows.size(), confirm_again ? 3u : 2u);
        EXPECT_EQ(rows[0][0], QStringLiteral("2023111122334466"));
        if (confirm_again) {
            EXPECT_EQ(rows[2].mid(1), (Row{"改过的问题", "改过的答案"}))
                << "saved as a new question";
        }
        EXPECT_EQ(list_rows().size(), rows.size());
    }
}

TEST_F(QuizEditTest, UnwritableFileKeepsTheWindowAndTheTypedText) {
    // Bytes that are no database, so every write attempt fails.
    const QByteArray junk("this is no record file\x01\x02\xff junk bytes");
    ASSERT_TRUE(write_file_bytes(dir.path() + "/qzv.db", junk));
    open_window();
    const Seen seen = run([&] { press("add"); },
                          type_and_confirm(QStringLiteral("不能丢的问题"), QStringLiteral("答案")));
    // The refused save keeps the window open with both typed texts.
    EXPECT_TRUE(seen.stayed_open);
    EXPECT_EQ(seen.last_question, "不能丢的问题");
    EXPECT_EQ(seen.last_answer, "答案");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("问题没有保存：")))
        << messages[0].text.toStdString();
    EXPECT_GT(messages[0].text.size(), QStringLiteral("问题没有保存：").size()) << "says why";
    EXPECT_EQ(messages[0].title, QStringLiteral("友情提示"));
    // 16 is the flags value for a failed save or delete. The selection hint uses 64.
    EXPECT_EQ(messages[0].flags, 16);
    EXPECT_EQ(list()->number_of_items(), 0);
    // The failed write leaves the file byte for byte as it was.
    EXPECT_EQ(read_file_bytes(file_path()), junk);
}

// Another program holding the write lock makes modify and delete fail after the store's wait.
TEST_F(QuizEditTest, LockedFileReportsFailedModifyAndDelete) {
    start(kThree);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_path().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock but still lets readers in. The window can still
    // read the list, while the save and delete below fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const Seen seen = run(
        [&] {
            list()->set_current_selection(0);
            press("update");
        },
        type_and_confirm(QStringLiteral("改过的"), QStringLiteral("北京市")));
    EXPECT_TRUE(seen.stayed_open);
    EXPECT_EQ(seen.last_question, "改过的");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("问题没有保存：")));
    EXPECT_EQ(messages[0].flags, 16);
    // The failed save keeps edit_id, so pressing 确定 again after the lock is gone would still find
    // the record.
    EXPECT_EQ(ctx().globals.edit_id, gbk("2023111122334455")) << "a retry still finds the record";

    messages.clear();
    list()->set_current_selection(1);
    press("del");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("问题没有删除：")));
    EXPECT_EQ(messages[0].flags, 16);
    // A failed delete leaves the row in the list as well as in the file.
    EXPECT_EQ(list()->number_of_items(), 3) << "the record is still listed";
    EXPECT_EQ(list_rows()[1][1], "水的化学式是什么");

    // Once the lock is released, the file shows that neither the correction nor the delete reached
    // it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(file_rows(), (std::vector<Row>{{"2023111122334455", "中国的首都是哪里", "北京"},
                                             {"2023111122334466", "水的化学式是什么", "H2O"},
                                             {"2023111122334477", "一年有几个季节", "四个"}}));
}

// A book written by another tool: line breaks of every form, an answer longer than Qt's default
// limit of a line edit, bytes that are no UTF-8, and values that are not text at all.
const char kForeignBook[] =
    "CREATE TABLE records(\"编号\" TEXT, \"问题\" TEXT, \"答案\" TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40000)"
    "  INSERT INTO records SELECT '1', '第一行' || char(10) || '第二行', group_concat('答', '')"
    "  FROM n;"
    "INSERT INTO records VALUES('2', '甲' || char(13) || '乙', '丙' || char(13, 10) || '丁');"
    "INSERT INTO records VALUES('3', CAST(X'B5DAD2BBD0D0' AS TEXT), X'00FF');"
    "INSERT INTO records VALUES('4', 42, 1.5);"
    "INSERT INTO records VALUES('5', NULL, '答');";

// Confirming each foreign row without typing must write nothing that changes a stored type or
// byte.
TEST_F(QuizEditTest, UntouchedCorrectionKeepsEveryStoredByte) {
    start_from_sql(kForeignBook);
    const QStringList before = stored_values();
    ASSERT_EQ(before.size(), 5);
    // Rows 0 to 4 are the five foreign records in insert order: long answer, CR and CR LF breaks,
    // GBK bytes with a blob, numbers, and a NULL question.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const Seen seen = correct_row(row, [](QDialog*) {});
        EXPECT_FALSE(seen.stayed_open);
        EXPECT_EQ(stored_values(), before);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(QuizEditTest, CorrectionWritesOnlyWhatThePlayerChanged) {
    start_from_sql(kForeignBook);
    const QStringList before = stored_values();

    // A line typed after the stored LF break takes CR LF; the stored break keeps its form.
    // The long answer is shown whole and kept whole.
    correct_row(0, [](QDialog* d) {
        QLineEdit* a = answer_box(d);
        // More than Qt's default line-edit limit of 32767 characters is shown without being cut.
        EXPECT_EQ(a->text().size(), 40000);
        EXPECT_EQ(shown_ends(a).left, 0) << "its first character shows";
        type_at_end(question_box(d), "\n第三行");
    });
    // The stored LF stays LF. The new line typed after it is joined with CR LF.
    EXPECT_EQ(file_rows()[0][1], "第一行\n第二行\r\n第三行");
    // Everything from the third field on, the answer, is unchanged, since only the question was
    // touched.
    EXPECT_EQ(stored_values()[0].section(' ', 2), before[0].section(' ', 2)) << "answer untouched";
    correct_row(0, [](QDialog* d) { type_at_end(answer_box(d), "!"); });
    // Typing at the end of the long answer keeps all 40,000 characters and adds one.
    EXPECT_EQ(file_rows()[0][2], QString(40000, QChar(u'答')) + "!");

    // The question holding GBK bytes and the blob answer: only the answer is written.
    correct_row(2, [](QDialog* d) {
        answer_box(d)->clear();
        type_text(answer_box(d), "新答案");
    });
    // The first two fields, 编号 and the GBK question, keep their stored type and bytes. Only the
    // answer was rewritten.
    EXPECT_EQ(stored_values()[2].section(' ', 0, 1), before[2].section(' ', 0, 1));
    EXPECT_EQ(file_rows()[2][2], "新答案");

    // A lone CR in the untouched part stays; the player's change lands in its place.
    correct_row(1, [](QDialog* d) {
        // Ctrl+Home moves to the very start of the question, so the typed 前 goes in front of 甲.
        QTest::keyClick(question_box(d), Qt::Key_Home, Qt::ControlModifier);
        type_text(question_box(d), "前");
    });
    // The lone CR between 甲 and 乙 survives the edit.
    EXPECT_EQ(file_rows()[1][1], "前甲\r乙");
    EXPECT_TRUE(messages.empty());
}

// Record files whose fields differ from the program's: every value goes to its own field,
// the fields the program does not own are left alone, and a missing field refuses the write.
TEST_F(QuizEditTest, RecordFilesWithOtherFields) {
    struct Case {
        const char* what;
        std::vector<const char*> fields;
        std::vector<const char*> row;  // in the file's field order
    };
    // One file lists its fields in another order, the other has an extra 备注 field the program does
    // not own.
    const Case cases[] = {
        {"another order", {"答案", "编号", "问题"}, {"答", "1", "问"}},
        {"a fifth field", {"编号", "问题", "答案", "备注"}, {"1", "问", "答", "留着"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        QFile::remove(file_path());
        // The record file is written with the case's own field list, in that field order.
        write_record_file(dir.path(), "\\qzv.db", c.fields, {c.row});
        open_window();
        // The list matches values by field name, not position, so both files show the same row.
        EXPECT_EQ(list_rows()[0], (Row{"1", "问", "答", "1"}));
        // Appending 题 to 问 gives 问题, which must land in the question field whatever its position.
        correct_row(0, [](QDialog* d) { type_at_end(question_box(d), "题"); });
        run([&] { press("add"); },
            type_and_confirm(QStringLiteral("新问"), QStringLiteral("新答")));
        EXPECT_TRUE(messages.empty());
        const std::vector<Row> rows = file_rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], (Row{"1", "问题", "答"}));
        EXPECT_EQ(rows[1].mid(1), (Row{"新问", "新答"}));
        RecordStore check;
        check.open_file(to_text(dir.path()) + gbk("\\qzv.db"), gbk("check"), false);
        check.make_current(to_text(dir.path()) + gbk("\\qzv.db"));
        check.go_first();
        // Only the file with the extra field checks that 备注 still holds its value after the
        // correction.
        if (c.fields.size() == 4) {
            EXPECT_EQ(check.read_field(gbk("备注")), gbk("留着"));
        }
    }

    // No answer field: the question typed is refused with a message and stays in the window.
    window.reset();
    QFile::remove(file_path());
    // A record file that has no 答案 field.
    write_record_file(dir.path(), "\\qzv.db", {"编号", "问题"}, {{"1", "问"}});
    open_window();
    const Seen seen = run([&] { press("add"); },
                          type_and_confirm(QStringLiteral("新问"), QStringLiteral("新答")));
    EXPECT_TRUE(seen.stayed_open);
    EXPECT_EQ(seen.last_answer, "新答");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("问题没有保存：")))
        << messages[0].text.toStdString();
    // The refusal names the missing field.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("答案")))
        << messages[0].text.toStdString();
    // Nothing was written: the file still holds its one record.
    EXPECT_EQ(file_rows().size(), 1u);
}

// Two copies correct the same question: the second is told, keeps what was typed and decides.
TEST_F(QuizEditTest, CorrectionOfAQuestionChangedMeanwhile) {
    // Both variants: the other copy changes the answer before the window opens, and while it is
    // open.
    for (bool while_open : {true, false}) {
        SCOPED_TRACE(while_open ? "changed while the window was open" : "changed before it opened");
        window.reset();
        messages.clear();
        start(kThree);
        const char* other =
            "UPDATE records SET \"答案\"='北京市' WHERE \"编号\"='2023111122334455'";
        // A change made before opening still counts as changed meanwhile, so it must be caught at
        // 确定 as well.
        if (!while_open) other_program(other);
        bool stayed = false;
        QString shown_answer;
        run(
            [&] {
                list()->set_current_selection(0);
                press("update");
            },
            [&](QDialog* d) {
                if (while_open) other_program(other);
                type_at_end(question_box(d), "？");
                // The first 确定 is refused with a message. The window stays open and the list is
                // refreshed from the file.
                find_control<QPushButton>(d, "按钮1")->click();
                stayed = d->isVisible();
                EXPECT_EQ(question_box(d)->toPlainText(), "中国的首都是哪里？")
                    << "typed text kept";
                // Read from the list while the window is still open, to see the refresh.
                shown_answer = to_qstring(list()->cell_text(0, 2));
                // The second 确定, after the player has been told, writes the correction over the
                // other copy's version.
                if (stayed) find_control<QPushButton>(d, "按钮1")->click();
            });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(shown_answer, "北京市") << "the list shows the file's version";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("已被改动")))
            << messages[0].text.toStdString();
        // The second 确定 writes the player's change; the other copy's answer stays.
        EXPECT_EQ(file_rows()[0], (Row{"2023111122334455", "中国的首都是哪里？", "北京市"}));
    }
}

// The quiz file deleted while the program runs comes back with its fields at the next visit or
// write, and the question typed is kept.
TEST_F(QuizEditTest, QuizFileDeletedWhileRunning) {
    for (bool visit : {false, true}) {
        SCOPED_TRACE(visit ? "after a visit to another page" : "at the write");
        window.reset();
        messages.clear();
        start(kThree);
        // The file disappears while the window still has it open.
        ASSERT_TRUE(QFile::remove(file_path()));
        if (visit) {
            // Switching to another page and back is the visit that brings the file back with its
            // fields.
            window->tabs()->set_current_index(1);
            window->tabs()->set_current_index(0);
            EXPECT_TRUE(QFile::exists(file_path()));
        }
        run([&] { press("add"); },
            type_and_confirm(QStringLiteral("新问"), QStringLiteral("新答")));
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0].text.toStdString());
        const std::vector<Row> rows = file_rows();
        // The three old records went with the file, so only the new question remains.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].mid(1), (Row{"新问", "新答"}));
        EXPECT_EQ(list_rows().size(), 1u) << "the list shows what the file holds";
    }
}

TEST_F(QuizEditTest, BackslashInTheRunDirectory) {
    // A directory whose name contains a literal backslash, created inside the temporary directory.
    const QString run_dir = dir.path() + "/Qelvar\\工具";
    ASSERT_TRUE(QDir().mkpath(run_dir));
    window = std::make_unique<TestWindow>(run_dir);
    window->show();
    run([&] { press("add"); }, type_and_confirm(QStringLiteral("新问"), QStringLiteral("新答")));
    EXPECT_TRUE(messages.empty());
    // The file lands inside that directory, so the backslash in the name is kept as part of the
    // path.
    EXPECT_TRUE(QFile::exists(run_dir + "/qzv.db"));
    EXPECT_EQ(list_rows().size(), 1u);
}

// A lock held by another program: one wait, then the cause in Chinese with SQLite's words as
// the detail; the question typed stays and is saved once the lock is gone.
TEST_F(QuizEditTest, LockedBookSaysSoInChineseAfterOneWait) {
    start(kThree);
    // A short lock wait keeps the test fast. The trace counts how many waits the store makes.
    ctx().store.set_lock_wait_ms(200);
    int waits = 0;
    ctx().store.trace = [&](const char* op, const Text&) { waits += std::string(op) == "wait"; };
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_path().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE also blocks readers, unlike the IMMEDIATE lock used earlier.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    bool stayed = false;
    run([&] { press("add"); },
        [&](QDialog* d) {
            // The first 确定 waits once, fails and leaves the window open.
            type_and_confirm(QStringLiteral("新问"), QStringLiteral("新答"))(d);
            stayed = d->isVisible();
            // The lock is released between the two presses, so the second 确定 saves.
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            find_control<QPushButton>(d, "按钮1")->click();
        });
    sqlite3_close(other);
    EXPECT_TRUE(stayed);
    // The store waited once in all. The save after the release needed no wait.
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(messages.size(), 1u);
    // Only the first line carries the Chinese cause. SQLite's own message follows as the detail.
    const QString first_line = messages[0].text.section('\n', 0, 0);
    EXPECT_EQ(first_line, QStringLiteral("问题没有保存：文件被其他程序占用，请稍后再试"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("详细原因：database is locked")))
        << messages[0].text.toStdString();
    ASSERT_EQ(file_rows().size(), 4u);
    EXPECT_EQ(file_rows()[3].mid(1), (Row{"新问", "新答"}));
}

TEST(QuestionKey, SingleDigitPartsGiveThirteenDigits) {
    // Every part from month to second is one digit here, giving 13 digits, the shortest key.
    EXPECT_EQ(make_question_key(fixed_source(kMarchFifth, {4321})), Text("2024358794321"));
    const QDateTime late(QDate(2024, 12, 31), QTime(23, 59, 58));
    // The same parts all have two digits, giving 18 digits: 2024 12 31 23 59 58 9999, the longest
    // key.
    EXPECT_EQ(make_question_key(fixed_source(late, {9999})), Text("202412312359589999"));
}

TEST(QuestionKey, EachPartReadsTheClockAgain) {
    // The clock moves on between readings: each part comes from its own one.
    auto readings = std::make_shared<std::deque<QDateTime>>(std::deque<QDateTime>{
        QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)),
        QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)),
        QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))});
    // Only the draw 1000 is used from this source, because its clock is replaced below.
    QuestionKeySource s = fixed_source(kMarchFifth, {1000});
    // Each call takes the next reading. Six readings cover the parts year, month, day, hour,
    // minute and second.
    s.now = [readings] {
        QDateTime t = readings->front();
        readings->pop_front();
        return t;
    };
    // The year comes from the last reading of 2024, and the other parts from 2025-01-01 00:00:00:
    // 2024, 1, 1, 0, 0, 0, 1000.
    EXPECT_EQ(make_question_key(s), Text("2024110001000"));
    // Empty proves the clock was read exactly six times, once per part.
    EXPECT_TRUE(readings->empty());
}

TEST(QuestionKey, ATakenKeyDrawsAgain) {
    int calls = 0;
    const QSet<Text> used = {Text("2024358791234"), Text("2024358795678")};
    // 1234 is taken, 5678 is taken, 1234 is taken again and 2468 is free, so it takes four draws
    // and the key ends in 2468.
    const Text key = make_question_key(fixed_source(kMarchFifth, {1234, 5678, 1234, 2468}, &calls),
                                       [&](const Text& k) { return used.contains(k); });
    EXPECT_EQ(key, Text("2024358792468"));
    EXPECT_EQ(calls, 4);
}

TEST_F(QuizEditTest, NewQuestionNeverTakesAKeyInTheFile) {
    start({{"2024358791234", "已有", "旧"}});
    // The first draw, 1234, makes the key already in the file. The second, 7777, is free.
    ctx().services.question_keys = fixed_source(kMarchFifth, {1234, 7777});
    run([&] { press("add"); }, type_and_confirm(QStringLiteral("新"), QStringLiteral("新")));
    const std::vector<Row> rows = file_rows();
    ASSERT_EQ(rows.size(), 2u);
    // The new record gets the second draw. The existing record keeps its key.
    EXPECT_EQ(rows[1][0], "2024358797777");
}

TEST(QuestionKey, SystemSourceGivesThirteenToEighteenDigits) {
    const QuestionKeySource s = system_key_source();
    // 200 draws from the system source must all stay within the four-digit range.
    for (int i = 0; i < 200; ++i) {
        const int r = s.random(1000, 9999);
        ASSERT_GE(r, 1000);
        ASSERT_LE(r, 9999);
    }
    // With the real clock, the key length must fall within the 13 to 18 digits derived above.
    const Text key = make_question_key(s);
    EXPECT_GE(key.size(), 13);
    EXPECT_LE(key.size(), 18);
}

}  // namespace
