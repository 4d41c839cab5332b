// Makes question books of realistic questions as real record files, for the benchmarks.
#pragma once

#include <QString>

// Writes (once) a quiz record file of n questions into dir/qzv.db and returns dir. Books are
// kept under the system's temporary folder between runs; the same n gives the same book. The
// questions are drawn like a real book's: lengths like the sample book's, thousands of
// distinct characters whose frequencies fall off as in real text (的 in most questions, a
// long tail of rare ones), Latin letters and digits in some.
QString question_book_dir(int n);

// A paragraph of that many characters as a player pastes it from a chat: the same characters
// with punctuation, Latin words and numbers. Always the same.
QString pasted_paragraph(int characters);

// Writes a quiz record file of 200 short questions and, in the middle, one of `bytes` bytes of
// Chinese with a few Latin letters and line breaks in it; returns its folder. The folder is
// temporary and is removed when the program ends; the same bytes give the same folder.
QString long_question_book_dir(int bytes);
