// Search of the question book. The straight walk tests each record's question, answer and
// their pinyin keys in turn; the fast search gives exactly its results from keys made once per
// copy of the records, with an index over them, kept in step with later changes of a few
// records, and remembers its recent results.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "question_book.h"
#include "record_store.h"

class BytesFinder;

// Records (from 0, in file order) whose question, answer, or the initials or full pinyin key
// of either contains s, Latin letters compared without regard to case.
std::vector<int> search_records_straight(RecordStore& store, const Text& s);

// The same records, read from a copy of the records by one pass that makes no keys to keep:
// many times faster than the straight walk, and the answer while the keys are being made.
std::vector<int> search_table_directly(const RecordTable* table, const Text& s);

// Records that hit, in file order; shared by the remembered results and the list showing them.
using SearchHits = std::shared_ptr<const std::vector<int>>;

// The search keys of every record of one copy of the quiz records, and an index over them.
// Never changed once made, so they are made on any thread and shared.
class SearchKeys {
  public:
    // The keys of the table's records; null when stop is set before they are done.
    static std::shared_ptr<const SearchKeys> make(std::shared_ptr<const RecordTable> table,
                                                  std::uint64_t generation,
                                                  const std::atomic<bool>* stop = nullptr);

    std::uint64_t generation() const { return generation_; }
    const std::shared_ptr<const RecordTable>& table() const { return table_; }
    int record_count() const { return n_; }
    // The records that hit s, looking only among `within` when given: a sorted list of
    // records that includes every hit.
    std::vector<int> find(const Text& s, const std::vector<int>* within) const;
    // Bytes the keys and their index take.
    size_t memory_bytes() const;

    // The records holding one byte, pair or triple of the keys: a bit per record, or the list
    // of them when they are few.
    struct Postings {
        std::vector<std::uint64_t> bits;
        std::vector<std::uint32_t> list;
        bool empty() const { return bits.empty() && list.empty(); }
    };

  private:
    SearchKeys() = default;
    void find_in_keys(const Text& folded, const std::vector<int>* within,
                      std::vector<int>& hits) const;
    void find_in_texts(const Text& folded, const std::vector<int>* within,
                       std::vector<int>& hits) const;
    // Calls visit(record) for the records of the candidates' bits, or those of within that
    // the bits hold when within holds fewer than count, the number of the bits: in file order.
    template <class Visit>
    void visit_records(const std::vector<std::uint64_t>& candidates, size_t count,
                       const std::vector<int>* within, Visit&& visit) const;
    // Appends to hits the records from first up to last whose question or answer holds the
    // finder's text (of no NUL) where a character starts.
    void find_in_records(const BytesFinder& finder, size_t first, size_t last,
                         std::vector<int>& hits) const;
    // The record's question and answer (without their NULs).
    std::string_view question_text(int record) const;
    std::string_view answer_text(int record) const;

    std::shared_ptr<const RecordTable> table_;
    std::uint64_t generation_ = 0;
    int n_ = 0;
    int question_ = -1, answer_ = -1;  // field numbers in the table
    // Per record, question and answer with Latin letters folded, each ended by a NUL: searched
    // directly for a text of Chinese characters, and spelled out into pinyin keys when a
    // record is looked at for one of Latin letters, at a fraction of the memory the keys would
    // take written out.
    QByteArray texts_;
    std::vector<std::uint32_t> text_start_;  // per record, and one more
    // The records whose keys hold each byte below 0x80; each pair of letters a-z side by side;
    // and each triple of letters that many records hold (triple_slot_: its place in triple_,
    // -1 for the rest).
    std::vector<Postings> single_;
    std::vector<Postings> pair_;
    std::vector<Postings> triple_;
    std::vector<std::int32_t> triple_slot_;
    // In a big book, the records holding each character of two bytes that many records hold,
    // a bit per record (character_slot_: its place in characters_ by its place in a table of
    // two-byte characters, -1 for the rest; empty in a small book).
    std::vector<std::vector<std::uint64_t>> characters_;
    std::vector<std::int16_t> character_slot_;
    // Records that hold a NUL of their own, which the part marks cannot stand for: decided by
    // the straight test alone.
    std::vector<int> odd_;
};

class QuizSearchCache {
  public:
    // The hits for s on the current file of the store, making its keys first when needed.
    SearchHits search(RecordStore& store, const Text& s);
    // The same when the keys of the current file are at hand; null when they are not. The
    // file is not looked at again: the caller has just done so (go_first).
    SearchHits search_if_current(const RecordStore& store, const Text& s);
    // Makes the keys of the current file now unless they are at hand or can follow it.
    void prepare(RecordStore& store);
    // Whether the keys at hand are those of the current file as it stands, after taking in
    // what another copy of the program wrote meanwhile.
    bool ready(RecordStore& store) const;
    // The same without looking at the file again.
    bool current(const RecordStore& store) const;
    // Takes keys made elsewhere (on another thread); the remembered results go.
    void install(std::shared_ptr<const SearchKeys> keys);
    // Brings the keys at hand in step with the current file of the store when it differs from
    // the records they were made from by a few records (questions added, corrected or deleted,
    // here or by another copy of the program): those few are then read directly at every
    // search, the others found through the keys. False, with nothing changed, when there are
    // no keys or too much changed; true when the keys are in step.
    bool follow(const RecordStore& store);
    const std::shared_ptr<const SearchKeys>& keys() const { return keys_; }
    // The records the hits are numbers of: those of the file as the keys are in step with.
    const std::shared_ptr<const RecordTable>& table() const { return table_; }
    // Forgets the remembered results, keeping the keys.
    void forget_results() { history_.clear(); }

  private:
    SearchHits find(const Text& s);
    // The hits among the records of table_, through the keys and the records they miss.
    std::vector<int> find_in_step(const Text& s, const std::vector<int>* within) const;

    std::shared_ptr<const SearchKeys> keys_;
    // The records the keys are in step with: their own, or those of a later version of the
    // file that they follow.
    std::shared_ptr<const RecordTable> table_;
    std::uint64_t generation_ = 0;
    // Whether table_ is a later version than the keys' own records. Then, per record of
    // table_: the record of the keys that holds the same values, or -1 when none does (a
    // record added or changed since).
    bool following_ = false;
    std::vector<int> origin_;
    // Per record of the keys: its record in table_, or -1 when it was deleted or changed.
    std::vector<int> moved_to_;
    // The records of table_ that the keys miss, in file order, and a copy of their values.
    std::vector<int> fresh_;
    RecordTable fresh_table_;
    // Recent searches on these keys, newest last.
    struct Past {
        Text needle;
        SearchHits hits;
    };
    std::vector<Past> history_;
};
