// The "答题器" page through its real widgets: the list after start-up and the search as the
// player types.
#include "quiz_page.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <random>

#include "fixtures.h"
#include "main_window.h"
#include "quiz_list.h"
#include "quiz_search.h"
#include "report_list.h"
#include "test_window.h"
#include "ui.h"

namespace {

class QuizPageTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    void start(const std::vector<QuizRow>& rows) {
        write_quiz_file(dir.path(), rows);
        window = std::make_unique<TestWindow>(dir.path());
        window->show();
    }
    // The window on the quiz file already in dir, its keys made in the background.
    AppContext& start_with_keys_in_background() {
        window = std::make_unique<TestWindow>(dir.path(), false);
        AppContext& ctx = window->context();
        set_keys_made_at_once(ctx, 0);
        init_main_window(ctx);
        window->show();
        box()->setFocus();
        return ctx;
    }
    ReportList* list() const { return find_control<ReportList>(window.get(), "超级列表框1"); }
    QLineEdit* box() const { return find_control<QLineEdit>(window.get(), "查询编辑框"); }

    // Column-0 texts of the list, in order.
    QStringList items() const {
        QStringList out;
        for (int i = 0; i < list()->number_of_items(); ++i)
            out << to_qstring(list()->cell_text(i, 0));
        return out;
    }
    QStringList search(const QString& s) {
        box()->clear();
        type_text(box(), s);
        return items();
    }
};

const std::vector<QuizRow> kSix = {
    {"201011111111", "中国的首都是哪里", "北京"},      {"201011111112", "水的化学式是什么", "H2O"},
    {"201011111113", "一年有几个季节", "四个"},        {"201011111114", "长城位于哪个国家", "中国"},
    {"201011111115", "DNA的中文名称", "脱氧核糖核酸"}, {"201011111116", "太阳从哪边升起", "东边 "},
};

