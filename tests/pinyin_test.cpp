// Tests for the pinyin table, the reading of one character and the two pinyin keys of a text.
#include "pinyin.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

#include "pinyin_keys.h"

namespace {

struct KeyCase {
    const char* name;
    Text text;
    const char* initials;
    const char* full;
};

class PinyinKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PinyinKeys, GivesBothKeys) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(pinyin_initials(c.text), Text(c.initials));
    EXPECT_EQ(pinyin_full(c.text), Text(c.full));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PinyinKeys,
    ::testing::Values(
        KeyCase{"Empty", Text(), "", ""}, KeyCase{"OneCharacter", gbk("中"), "z", "zhong"},
        KeyCase{"TwoCharacters", gbk("中国"), "zg", "zhongguo"},
        KeyCase{"UmlautAsV", gbk("绿"), "l", "lv"},
        // Unihan lists zhǎng before cháng and xíng before háng.
        KeyCase{"PolyphonicTakesFirstReading", gbk("长行"), "zx", "zhangxing"},
        // One-byte characters shift every later character off the two-byte grid.
        KeyCase{"LatinLetterBefore", gbk("A股票"), "agp", "agupiao"},
        KeyCase{"DigitsAndLetters", gbk("3D打印x2"), "3ddyx2", "3ddayinx2"},
        KeyCase{"FullWidthPunctuation", gbk("你好，世界！再见"), "nhsjzj", "nihaoshijiezaijian"},
        // 㐀 (U+3400) and 𠀀 (U+20000) are four-byte characters in GB18030.
        KeyCase{"FourByteCharacters", gbk("㐀𠀀中"), "qhz", "qiuhezhong"},
        KeyCase{"CompatibilityIdeograph", Text("\xFE\x40"), "w", "wu"},  // U+FA0C, same as 兀
        // Bytes that start no character are dropped; what follows still counts.
        KeyCase{"StrayHighBytes", Text("\x80") + gbk("中") + "\xFF" + "1" + "\xD6", "z1",
                "zhong1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinyinOf, GivesTheReadingOfOnePiece) {
    struct Case {
        Text piece;
        int reading;
        const char* expected;
    } cases[] = {
        {gbk("中"), 1, "zhong"},
        {gbk("女"), 1, "nv"},
        {gbk("中"), 2, ""},  // only the first reading is kept
        {gbk("中"), 0, ""},
        {gbk("，"), 1, ""},
        {gbk("★"), 1, ""},
        {Text("A"), 1, "A"},
        {Text("7"), 1, "7"},
        {gbk("𠀀"), 1, "he"},
        {gbk("㐀"), 1, "qiu"},
        {Text(), 1, ""},
        {Text("\x81"), 1, ""},
        {Text("ab"), 1, ""},
        {gbk("中国"), 1, ""},               // two characters, not one
        {Text("\xD6\x30\xD0\x31"), 1, ""},  // a code point in plane 14, no Han character
        {Text("\x84\x31\xA5\x30"), 1, ""},  // just past GB18030's mapped BMP range
        {Text("\xFE\x39\xFE\x39"), 1, ""},  // beyond U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(pinyin_of(c.piece, c.reading), Text(c.expected))
            << c.piece.toHex().constData() << " reading " << c.reading;
}

TEST(PinyinTable, HoldsEveryHanCharacterUnihanReads) {
    // As many as the table file has lines after its header: 42,343 from Unicode 15.0.
    EXPECT_EQ(pinyin_table_entries(), 42343);
}

bool is_ideograph(char32_t cp) {
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x323AF);
}

TEST(PinyinTable, CoversTheChineseCharactersOfGbk) {
    int ideographs = 0;
    int in_main_block = 0;
    QStringList missing;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const Text piece(code, 2);
            const QString s = to_qstring(piece);
            const auto ucs4 = s.toUcs4();
            if (ucs4.size() != 1) continue;
            const Text reading = pinyin_of(piece, 1);
            for (char ch : reading) ASSERT_TRUE(ch >= 'a' && ch <= 'z') << reading.constData();
            if (!is_ideograph(ucs4[0])) {
                EXPECT_TRUE(reading.isEmpty()) << piece.toHex().constData();
                continue;
            }
            ++ideographs;
            if (ucs4[0] >= 0x4E00 && ucs4[0] <= 0x9FA5) ++in_main_block;
            if (reading.isEmpty()) missing << s;
        }
    }
    EXPECT_EQ(in_main_block, 20902);
    EXPECT_GE(ideographs, 20923);
    // Unihan gives these no Mandarin reading: unit characters such as 兙 (decagram), the
    // Japanese-made ideographs of the compatibility block (﨎 﨏 﨑 ...), and nine components
    // (𠂉 龴 ... 龻) that iconv gives the 0xFE5x codes, which Python's gbk codec leaves out.
    EXPECT_EQ(missing.size(), 22 + 9) << missing.join(' ').toStdString();
}

// The keys as their definition reads: each character's first reading, letters folded.
void keys_from_pinyin_of(const Text& t, Text& initials, Text& full) {
    for (qsizetype i = 0; i < t.size();) {
        const int len = char_length_at(t.constData() + i, t.size() - i);
        const Text reading = fold_latin(pinyin_of(t.mid(i, len), 1));
        if (!reading.isEmpty()) initials += reading[0];
        full += reading;
        i += len;
    }
}

TEST(PinyinKeysAppend, AgreesWithTheKeyFunctionsAndKeepsWhatWasThere) {
    const Text samples[] = {
        gbk("下列哪个不是三国时期的人物？"),
        gbk("《红楼梦》的作者是谁"),
        gbk("Qelvar第3章：绿色长城"),
        gbk("ＡＢＣ全角字母"),
        gbk("𠀀㐀〇々"),
        Text("\x81\x30\x81"),
        Text("plain ascii, 123!"),
    };
    for (const Text& t : samples) {
        Text initials("I:"), full("F:");
        append_pinyin_keys(t.constData(), t.size(), initials, full);
        EXPECT_EQ(initials, "I:" + pinyin_initials(t)) << text_to_utf8(t);
        EXPECT_EQ(full, "F:" + pinyin_full(t)) << text_to_utf8(t);
        Text want_initials, want_full;
        keys_from_pinyin_of(t, want_initials, want_full);
        EXPECT_EQ(pinyin_initials(t), want_initials) << text_to_utf8(t);
        EXPECT_EQ(pinyin_full(t), want_full) << text_to_utf8(t);
    }
}

}  // namespace
