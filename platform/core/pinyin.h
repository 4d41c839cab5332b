// Mandarin readings of single characters, from the table tools/gen_pinyin_table.py writes
// (platform/core/pinyin_table.txt, compiled into the program).
#pragma once

#include <cstdint>
#include <string_view>

#include "text.h"

// The pinyin of the character that piece holds, lower case, no tones, ü written v
// (中 -> "zhong", 绿 -> "lv"). Only the first (most common) reading of each character is
// kept, so reading 1 is the only one that gives anything; every other reading number gives
// empty text, which ends a caller's walk through the readings of a polyphonic character.
// - a two-byte GBK Chinese character, or a four-byte GB18030 one: its reading;
// - a two-byte GBK code that is no Chinese character (punctuation, symbols): empty;
// - a one-byte piece below 0x80: that character itself, case kept;
// - anything else (a stray lead byte, halves of two characters, several characters): empty.
Text pinyin_of(const Text& piece, int reading);

// The same reading without building a Text: for key builders that run over whole texts.
// p holds one character of len bytes, cut as char_length_at cuts; the answer is that of
// pinyin_of(piece, 1). The view points into storage that lives as long as the program and
// is followed by a zero byte.
std::string_view pinyin_spelling(const char* p, int len);

// The same reading as a number: 0 when the character has none (one byte below 0x80
// included), otherwise a number whose spelling pinyin_reading_spelling gives.
std::uint16_t pinyin_reading_number(const char* p, int len);
std::string_view pinyin_reading_spelling(std::uint16_t number);
// How many reading numbers there are (0 included).
std::uint16_t pinyin_reading_count();
// For spellers that run over many texts: the reading number of every two-byte code, at
// (lead - 0x81) * 256 + trail, for leads 0x81-0xFE.
const std::uint16_t* pinyin_two_byte_readings();

// Number of characters the compiled-in table has a reading for.
qsizetype pinyin_table_entries();
