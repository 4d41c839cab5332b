// Text operations over GB18030 bytes and the conversions to and from Qt and UTF-8.
#include "text.h"

#include <iconv.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "bytes_finder.h"

namespace {

// One converter per direction and thread; iconv_open is too slow to call per string.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string run(const char* in, size_t n) {
        std::string out;
        out.resize(n * 2 + 8);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        size_t src_left = n;
        size_t done = 0;
        while (src_left > 0) {
            char* dst = out.data() + done;
            size_t dst_left = out.size() - done;
            size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
            done = out.size() - dst_left;
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else {
                // A byte that is no character in the source encoding: keep going past it
                // with a replacement, so a damaged record still shows the rest of its text.
                if (out.size() - done < 4) out.resize(out.size() * 2);
                out[done++] = '?';
                ++src;
                --src_left;
            }
        }
        out.resize(done);
        return out;
    }

    // The one character in p[0..n) converted to a single output unit of `unit` bytes, or
    // false when the bytes are not exactly one character.
    bool single(const char* p, size_t n, unsigned char* out, size_t unit) {
        char* src = const_cast<char*>(p);
        char* dst = reinterpret_cast<char*>(out);
        size_t src_left = n;
        size_t dst_left = unit * 2;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
        return src_left == 0 && unit * 2 - dst_left == unit;
    }

  private:
    iconv_t cd_;
};

Converter& to_utf8_converter() {
    thread_local Converter c("UTF-8", "GB18030");
    return c;
}

Converter& from_utf8_converter() {
    thread_local Converter c("GB18030", "UTF-8");
    return c;
}

bool all_ascii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

}  // namespace

char32_t code_point_of(const char* p, qsizetype n) {
    thread_local Converter c("UTF-32LE", "GB18030");
    unsigned char out[8];
    if (n <= 0 || !c.single(p, static_cast<size_t>(n), out, 4)) return 0;
    return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
           char32_t(out[3]) << 24;
}

namespace {

// The two-byte GB18030 code of each character of the Basic Multilingual Plane, filled in as
// characters are met: 0 not looked up yet, kNotTwoBytes for one that takes another form. A
// book of 100,000 questions holds a few thousand distinct characters, so converting each
// character once instead of each text through iconv makes reading a record file several
// times faster.
constexpr std::uint16_t kNotTwoBytes = 0xFFFF;
std::atomic<std::uint16_t> two_byte_codes[0x10000];

std::uint16_t two_byte_code(char32_t cp, const char* utf8, size_t n) {
    std::atomic<std::uint16_t>& slot = two_byte_codes[cp];
    std::uint16_t code = slot.load(std::memory_order_relaxed);
    if (code == 0) {
        const std::string gb = from_utf8_converter().run(utf8, n);
        const auto b0 = gb.size() == 2 ? static_cast<unsigned char>(gb[0]) : 0;
        code = b0 >= 0x81 ? static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(gb[1]))
                          : kNotTwoBytes;
        slot.store(code, std::memory_order_relaxed);
    }
    return code;
}

// Walks UTF-8 made only of ASCII and characters of two-byte codes, giving each its GB18030
// code (below 0x80 for ASCII); false for anything else (malformed UTF-8 included).
template <class Put>
bool walk_two_byte_text(std::string_view utf8, Put&& put) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned b = p[i];
        if (b < 0x80) {
            put(static_cast<std::uint16_t>(b));
            ++i;
            continue;
        }
        char32_t cp;
        size_t len;
        if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            cp = (b & 0x1F) << 6 | (p[i + 1] & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 &&
                   (p[i + 2] & 0xC0) == 0x80) {
            cp = (b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        } else {
            return false;
        }
        const std::uint16_t code = two_byte_code(cp, utf8.data() + i, len);
        if (code == kNotTwoBytes) return false;
        put(code);
        i += len;
    }
    return true;
}

}  // namespace

