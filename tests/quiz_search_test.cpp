// The question search on long pasted texts: the kept keys (typed afresh and as a paste after an
// earlier search) and the direct reading give exactly the straight walk's hits.
#include "quiz_search.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <random>

#include "pinyin_keys.h"
#include "question_book.h"

namespace {

// The n UTF-16 units of s from `from` on, one more when the last would be half a character.
QString cut(const QString& s, qsizetype from, qsizetype n) {
    if (s[from + n - 1].isHighSurrogate()) ++n;
    return s.mid(from, n);
}

// A text of `count` pieces drawn from `pieces`, the same for the same seed.
QString random_text(const std::vector<QString>& pieces, int count, unsigned seed) {
    std::mt19937 rng(seed);
    QString out;
    for (int i = 0; i < count; ++i) out += pieces[rng() % pieces.size()];
    return out;
}

class LongSearchText : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    RecordStore store;

    void SetUp() override {
        const Text path = to_text(dir.path()) + gbk("\\qzv.db");
        store.open_file(path, gbk("q"), false, quiz_fields());
        store.make_current(path);
    }
    void add(const Text& question, const Text& answer) {
        store.add_record({number_to_text(store.record_count()), question, answer});
    }
};

TEST_F(LongSearchText, FindsWhatTheStraightWalkFinds) {
    // Chinese of two and four bytes, Latin of both cases, digits, spaces and punctuation.
    const std::vector<QString> mixed = {
        "中", "国", "的", "首", "都", "A",   "b",  "Z",  "1",  "7",  " ",  "，", "长",
        "行", "绿", "庄", "。", "x",  "DNA", "学", "生", "𠀀", "㐀", "是", "在",
    };
    std::vector<QString> chinese;
    for (QChar c : QStringLiteral("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就"
                                  "分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得"))
        chinese.push_back(QString(c));

    const QString long_mixed = random_text(mixed, 3000, 1);
    const Text long_chinese = to_text(random_text(chinese, 400, 2));
    const Text full = pinyin_full(long_chinese), initials = pinyin_initials(long_chinese);
    ASSERT_GT(full.size(), 1200);
    const Text zhong_guo = to_text(QStringLiteral("中国").repeated(2000));
    const Text four_bytes = to_text(QStringLiteral("𠀀").repeated(200));  // 𠀀 reads he

    add(to_text(long_mixed), gbk("答"));                           // 0
    add(gbk("几个一"), Text(10000, '1'));                          // 1
    add(to_text(QStringLiteral("庄").repeated(100)), gbk("庄"));  // 2: zhuang
    add(Text(300, 'a') + "bc", "def" + Text(300, 'g'));            // 3
    add(zhong_guo, gbk("答"));                                     // 4
    add(zhong_guo.mid(1, 4000), gbk("答"));           // 5: 泄 and the character of FA D6, in turn
    add(Text("x\0", 2) + Text(300, 'y'), gbk("答"));  // 6
    add(gbk("问"), long_chinese);                     // 7
    add(four_bytes, gbk("答"));                       // 8
    for (int i = 0; i < 200; ++i)
        add(to_text(random_text(mixed, 8, 100 + i)), to_text(random_text(mixed, 3, 900 + i)));

    const struct Case {
        const char* name;
        Text s;
        std::vector<int> hits;
    } cases[] = {
        {"a long question pasted whole", to_text(long_mixed), {0}},
        {"the same, one character longer", to_text(long_mixed + "中"), {}},
        {"its Latin letters in capitals", to_text(long_mixed.toUpper()), {0}},
        {"its middle, from a character beyond U+FFFF",
         to_text(cut(long_mixed, long_mixed.indexOf(QStringLiteral("𠀀"), 500), 1500)),
         {0}},
        {"ten thousand digits", Text(10000, '1'), {1}},
        {"ten thousand and one digits", Text(10001, '1'), {}},
        // Six letters from two bytes, the most a character spells: the full key fills the
        // most that a text of its length can hold.
        {"a full key as long as a text can spell", Text("zhuang").repeated(100), {2}},
        {"the same in capitals", Text("ZHUANG").repeated(100), {2}},
        {"one letter more than the text can spell", Text("zhuang").repeated(100) + "z", {}},
        {"letters of a question and its answer together", Text(300, 'a') + "bcdef", {}},
        {"letters up to the end of a question", Text(300, 'a') + "bc", {3}},
        {"letters from the start of an answer", "def" + Text(300, 'g'), {3}},
        {"a full key from inside a reading", full.mid(3, 1000), {7}},
        {"a full key as long as the tables take", full.mid(101, 250), {7}},
        {"a full key one letter longer", full.mid(101, 251), {7}},
        {"an initials key", initials.mid(20, 300), {7}},
        {"an initials key with the next full reading",
         initials.mid(0, 300) + pinyin_full(long_chinese.mid(600, 2)),
         {}},
        {"the bytes of characters, found only across characters", zhong_guo.mid(1, 4000), {5}},
        {"four-byte characters, found only across characters", four_bytes.mid(2, 400), {}},
        {"the full key of four-byte characters", Text("he").repeated(200), {8}},
        {"their initials key", Text(200, 'h'), {8}},
        {"a NUL the record holds", Text("\0", 1) + Text(300, 'y'), {6}},
        {"a NUL the record does not hold", Text("\0", 1) + Text(301, 'y'), {}},
        {"the letters after a NUL", Text(300, 'y'), {6}},
        {"a NUL where a question ends and its answer starts",
         zhong_guo.right(400) + Text("\0", 1) + gbk("答"),
         {}},
    };
    QuizSearchCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(search_records_straight(store, c.s), c.hits);
        cache.forget_results();
        EXPECT_EQ(*cache.search(store, c.s), c.hits) << "typed into an empty box";
        cache.forget_results();
        cache.search(store, c.s.left(c.s.size() / 2));
        EXPECT_EQ(*cache.search(store, c.s), c.hits) << "pasted after its first half";
        EXPECT_EQ(search_table_directly(store.current_table(), c.s), c.hits) << "read directly";
    }
}

