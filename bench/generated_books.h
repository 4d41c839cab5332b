// Makes question books of realistic questions as real record files, for the benchmarks.
#pragma once

#include <QString>

// Writes (once) a quiz record file of n questions into dir/qzv.db and returns dir. Books are
// kept under the system's temporary folder between runs; the same n gives the same book.
QString question_book_dir(int n);

// Writes a quiz record file of 200 short questions and, in the middle, one of `bytes` bytes of
// Chinese with a few Latin letters and line breaks in it; returns its folder. The folder is
// temporary and is removed when the program ends; the same bytes give the same folder.
QString long_question_book_dir(int bytes);