void text_from_utf8_into(std::string_view utf8, Text& out) {
    // ASCII and two-byte characters never take more bytes in GB18030 than in UTF-8, so the
    // text is written in one pass into room of the UTF-8 length; anything else goes through
    // iconv whole. Resizing keeps out's room, so a caller converting many values in a row
    // allocates only for the longest.
    out.resize(static_cast<qsizetype>(utf8.size()));
    if (all_ascii(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
        if (!utf8.empty()) std::memcpy(out.data(), utf8.data(), utf8.size());
        return;
    }
    char* o = out.data();
    const bool two_byte = walk_two_byte_text(utf8, [&](std::uint16_t code) {
        if (code >= 0x80) *o++ = static_cast<char>(code >> 8);
        *o++ = static_cast<char>(code & 0xFF);
    });
    if (two_byte) {
        out.resize(o - out.constData());
        return;
    }
    const std::string s = from_utf8_converter().run(utf8.data(), utf8.size());
    out.resize(static_cast<qsizetype>(s.size()));
    std::memcpy(out.data(), s.data(), s.size());
}

Text text_from_utf8(std::string_view utf8) {
    if (all_ascii(utf8.data(), static_cast<qsizetype>(utf8.size())))
        return Text(utf8.data(), static_cast<qsizetype>(utf8.size()));
    Text out;
    text_from_utf8_into(utf8, out);
    return out;
}

std::string text_to_utf8(const Text& t) {
    if (all_ascii(t.constData(), t.size())) return std::string(t.constData(), t.size());
    return to_utf8_converter().run(t.constData(), t.size());
}

Text to_text(const QString& s) {
    QByteArray u = s.toUtf8();
    return text_from_utf8(std::string_view(u.constData(), u.size()));
}

std::optional<Text> to_text_whole(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            return std::nullopt;
    }
    return to_text(s);
}

QString to_qstring(const Text& t) {
    std::string u = text_to_utf8(t);
    return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

int char_length_at(const char* p, qsizetype n) {
    auto b = static_cast<unsigned char>(p[0]);
    if (b < 0x81 || b > 0xFE || n < 2) return 1;
    auto b1 = static_cast<unsigned char>(p[1]);
    if (b1 >= 0x30 && b1 <= 0x39) return n >= 4 ? 4 : 1;
    return 2;
}

Text cut_to_whole_characters(const Text& t, qsizetype n) {
    if (t.size() <= n) return t;
    qsizetype end = 0;
    for (;;) {
        const int len = char_length_at(t.constData() + end, t.size() - end);
        if (end + len > n) break;
        end += len;
    }
    return t.left(end);
}

Text text_before_nul(const Text& t) {
    const qsizetype nul = t.indexOf('\0');
    return nul < 0 ? t : t.first(nul);
}

Text fold_latin(const Text& t) {
    Text out = t;
    fold_latin_in_place(out.data(), out.size());
    return out;
}

void fold_latin_in_place(char* p, qsizetype n) {
    for (qsizetype i = 0; i < n;) {
        char c = p[i];
        if (c >= 'A' && c <= 'Z') {
            p[i] = static_cast<char>(c - 'A' + 'a');
            ++i;
        } else {
            i += char_length_at(p + i, n - i);
        }
    }
}

qsizetype find_bytes(const char* s, qsizetype n, const char* needle, qsizetype k) {
    if (k == 0) return 0;
    if (k > n) return -1;
    if (k == 1) {
        const void* p = memchr(s, needle[0], static_cast<size_t>(n));
        return p ? static_cast<const char*>(p) - s : -1;
    }
    return BytesFinder(needle, k).find(s, n);
}

qsizetype find_at_char_start(const char* hay, qsizetype hay_len, const char* needle,
                             qsizetype needle_len) {
    if (needle_len == 0) return 0;
    qsizetype pos = 0;  // always a character start
    while (pos + needle_len <= hay_len) {
        const qsizetype found = find_bytes(hay + pos, hay_len - pos, needle, needle_len);
        if (found < 0) return -1;
        const qsizetype h = pos + found;
        while (pos < h) pos += char_length_at(hay + pos, hay_len - pos);
        if (pos == h) return h;
    }
    return -1;
}

int find_text(const Text& text, const Text& wanted, int start, bool ignore_case) {
    if (start < 1) start = 1;
    const qsizetype n = text.size();
    if (start > n + 1) return -1;
    Text hay = ignore_case ? fold_latin(text) : text;
    Text needle = ignore_case ? fold_latin(wanted) : wanted;
    // Move to the first character start at or after the start position.
    qsizetype from = 0;
    while (from < start - 1) from += char_length_at(hay.constData() + from, n - from);
    if (from > n) return -1;
    qsizetype r =
        find_at_char_start(hay.constData() + from, n - from, needle.constData(), needle.size());
    return r < 0 ? -1 : static_cast<int>(from + r + 1);
}

int text_length(const Text& t) {
    return static_cast<int>(t.size());
}

Text middle_text(const Text& t, int start, int count) {
    if (count < 1) return Text();
    long long first = start;
    long long last = first + count - 1;  // inclusive, may lie outside the text
    if (first < 1) first = 1;
    if (last > t.size()) last = t.size();
    if (first > last) return Text();
    return t.mid(static_cast<qsizetype>(first - 1), static_cast<qsizetype>(last - first + 1));
}

Text number_to_text(long long n) {
    return QByteArray::number(n);
}

int text_to_integer(const Text& t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
        v = v * 10 + (t[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return v > INT_MAX ? INT_MIN : static_cast<int>(-v);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
