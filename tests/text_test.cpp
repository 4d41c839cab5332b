// Byte-position text operations over GBK.
#include "text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct FindCase {
    const char* text;
    const char* wanted;
    int start;
    bool ignore_case;
    int expected;
};

TEST(Text, FindText) {
    // 中 is D6 D0, 经 is BE AD; 中经 holds the bytes D0 BE in its middle, which is no character.
    const Text middle_bytes("\xD0\xBE", 2);
    EXPECT_EQ(find_text(gbk("中经"), middle_bytes), -1);
    // 丁 is B6 A1 and the trail byte of 丁 followed by 'A' is no match for "\xA1A".
    EXPECT_EQ(find_text(gbk("丁A"), Text("\xA1"
                                         "A")),
              -1);

    const FindCase cases[] = {
        {"abc", "b", 1, false, 2},
        {"abc", "B", 1, false, -1},
        {"abc", "B", 1, true, 2},
        {"ABC", "bc", 1, true, 2},
        {"中国abc", "国", 1, false, 3},
        {"中国abc", "ABC", 1, true, 5},
        {"abc", "", 1, false, 1},
        {"", "", 1, false, 1},
        {"", "a", 1, false, -1},
        {"abcabc", "abc", 2, false, 4},
        {"abc", "c", 9, false, -1},
        {"中国", "国", 2, false, 3},    // a start inside a character moves to the next one
        {"ｑ中", "ｑ", 1, true, 1},     // full-width letters are not folded, but match exactly
        {"ＡＢ", "ａｂ", 1, true, -1},  // only Latin letters fold
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_text(gbk(c.text), gbk(c.wanted), c.start, c.ignore_case), c.expected)
            << c.text << " / " << c.wanted;
}

TEST(Text, FoldLeavesTrailBytesAlone) {
    // The GBK character 8F 41 has the byte of 'A' as its second byte; folding must not turn it
    // into another character.
    const Text t(
        "\x8F\x41"
        "A",
        3);
    EXPECT_EQ(fold_latin(t), Text("\x8F\x41"
                                  "a",
                                  3));
    EXPECT_EQ(find_text(t, Text("a"), 1, true), 3);
}

TEST(Text, MiddleLengthNumbers) {
    const Text t = gbk("ab中");
    EXPECT_EQ(text_length(t), 4);
    EXPECT_EQ(middle_text(t, 3, 2), gbk("中"));
    EXPECT_EQ(middle_text(t, 3, 99), gbk("中"));
    EXPECT_EQ(middle_text(t, 0, 2), Text("a"));  // position 0 lies before the text
    EXPECT_EQ(middle_text(t, -5, 3), Text());
    EXPECT_EQ(middle_text(t, 2, 0), Text());
    EXPECT_EQ(middle_text(t, 2, -10), Text());
    EXPECT_EQ(middle_text(t, 9, 2), Text());
    EXPECT_EQ(middle_text(t, 2, INT_MAX), Text("b") + gbk("中"));
    EXPECT_EQ(number_to_text(0), Text("0"));
    EXPECT_EQ(number_to_text(2026), Text("2026"));
    EXPECT_EQ(number_to_text(-7), Text("-7"));

    const std::pair<const char*, int> ints[] = {
        {"", 0},
        {"abc", 0},
        {"-12x", -12},
        {"99999999999999999999", INT_MAX},
        {"13", 13},
        {" +7", 7},
        {"-99999999999", INT_MIN},
        {"0013", 13},
    };
    for (auto [in, out] : ints) EXPECT_EQ(text_to_integer(Text(in)), out) << in;
}

TEST(Text, RoundTripKeepsEveryCharacter) {
    const QString s = QString::fromUtf8("中文 ABC ★ 𠀀 😀 é");
    EXPECT_EQ(to_qstring(to_text(s)), s);
    EXPECT_EQ(gbk("中"), Text("\xD6\xD0"));
    // A four-byte GB18030 character counts as one character.
    const Text four = gbk("𠀀");
    ASSERT_EQ(four.size(), 4);
    EXPECT_EQ(char_length_at(four.constData(), 4), 4);
    EXPECT_EQ(char_length_at(four.constData(), 3), 1);  // cut short: stands alone
}

// Texts read from record files go through a table of two-byte codes; what it gives must be
// byte for byte what the converter gives, and what it does not hold goes to the converter.
TEST(Text, FromUtf8MatchesTheConverter) {
    struct Case {
        const char* utf8;
        QByteArray gb18030;
    } cases[] = {
        {"中国", "\xD6\xD0\xB9\xFA"},
        {"A中b",
         "A\xD6\xD0"
         "b"},
        {"·", "\xA1\xA4"},  // U+00B7, two bytes in UTF-8
        {"€", "\xA2\xE3"},  // a code GBK lacks
        {"é", "\xA8\xA6"},
        {"\xC2\x80", QByteArray("\x81\x30\x81\x30", 4)},  // U+0080 takes four bytes
        {"中\xC2\x80国", QByteArray("\xD6\xD0\x81\x30\x81\x30\xB9\xFA", 8)},
        {"𠀀", QByteArray("\x95\x32\x82\x36", 4)},  // beyond U+FFFF
        {"中\x80", "\xD6\xD0?"},                    // a stray byte is marked, not dropped
        {"\xE4\xB8", "??"},                         // a character cut short
    };
    // The same into one text reused from case to case (longer, shorter, other paths), as a
    // record file is read.
    Text reused = gbk("一段比任何一个例子都长的文字");
    for (const Case& c : cases) {
        EXPECT_EQ(text_from_utf8(c.utf8), c.gb18030) << c.utf8;
        EXPECT_EQ(text_from_utf8(c.utf8), c.gb18030) << c.utf8 << " (second time)";
        text_from_utf8_into(c.utf8, reused);
        EXPECT_EQ(reused, c.gb18030) << c.utf8 << " (into a reused text)";
    }
    text_from_utf8_into("", reused);
    EXPECT_TRUE(reused.isEmpty());
}

// Half of a character beyond U+FFFF, as an input method or a paste may deliver it, is no text:
// it must not become another character on the way to GB18030.
TEST(Text, LoneSurrogateIsNoText) {
    const QString pair = QString::fromUtf8("𠀀");
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(to_text_whole(QStringLiteral("中") + pair), gbk("中𠀀"));
    EXPECT_FALSE(to_text_whole(QStringLiteral("中") + pair[0]));
    EXPECT_FALSE(to_text_whole(QString(pair[1]) + QStringLiteral("a")));
    EXPECT_FALSE(to_text_whole(QString(pair[1]) + pair[0]));  // the halves in the wrong order
    EXPECT_EQ(to_text_whole(QString()), Text());
}

}  // namespace