// On a book big enough to have its frequent characters indexed: characters most records hold
// (是, 的), characters whose bytes also stand across others (泄 is the second byte of 中 and the
// first of 国), characters of four bytes, Latin and digits, and bytes that are no whole
// character. A text of characters, or any slice of a record's bytes, which may start or end
// inside a character, gives the straight walk's hits, typed afresh or after its first half, on
// the keys as made and as they follow a save.
TEST(FrequentCharacters, FindWhatTheStraightWalkFinds) {
    QTemporaryDir dir;
    RecordStore store;
    const Text path = to_text(dir.path()) + gbk("\\qzv.db");
    store.open_file(path, gbk("q"), false, quiz_fields());
    store.make_current(path);
    const std::vector<Text> pieces = {gbk("中国"), gbk("泄"), gbk("一"),   gbk("什么"),
                                      gbk("，"),   gbk("𠀀"), gbk("学生"), Text("a"),
                                      Text("Z"),   Text("7"), Text(" "),   gbk("的")};
    std::mt19937 rng(5);
    auto text = [&](int n) {
        Text t;
        for (int i = 0; i < n; ++i) {
            if (rng() % 2 == 0) t += gbk("是");  // in most records
            t += pieces[rng() % pieces.size()];
        }
        return t;
    };
    std::vector<std::vector<Text>> rows;
    for (int i = 0; i < 4500; ++i)  // a big book: its characters are indexed
        rows.push_back({number_to_text(i), text(1 + static_cast<int>(rng() % 8)),
                        text(static_cast<int>(rng() % 3))});
    // Bytes that are no whole character: a lead byte at the end of a question, one before a
    // digit, and bytes of 是 and 的 after one such byte; and a record holding a NUL, which the
    // index leaves out.
    rows.push_back({Text("x1"), gbk("是的") + Text("\xCA", 1), gbk("的") + Text("\x81\x30", 2)});
    rows.push_back({Text("x2"), Text("\x81") + gbk("是的是"), Text("\xB5") + gbk("的")});
    rows.push_back({Text("x3"), gbk("是") + Text("\0", 1) + gbk("泄"), gbk("的")});
    ASSERT_TRUE(store.add_records(rows).ok);

    std::vector<Text> queries = {gbk("是"),
                                 gbk("的"),
                                 gbk("泄"),
                                 gbk("一"),
                                 gbk("是的"),
                                 gbk("是什么"),
                                 gbk("中国是"),
                                 gbk("是") + Text("\xCA", 1),
                                 Text("\xCA", 1),
                                 Text("\xC7\xCA", 2),
                                 gbk("的") + Text("\x81", 1)};
    // Slices of the records' bytes, from any byte to any byte.
    for (int i = 0; i < 150; ++i) {
        const std::vector<Text>& row = rows[rng() % rows.size()];
        const Text& t = row[1 + rng() % 2];
        if (t.isEmpty()) continue;
        const qsizetype from = static_cast<qsizetype>(rng() % static_cast<size_t>(t.size()));
        queries.push_back(t.mid(from, 1 + static_cast<qsizetype>(rng() % 6)));
    }

    QuizSearchCache cache;
    cache.prepare(store);
    const SearchKeys* made = cache.keys().get();
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "after a save" : "keys as made");
        for (const Text& q : queries) {
            SCOPED_TRACE(text_to_utf8(q));
            const std::vector<int> straight = search_records_straight(store, q);
            cache.forget_results();
            EXPECT_EQ(*cache.search(store, q), straight) << "typed afresh";
            cache.forget_results();
            cache.search(store, q.left(q.size() / 2));
            EXPECT_EQ(*cache.search(store, q), straight) << "after its first half";
            EXPECT_EQ(search_table_directly(store.current_table(), q), straight) << "read directly";
        }
        if (saved) break;
        // A question gains 泄 and loses 是, one is added and one deleted: the keys follow.
        store.go_first();
        store.modify_record({Text("0"), gbk("泄中"), gbk("国")});
        store.add_record({Text("new"), gbk("是泄的"), gbk("一")});
        for (int k = 0; k < 30; ++k) store.skip_next();
        store.delete_record();
        store.purge_deleted();
    }
    EXPECT_EQ(cache.keys().get(), made) << "followed the save";
}

}  // namespace
