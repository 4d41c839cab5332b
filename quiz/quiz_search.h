// Search of the question book. The straight walk tests each record's question, answer and
// their pinyin keys in turn; the fast search gives exactly its results from keys kept between
// searches, remade whenever the record file's contents change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "question_book.h"
#include "record_store.h"

// Records (from 0, in file order) whose question, answer, or the initials or full pinyin key
// of either contains s, Latin letters compared without regard to case.
std::vector<int> search_records_straight(RecordStore& store, const Text& s);

struct QuizSearchCache {
    // Which copy of the records the keys were made from; see RecordStore::current_generation.
    std::uint64_t generation = 0;
    std::shared_ptr<const RecordTable> table;
    // Per record six parts, each followed by a NUL: folded question, folded answer, the two
    // initials keys, the two full keys. part_start has 6 entries per record and one more.
    QByteArray haystack;
    std::vector<std::uint32_t> part_start;
    // Records that hold a NUL of their own, which the separators cannot stand for; they are
    // tested one by one.
    std::vector<int> odd_records;
    // Recent searches on this copy of the records, newest last.
    struct Past {
        Text needle;
        std::vector<int> hits;
    };
    std::vector<Past> history;

    // The hits for s on the current file of the store, remaking the keys when needed. The
    // records they index are those of `table`.
    const std::vector<int>& search(RecordStore& store, const Text& s);
    // Makes the keys current without searching, so the next keystroke finds them ready.
    void prepare(RecordStore& store);

  private:
    void rebuild(std::shared_ptr<const RecordTable> table, std::uint64_t generation);
    // Appends the records from first up to (not including) last whose keys hold folded.
    void scan(const Text& folded, int first, int last, std::vector<int>& hits) const;
};
