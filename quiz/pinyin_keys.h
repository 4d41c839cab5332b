// The two pinyin keys a question is found by in the search: the initial letter of each
// character's reading, and the readings spelled out in full.
#pragma once

#include "text.h"

// Both keys take the text character by character (a four-byte GB18030 character is one
// character) and give each character its first reading. Characters outside Chinese pass
// through: a Latin letter stays itself, folded to lower case so the keys are all lower case,
// a digit or other one-byte character stays as it is. Punctuation and symbols of two or four
// bytes, and stray lead bytes, add nothing.
// "A股票" -> initials "agp", full "agupiao".
Text pinyin_initials(const Text& t);
Text pinyin_full(const Text& t);

// Appends both keys of the n bytes at p in one pass, without allocating per character: the
// form the search cache uses over all questions.
void append_pinyin_keys(const char* p, qsizetype n, Text& initials, Text& full);
