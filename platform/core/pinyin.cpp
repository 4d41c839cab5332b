// Reading lookup over the compiled-in pinyin table: a direct table for two-byte GBK codes,
// which is nearly every character a question holds, and a sorted list for the rest.
#include "pinyin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// platform/core/pinyin_table.txt as CMake writes it into the build (pinyin_table_data.cpp).
extern const char kPinyinTableText[];
extern const std::size_t kPinyinTableSize;

namespace {

constexpr int kLeadCount = 0xFE - 0x81 + 1;

struct Spelling {
    char text[8];  // zero-terminated; the longest reading ("zhuang") has six letters
    std::uint8_t length;
};

struct PinyinData {
    // Distinct readings; index 0 is the empty one, meaning "no reading".
    std::vector<Spelling> spellings;
    // Code point -> index into spellings, sorted by code point.
    std::vector<std::pair<char32_t, std::uint16_t>> by_code_point;
    // (lead - 0x81) * 256 + trail -> index into spellings, for every two-byte code.
    std::vector<std::uint16_t> by_gbk;

    std::uint16_t find(char32_t cp) const {
        auto it = std::lower_bound(by_code_point.begin(), by_code_point.end(), cp,
                                   [](const auto& e, char32_t c) { return e.first < c; });
        return it != by_code_point.end() && it->first == cp ? it->second : 0;
    }
};

// Decodes one UTF-8 sequence at p (the table is written by our generator, so well formed).
char32_t decode_utf8(const unsigned char*& p) {
    unsigned char b = *p++;
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t cp = b & (0x3F >> extra);
    while (extra-- > 0) cp = cp << 6 | (*p++ & 0x3F);
    return cp;
}

PinyinData load() {
    PinyinData d;
    d.spellings.push_back(Spelling{{}, 0});
    std::unordered_map<std::string_view, std::uint16_t> known;  // reading -> index

    const auto* p = reinterpret_cast<const unsigned char*>(kPinyinTableText);
    const auto* end = p + kPinyinTableSize;
    while (p < end) {
        const auto* line_end = static_cast<const unsigned char*>(std::memchr(p, '\n', end - p));
        if (!line_end) line_end = end;
        if (*p != '#' && p != line_end) {
            char32_t cp = decode_utf8(p);
            while (p < line_end && *p == ' ') ++p;
            std::string_view reading(reinterpret_cast<const char*>(p), line_end - p);
            if (!reading.empty() && reading.size() < sizeof(Spelling::text)) {
                auto it = known.find(reading);
                std::uint16_t index;
                if (it != known.end()) {
                    index = it->second;
                } else {
                    Spelling s{};
                    std::memcpy(s.text, reading.data(), reading.size());
                    s.length = static_cast<std::uint8_t>(reading.size());
                    index = static_cast<std::uint16_t>(d.spellings.size());
                    d.spellings.push_back(s);
                    known.emplace(reading, index);
                }
                d.by_code_point.emplace_back(cp, index);
            }
        }
        p = line_end + 1;
    }
    std::sort(d.by_code_point.begin(), d.by_code_point.end());

    // Which character each two-byte code is comes from the same converter the rest of the
    // program uses for its texts, so the table agrees with what the user sees.
    d.by_gbk.assign(kLeadCount * 256, 0);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (char32_t cp = code_point_of(code, 2))
                d.by_gbk[(lead - 0x81) * 256 + trail] = d.find(cp);
        }
    }
    return d;
}

const PinyinData& data() {
    static const PinyinData d = load();
    return d;
}

// Each byte below 0x80 as a zero-terminated one-byte string.
constexpr auto kAscii = [] {
    std::array<std::array<char, 2>, 128> a{};
    for (int i = 0; i < 128; ++i) a[i][0] = static_cast<char>(i);
    return a;
}();

bool in(unsigned char b, int lo, int hi) {
    return b >= lo && b <= hi;
}

char32_t four_byte_code_point(const unsigned char* b) {
    // Beyond the BMP GB18030 counts code points linearly from 0x90308130.
    if (b[0] >= 0x90) {
        char32_t linear =
            ((b[0] - 0x90) * 10 + (b[1] - 0x30)) * 1260 + (b[2] - 0x81) * 10 + (b[3] - 0x30);
        return 0x10000 + linear;
    }
    // The BMP part follows a table of ranges; leave it to iconv.
    return code_point_of(reinterpret_cast<const char*>(b), 4);
}

}  // namespace

std::uint16_t pinyin_reading_number(const char* p, int len) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    if (len == 2) {
        if (!in(b[0], 0x81, 0xFE)) return 0;
        return data().by_gbk[(b[0] - 0x81) * 256 + b[1]];
    }
    if (len == 4) {
        if (!in(b[0], 0x81, 0xFE) || !in(b[1], 0x30, 0x39) || !in(b[2], 0x81, 0xFE) ||
            !in(b[3], 0x30, 0x39))
            return 0;
        char32_t cp = four_byte_code_point(b);
        if (cp == 0 || cp > 0x10FFFF) return 0;
        return data().find(cp);
    }
    return 0;
}

std::string_view pinyin_reading_spelling(std::uint16_t number) {
    const PinyinData& d = data();
    if (number >= d.spellings.size()) return {};
    const Spelling& s = d.spellings[number];
    return {s.text, s.length};
}

std::uint16_t pinyin_reading_count() {
    return static_cast<std::uint16_t>(data().spellings.size());
}

const std::uint16_t* pinyin_two_byte_readings() {
    return data().by_gbk.data();
}

std::string_view pinyin_spelling(const char* p, int len) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    if (len == 1) {
        if (b[0] < 0x80) return {kAscii[b[0]].data(), 1};
        return {};
    }
    return pinyin_reading_spelling(pinyin_reading_number(p, len));
}

Text pinyin_of(const Text& piece, int reading) {
    if (reading != 1) return {};
    std::string_view s = pinyin_spelling(piece.constData(), static_cast<int>(piece.size()));
    // The spelling lives for the whole run, so the Text can share it instead of copying.
    return Text::fromRawData(s.data(), static_cast<qsizetype>(s.size()));
}

qsizetype pinyin_table_entries() {
    return static_cast<qsizetype>(data().by_code_point.size());
}
