// Makes question books of realistic questions as real record files, for the benchmarks.
#pragma once

#include <QString>

// Writes (once) a quiz record file of n questions into dir/qzv.db and returns dir. Books are
// kept under the system's temporary folder between runs; the same n gives the same book.
QString question_book_dir(int n);