TEST_F(QuizPageTest, StartupListsEveryQuestionLastSelected) {
    start({{"11", "问一", "答一"}, {"12", "问二", "答二"}, {"13", "问三", "答三"}});
    ReportList* l = list();
    EXPECT_EQ(items(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(l->cell_text(1, 1), gbk("问二"));
    EXPECT_EQ(l->cell_text(1, 2), gbk("答二"));
    EXPECT_EQ(l->cell_text(1, 3), gbk("12"));
    EXPECT_EQ(l->current_selection(), 2);
    EXPECT_EQ(window->focusWidget(), l);

    // A second refill leaves exactly the four columns with their widths.
    fill_quiz_list(window->context());
    ASSERT_EQ(l->column_count(), 4);
    const int widths[] = {50, 360, 180, 0};
    const char* titles[] = {"编号", "问题", "答案", "UID"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(l->column_width(c), widths[c]);
        EXPECT_EQ(l->column_title(c), gbk(titles[c]));
    }
    EXPECT_TRUE(l->isColumnHidden(3));
    EXPECT_EQ(l->columnWidth(1), 360);
    EXPECT_EQ(l->number_of_items(), 3);
}

TEST_F(QuizPageTest, EmptyBook) {
    start({});
    EXPECT_EQ(list()->column_count(), 4);
    EXPECT_EQ(list()->number_of_items(), 0);
    EXPECT_EQ(list()->current_selection(), -1);
    EXPECT_EQ(window->focusWidget(), list());
    EXPECT_TRUE(search("中").isEmpty());
}

TEST_F(QuizPageTest, TypingNarrowsTheListAtEachKeystroke) {
    start(kSix);
    box()->setFocus();
    std::vector<int> counts;
    QObject::connect(box(), &QLineEdit::textChanged,
                     [&] { counts.push_back(list()->number_of_items()); });
    type_text(box(), QStringLiteral("中国的"));
    // 中 is in records 1, 4 and 5; 中国 in 1 and 4; 中国的 only in record 1.
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(items(), QStringList({"1"}));
    EXPECT_EQ(list()->current_selection(), -1);
    EXPECT_EQ(window->focusWidget(), box()) << "the search leaves the focus where it was";

    // Backspace widens it again; clearing the box brings the whole book back.
    QTest::keyClick(box(), Qt::Key_Backspace);
    EXPECT_EQ(items(), QStringList({"1", "4"}));
    box()->clear();
    EXPECT_EQ(items().size(), 6);
}

TEST_F(QuizPageTest, SearchTable) {
    start(kSix);
    struct Case {
        const char* typed;
        QStringList expected;
    };
    const Case cases[] = {
        {"h2o", {"2"}},  // capitals in the book, small letters typed
        {"dna", {"5"}},     {"DnA", {"5"}},
        {"zgdsd", {"1"}},                              // initials of a run of question characters
        {"ZGDSD", {"1"}},   {"tuoyanghetang", {"5"}},  // only the full key of the answer holds it
        {"beijing", {"1"}}, {"shuide", {"2"}},         // full key of the question
        {"ge", {"3", "4"}},  // 个 in 四个 and 哪个 (full keys), 国 (guo) is not ge
        {"东边 ", {"6"}},    // a trailing space must itself be found
        {"四个 ", {}},      {"xyzzy", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

// Case is ignored in the question and answer texts themselves, not only in the keys (which
// hold no Chinese characters, so a search text with one reaches only the text tests).
TEST_F(QuizPageTest, CaseIgnoredInTheTextsThemselves) {
    start({{"1", "学习python", "x"}, {"2", "y", "ABC中国"}, {"3", "z", "无"}});
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"习PYTHON", {"1"}}, {"习Python", {"1"}}, {"c中", {"2"}}, {"C中", {"2"}}, {"bC中国", {"2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

TEST_F(QuizPageTest, HitsKeepTheirRunningNumbersAndNothingIsSelected) {
    start(kSix);
    // Records 2 and 5 hold Latin letters in their question or answer.
    EXPECT_EQ(search("2o"), QStringList({"2"}));
    EXPECT_EQ(search("de"), QStringList({"1", "2", "5"}));  // 的 in three questions
    QStringList hits = search("n");
    EXPECT_EQ(list()->current_selection(), -1);
    box()->clear();
    type_text(box(), "H");
    type_text(box(), "2");
    EXPECT_EQ(items(), QStringList({"2"}));
    // The button runs the same search again.
    find_control<QPushButton>(window.get(), "查询按钮")->click();
    EXPECT_EQ(items(), QStringList({"2"}));
}

TEST_F(QuizPageTest, RecordsTwoAndFiveOfSix) {
    start({{"1", "甲", "乙"},
           {"2", "目标一", "x"},
           {"3", "丙", "丁"},
           {"4", "戊", "己"},
           {"5", "y", "目标二"},
           {"6", "庚", "辛"}});
    EXPECT_EQ(search("目标"), QStringList({"2", "5"}));
    EXPECT_EQ(list()->current_selection(), -1);
    EXPECT_EQ(list()->cell_text(1, 3), Text("5"));
}

// A question of megabytes is shown by its beginning: the cell's text for drawing stays short,
// while the list still holds the whole text for 增改窗口.
TEST_F(QuizPageTest, LongQuestionIsShownByItsBeginning) {
    QString long_text;
    while (long_text.size() < 600000) long_text += QStringLiteral("中国的首都是北京ABC\n");
    const std::string utf8 = long_text.toStdString();
    start({{"1", utf8.c_str(), "答"}, {"2", "短", "答"}});
    const QModelIndex cell = list()->model()->index(0, 1);
    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
        const QString shown = list()->model()->data(cell, role).toString();
        EXPECT_LE(shown.size(), 4097) << role;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("中国的首都是北京ABC\n"))) << role;
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << role;
    }
    EXPECT_EQ(list()->cell_text(0, 1), to_text(long_text));
    EXPECT_EQ(list()->model()->data(list()->model()->index(1, 1)).toString(), QStringLiteral("短"));
}

// Every query finds through the kept keys, and through the direct reading that answers while
// they are being made, exactly the records the straight walk finds.
void expect_fast_search_equals_straight_walk(RecordStore& store, QuizSearchCache& cache,
                                             const std::vector<std::string>& queries) {
    for (const std::string& q : queries) {
        const Text s = gbk(q.c_str());
        const std::vector<int> straight = search_records_straight(store, s);
        EXPECT_EQ(*cache.search(store, s), straight) << q;
        EXPECT_EQ(search_table_directly(store.current_table(), s), straight) << q;
    }
}

// The kept keys must give exactly the straight walk's hits, whatever is typed, also after
// the records change.
TEST(QuizSearch, CachedSearchEqualsStraightWalk) {
    QTemporaryDir dir;
    const char* pieces[] = {"中", "国", "A",    "b",  "1",  " ",
                            "行", "长", "绿",   "，", "水", "DNA",
                            "的", "是", "什么", "x",  "Z",  "\xF0\xA0\x80\x80" /* 𠀀 */};
    std::mt19937 rng(7);
    auto random_text = [&](int max_pieces) {
        std::string s;
        const int n = static_cast<int>(rng() % (max_pieces + 1));
        for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
        return s;
    };
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({std::to_string(i), random_text(8), random_text(3)});
    {
        RecordStore s;
        const Text p = to_text(dir.path()) + gbk("\\qzv.db");
        s.open_file(p, gbk("q"), false, quiz_fields());
        s.make_current(p);
        for (auto& r : rows)
            s.add_record({gbk(r[0].c_str()), gbk(r[1].c_str()), gbk(r[2].c_str())});
    }
    RecordStore store;
    const Text p = to_text(dir.path()) + gbk("\\qzv.db");
    store.open_file(p, gbk("q"), false, quiz_fields());
    store.make_current(p);
    // A field holding a NUL byte of its own, which the kept keys cannot hold.
    store.add_record({Text("nul"), QByteArray("ab\0zhong", 8), gbk("中国")});
    QuizSearchCache cache;
    std::vector<std::string> queries = {"",  "z", "zg", "zgu",  "zhongguo", "ZHONG", "a", "ab",
                                        "1", " ", "lv", "xing", "chang",    "，",    "d", "DNA"};
    for (int i = 0; i < 300; ++i) queries.push_back(random_text(3));
    const SearchKeys* made = nullptr;
    for (int round = 0; round < 3; ++round) {
        expect_fast_search_equals_straight_walk(store, cache, queries);
        // The keys made first follow every later change of a few records.
        if (round == 0) made = cache.keys().get();
        EXPECT_EQ(cache.keys().get(), made) << round;
        // Change the records: the keys must follow.
        store.go_first();
        store.modify_record({Text("0"), gbk("绿色中国"), Text("AB")});
        store.add_record({Text("x"), gbk("长城"), gbk("行")});
        for (int k = 0; k < 50; ++k) store.skip_next();
        store.delete_record();
        store.purge_deleted();
    }
}

// Single letters that most records hold, and short runs of letters, on a book big enough that
// the index is chosen from a sample and holds both kinds of pair postings: the kept keys give
// the straight walk's hits, also after the records change.
TEST(QuizSearch, SingleLettersOnABookWhereMostRecordsMatch) {
    QTemporaryDir dir;
    // Characters whose readings share letters (zhong, shang, sheng, ...), a few rare ones, Latin
    // and digits: most questions hold a, n, g, h, and few hold q or x.
    const char* common[] = {"中", "上", "生", "长", "张", "唱", "常", "将", "想", "方"};
    const char* rare[] = {"去", "小", "绿", "女", "A", "Qx", "7", " ", "，", "\xF0\xA0\x80\x80"};
    std::mt19937 rng(11);
    auto text = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += rng() % 8 ? common[rng() % std::size(common)] : rare[rng() % std::size(rare)];
        return s;
    };
    RecordStore store;
    const Text p = to_text(dir.path()) + gbk("\\qzv.db");
    store.open_file(p, gbk("q"), false, quiz_fields());
    store.make_current(p);
    for (int i = 0; i < 4500; ++i) {
        const std::string q = text(1 + static_cast<int>(rng() % 6)),
                          a = text(static_cast<int>(rng() % 3));
        store.add_record({gbk(std::to_string(i).c_str()), gbk(q.c_str()), gbk(a.c_str())});
    }
    std::vector<std::string> queries;
    for (char c = 'a'; c <= 'z'; ++c) queries.push_back(std::string(1, c));
    for (const char* q :
         {"A",     "7",  " ",  "zh", "an", "ng", "qx", "xq",   "zhong", "ngsh", "gz",
          "angch", "zs", "lv", "nv", "q7", "a ", "中", "中上", "，",    "x中",  "\xF0\xA0\x80\x80"})
        queries.push_back(q);
    QuizSearchCache cache;
    for (int round = 0; round < 2; ++round) {
        expect_fast_search_equals_straight_walk(store, cache, queries);
        EXPECT_GT(cache.search(store, Text("g"))->size(), 4000u) << "most records hold g";
        store.go_first();
        store.modify_record({Text("0"), gbk("小女"), Text("q")});
        store.add_record({Text("x"), gbk("去去去"), Text("QX7")});
        for (int k = 0; k < 100; ++k) store.skip_next();
        store.delete_record();
        store.purge_deleted();
    }
}

// The keys follow a change of a few records, whoever made it, and are made anew when too many
// records or the fields changed: either way the hits are the straight walk's.
TEST(QuizSearch, KeysFollowAFewChangesAndAreMadeAnewAfterMore) {
    struct Case {
        const char* what;
        const char* sql;  // run by another program on the file
        bool followed;
    };
    const Case cases[] = {
        {"a question added", "INSERT INTO records VALUES('x', '新的中国问题', 'DNA')", true},
        {"one corrected, one deleted",
         "UPDATE records SET \"答案\"='新答' WHERE rowid=10; DELETE FROM records WHERE rowid=20",
         true},
        {"most corrected", "UPDATE records SET \"问题\"=\"问题\" || '中' WHERE rowid>100", false},
        {"the book emptied and a question written",
         "DELETE FROM records; INSERT INTO records VALUES('y', '新问', 'DNA')", false},
        {"a field renamed", "ALTER TABLE records RENAME COLUMN \"答案\" TO \"回答\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Text path = to_text(dir.path()) + gbk("\\qzv.db");
        RecordStore store;
        store.open_file(path, gbk("q"), false, quiz_fields());
        store.make_current(path);
        std::vector<std::vector<Text>> rows;
        for (int i = 0; i < 5000; ++i)
            rows.push_back({number_to_text(i), gbk(i % 3 ? "中国的首都" : "长城在哪里"),
                            Text(i % 7 ? "abc" : "DNA")});
        ASSERT_TRUE(store.add_records(rows).ok);
        QuizSearchCache cache;
        cache.prepare(store);
        const SearchKeys* made = cache.keys().get();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() + "/qzv.db").toUtf8().constData(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        expect_fast_search_equals_straight_walk(store, cache,
                                                {"", "zg", "zhongguo", "changcheng", "dna", "中国",
                                                 "长城", "新", "a", "中", "城", "的首"});
        EXPECT_EQ(cache.keys().get() == made, c.followed);
    }
}

// A big book has its keys made on another thread: until they are there the search reads the
// records directly, and the list is right at every keystroke either way.
TEST_F(QuizPageTest, KeystrokesBeforeAndAfterTheKeysAreMade) {
    std::vector<QuizRow> rows = kSix;
    rows.push_back({"7", "中文的DNA", "中"});
    write_quiz_file(dir.path(), rows);
    AppContext& ctx = start_with_keys_in_background();
    QStringList before_keys;
    QObject::connect(box(), &QLineEdit::textChanged, [&] {
        if (!quiz_keys_ready(ctx)) before_keys << items().join(',');
    });
    type_text(box(), QStringLiteral("dna"));
    EXPECT_EQ(items(), QStringList({"5", "7"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiz_keys_ready(ctx); }, 10000));
    box()->clear();
    type_text(box(), QStringLiteral("中"));
    EXPECT_EQ(items(), QStringList({"1", "4", "5", "7"}));
    type_text(box(), QStringLiteral("文"));
    EXPECT_EQ(items(), QStringList({"5", "7"}));  // DNA的中文名称 and 中文的DNA
    box()->clear();
    type_text(box(), QStringLiteral("wendedna"));
    EXPECT_EQ(items(), QStringList({"7"}));
    EXPECT_FALSE(before_keys.isEmpty()) << "the first keystrokes came before the keys";
}

// The keys of a big book begin once the list has been painted. A window never shown paints
// no list: its first keystroke, answered by reading the records, begins them.
TEST_F(QuizPageTest, KeysOfAWindowNeverShownBeginAtTheFirstKeystroke) {
    std::vector<QuizRow> rows = kSix;
    rows.push_back({"7", "中文的DNA", "中"});
    write_quiz_file(dir.path(), rows);
    window = std::make_unique<TestWindow>(dir.path(), false);
    AppContext& ctx = window->context();
    set_keys_made_at_once(ctx, 0);  // the keys of this book are made in the background
    init_main_window(ctx);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->isVisible());
    type_text(box(), QStringLiteral("中"));
    EXPECT_EQ(items(), QStringList({"1", "4", "5", "7"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiz_keys_ready(ctx); }, 10000));
    type_text(box(), QStringLiteral("文"));
    EXPECT_EQ(items(), QStringList({"5", "7"}));
}

// A backspace that empties the box lists every question again, numbered from 1, whether the
// keys are made yet or not.
TEST_F(QuizPageTest, BackspaceToAnEmptyBoxListsTheWholeBook) {
    std::vector<std::vector<Text>> rows;
    for (const QuizRow& q : kSix) rows.push_back(gbk_texts({q.id, q.question, q.answer}));
    rows.push_back({Text("7"), Text("NUL\0x", 5), gbk("中")});  // a record the keys skip
    write_record_file(dir.path(), gbk("\\qzv.db"), gbk_texts({"编号", "问题", "答案"}), rows);
    AppContext& ctx = start_with_keys_in_background();
    const QStringList all = {"1", "2", "3", "4", "5", "6", "7"};
    for (const bool keys_made : {false, true}) {
        SCOPED_TRACE(keys_made ? "keys made" : "before the keys");
        if (keys_made) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return quiz_keys_ready(ctx); }, 10000));
        }
        type_text(box(), QStringLiteral("中"));
        EXPECT_EQ(items(), QStringList({"1", "4", "5", "7"}));
        QTest::keyClick(box(), Qt::Key_Backspace);
        ASSERT_EQ(quiz_keys_ready(ctx), keys_made);
        EXPECT_EQ(items(), all);
        EXPECT_EQ(list()->cell_text(6, 1), Text("NUL\0x", 5));
    }
}

