// Text as the program keeps it: GBK bytes (GB18030 for characters outside GBK), with the
// byte-position operations the pages use and the conversions at the widget and file edges.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

// A Text is a byte string in GB18030, which is GBK for every GBK character. Positions and
// lengths count bytes and positions start at 1. QByteArray shares its bytes on copy, which
// keeps filling a list of 100,000 rows cheap.
using Text = QByteArray;

// Conversions at the edges. Nothing a user types is lost: GB18030 covers all of Unicode.
Text to_text(const QString& s);
// The text of s, or nothing when s holds half of a character beyond U+FFFF (a lone surrogate,
// as an input method or a paste may deliver one half before the other): no text can hold
// such a half, and it must not stand for another character.
std::optional<Text> to_text_whole(const QString& s);
QString to_qstring(const Text& t);
Text text_from_utf8(std::string_view utf8);
// The same into out, reusing its room: for converting many values one after the other.
void text_from_utf8_into(std::string_view utf8, Text& out);
std::string text_to_utf8(const Text& t);
// Shorthand for built-in strings written in UTF-8 in the source.
inline Text gbk(const char* utf8) {
    return text_from_utf8(utf8);
}

// Length in bytes of the character that starts at p, given n bytes remain (n > 0). A lead
// byte 0x81-0xFE starts a two-byte character, or a four-byte one when a digit follows; a
// lead byte with too few bytes behind it stands alone.
int char_length_at(const char* p, qsizetype n);

// The longest start of t that is at most n bytes long and ends on a whole character.
Text cut_to_whole_characters(const Text& t, qsizetype n);

// The text before t's first NUL byte (all of t when it holds none), as a zero-terminated text
// reads it.
Text text_before_nul(const Text& t);

// The Unicode code point of the one character in p[0..n), or 0 when the bytes are not exactly
// one character.
char32_t code_point_of(const char* p, qsizetype n);

// Latin letters A-Z folded to a-z, only where they are one-byte characters: the second byte
// of a two-byte character can fall in the letter range and is left alone.
Text fold_latin(const Text& t);
void fold_latin_in_place(char* p, qsizetype n);

// Position (from 1) of the first occurrence of wanted in text at or after start, or -1.
// A match starts only where a character starts. ignore_case folds Latin letters only.
// The empty wanted text is found at the start position.
int find_text(const Text& text, const Text& wanted, int start = 1, bool ignore_case = false);

// Offset of the first occurrence of the needle's bytes in hay, or -1; byte for byte, with no
// regard to characters. Fast on long texts (the search runs it over every question at once).
qsizetype find_bytes(const char* hay, qsizetype hay_len, const char* needle, qsizetype needle_len);

// Same search on texts already folded (or compared exactly): the fast path for callers
// that fold once and search many times.
qsizetype find_at_char_start(const char* hay, qsizetype hay_len, const char* needle,
                             qsizetype needle_len);

int text_length(const Text& t);

// The bytes from position start (from 1) on, at most count of them. Never reads outside the
// text: the part of the range before position 1 or past the end is simply absent.
Text middle_text(const Text& t, int start, int count);

Text number_to_text(long long n);

// Optional leading blanks and sign, then the leading digits; 0 when there are none.
// Saturates at the int range instead of overflowing.
int text_to_integer(const Text& t);