// An input method or a paste may put half of a character beyond U+FFFF in the box before the
// other half: that half matches nothing, and never stands for "?".
TEST_F(QuizPageTest, HalfOfACharacterListsNothing) {
    start({{"1", "问号?", "a"}, {"2", "𠀀字", "b"}, {"3", "其他", "c"}});
    std::vector<int> counts;
    QObject::connect(box(), &QLineEdit::textChanged,
                     [&] { counts.push_back(list()->number_of_items()); });
    const QString character = QString::fromUtf8("𠀀");
    for (QChar half : character) {  // committed by the input method one half at a time
        QInputMethodEvent commit;
        commit.setCommitString(QString(half));
        QApplication::sendEvent(box(), &commit);
    }
    ASSERT_EQ(box()->text(), character);
    EXPECT_EQ(counts, (std::vector<int>{0, 1}));
    EXPECT_EQ(items(), QStringList({"2"}));
}

// 泄 is the second byte of 中 and the first of 国: found in every 中国 of a question, but
// never where a character starts. Only a real 泄 makes a hit, however many false ones precede it.
TEST(QuizSearch, MatchesInsideCharactersOfALongQuestion) {
    QTemporaryDir dir;
    QString many;
    for (int i = 0; i < 5000; ++i) many += QStringLiteral("中国");
    const std::string with = (many + QStringLiteral("泄")).toStdString();
    const std::string without = many.toStdString();
    write_quiz_file(dir.path(), {{"1", with.c_str(), "答"},
                                 {"2", without.c_str(), "答"},
                                 {"3", "x泄", "答"},
                                 {"4", "答", (many + "中泄").toStdString().c_str()}});
    RecordStore store;
    const Text p = to_text(dir.path()) + gbk("\\qzv.db");
    store.open_file(p, gbk("q"), false);
    store.make_current(p);
    QuizSearchCache cache;
    EXPECT_EQ(*cache.search(store, gbk("泄")), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(search_table_directly(store.current_table(), gbk("泄")), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(search_records_straight(store, gbk("泄")), (std::vector<int>{0, 2, 3}));
}

}  // namespace
