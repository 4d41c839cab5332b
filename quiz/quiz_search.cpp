// The question search: the straight walk and the cached keys that answer the same faster.
#include "quiz_search.h"

#include <algorithm>
#include <cstring>

#include "pinyin_keys.h"

namespace {

constexpr int kParts = 6;
constexpr size_t kHistory = 16;

bool contains(const Text& x, const Text& s) {
    return find_text(x, s, 1, true) > 0;
}

// The six tests in their order; a key is made only when its test is reached.
bool record_matches(const Text& q, const Text& a, const Text& s) {
    return contains(q, s) || contains(a, s) || contains(pinyin_initials(q), s) ||
           contains(pinyin_initials(a), s) || contains(pinyin_full(q), s) ||
           contains(pinyin_full(a), s);
}

const Text& question_field() {
    return quiz_fields()[1];
}
const Text& answer_field() {
    return quiz_fields()[2];
}

// Equal texts; copies of one text share their bytes, which settles most cases at once.
bool same_text(const Text& x, const Text& y) {
    return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
}

}  // namespace

std::vector<int> search_records_straight(RecordStore& store, const Text& s) {
    std::vector<int> hits;
    store.go_first();
    const int count = store.record_count();
    for (int i = 0; i < count; ++i) {
        if (record_matches(store.read_field(question_field()), store.read_field(answer_field()), s))
            hits.push_back(i);
        store.skip_next();
    }
    return hits;
}

void QuizSearchCache::rebuild(std::shared_ptr<const RecordTable> snapshot, std::uint64_t gen) {
    // The keys of records that did not change are taken over from the last build, so a question
    // added or corrected in a big book costs a copy of the keys, not making them all again.
    const std::shared_ptr<const RecordTable> old = std::move(table);
    const QByteArray old_haystack = std::move(haystack);
    const std::vector<std::uint32_t> old_start = std::move(part_start);
    generation = gen;
    table = std::move(snapshot);
    const RecordTable& t = *table;
    history.clear();
    odd_records.clear();
    haystack = QByteArray();
    part_start.clear();
    const int qi = t.field_index(question_field());
    const int ai = t.field_index(answer_field());
    const size_t n = t.row_count();
    part_start.reserve(n * kParts + 1);
    haystack.reserve(old && !old_haystack.isEmpty() ? old_haystack.size() + 4096
                                                    : static_cast<qsizetype>(n) * 200);
    const bool reuse =
        old && old->fields == t.fields && old_start.size() == old->row_count() * kParts + 1;
    const size_t old_n = reuse ? old->row_count() : 0;
    size_t o = 0;  // the first old record that may still match; rowids rise in file order
    // Unchanged records usually come in long runs: their keys are copied a run at a time.
    std::uint32_t run_from = 0, run_to = 0;
    auto flush_run = [&] {
        if (run_to > run_from)
            haystack.append(old_haystack.constData() + run_from,
                            static_cast<qsizetype>(run_to - run_from));
        run_from = run_to = 0;
    };
    Text ini_q, ini_a, full_q, full_a;
    for (size_t r = 0; r < n; ++r) {
        const Text q = qi < 0 ? Text() : t.cell(r, static_cast<size_t>(qi));
        const Text a = ai < 0 ? Text() : t.cell(r, static_cast<size_t>(ai));
        if (q.contains('\0') || a.contains('\0')) odd_records.push_back(static_cast<int>(r));
        while (o < old_n && old->rowids[o] < t.rowids[r]) ++o;
        if (o < old_n && old->rowids[o] == t.rowids[r] &&
            (qi < 0 || same_text(old->cell(o, static_cast<size_t>(qi)), q)) &&
            (ai < 0 || same_text(old->cell(o, static_cast<size_t>(ai)), a))) {
            // Same question and answer: the same keys.
            const std::uint32_t from = old_start[o * kParts];
            if (from != run_to) {
                flush_run();
                run_from = run_to = from;
            }
            const qint64 shift = static_cast<qint64>(haystack.size()) + (from - run_from) - from;
            for (size_t k = o * kParts; k < (o + 1) * kParts; ++k)
                part_start.push_back(static_cast<std::uint32_t>(old_start[k] + shift));
            run_to = old_start[(o + 1) * kParts];
            continue;
        }
        flush_run();
        // resize(0) keeps the buffers for the next record; clear() would give them back.
        ini_q.resize(0);
        full_q.resize(0);
        ini_a.resize(0);
        full_a.resize(0);
        append_pinyin_keys(q.constData(), q.size(), ini_q, full_q);
        append_pinyin_keys(a.constData(), a.size(), ini_a, full_a);
        const Text* parts[] = {&q, &a, &ini_q, &ini_a, &full_q, &full_a};
        qsizetype need = haystack.size() + kParts;
        for (const Text* part : parts) need += part->size();
        // One growth for a long question, at least doubling, rather than one per part.
        if (need > haystack.capacity()) haystack.reserve(std::max(need, 2 * haystack.capacity()));
        for (const Text* part : parts) {
            const qsizetype at = haystack.size();
            part_start.push_back(static_cast<std::uint32_t>(at));
            haystack += *part;
            fold_latin_in_place(haystack.data() + at, part->size());
            haystack += '\0';
        }
    }
    flush_run();
    part_start.push_back(static_cast<std::uint32_t>(haystack.size()));
}

void QuizSearchCache::scan(const Text& folded, int first, int last, std::vector<int>& hits) const {
    const char* hay = haystack.constData();
    const qsizetype m = folded.size();
    qsizetype pos = part_start[static_cast<size_t>(first) * kParts];
    const qsizetype end = part_start[static_cast<size_t>(last) * kParts];
    // Where the walk over characters has got to: the next match in the same part goes on from
    // there rather than from the part's start, so a long part costs one walk, not one per match.
    size_t walked_part = part_start.size();
    qsizetype walked = 0;
    while (pos < end) {
        const qsizetype found = find_bytes(hay + pos, end - pos, folded.constData(), m);
        if (found < 0) break;
        const qsizetype h = pos + found;
        // The part that holds the match; the needle holds no NUL, so it never crosses a part.
        const size_t k = static_cast<size_t>(
            std::upper_bound(part_start.begin(), part_start.end(), static_cast<std::uint32_t>(h)) -
            part_start.begin() - 1);
        qsizetype c = k == walked_part ? walked : part_start[k];
        const qsizetype part_end = part_start[k + 1] - 1;
        while (c < h) c += char_length_at(hay + c, part_end - c);
        walked_part = k;
        walked = c;
        if (c == h) {
            const int record = static_cast<int>(k / kParts);
            hits.push_back(record);
            pos = part_start[static_cast<size_t>(record + 1) * kParts];
        } else {
            pos = h + 1;  // the match began inside a character
        }
    }
}

void QuizSearchCache::prepare(RecordStore& store) {
    store.go_first();  // takes in what another copy of the program wrote meanwhile
    std::shared_ptr<const RecordTable> snapshot = store.current_snapshot();
    if (!snapshot) snapshot = std::make_shared<RecordTable>();
    const std::uint64_t gen = store.current_generation();
    if (gen != generation || snapshot != table || part_start.empty()) rebuild(snapshot, gen);
}

const std::vector<int>& QuizSearchCache::search(RecordStore& store, const Text& s) {
    prepare(store);
    const RecordTable* t = table.get();

    for (auto it = history.begin(); it != history.end(); ++it) {
        if (it->needle == s) {
            // Move it to the newest place so a run of back-and-forth stays cached.
            std::rotate(it, it + 1, history.end());
            return history.back().hits;
        }
    }

    std::vector<int> hits;
    const Text folded = fold_latin(s);
    if (s.contains('\0')) {
        hits = search_records_straight(store, s);
    } else {
        // A text that extends an earlier one can only match records that matched it.
        const Past* base = nullptr;
        for (const Past& p : history)
            if (s.startsWith(p.needle) && (!base || p.needle.size() > base->needle.size()))
                base = &p;
        const int n = static_cast<int>(t->row_count());
        if (folded.isEmpty()) {
            hits.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) hits[static_cast<size_t>(i)] = i;
        } else if (base && base->hits.size() < static_cast<size_t>(n) / 4) {
            for (int r : base->hits) scan(folded, r, r + 1, hits);
        } else {
            // Past a quarter of the book one pass over all keys is the cheaper way.
            scan(folded, 0, n, hits);
        }
        if (!odd_records.empty()) {
            // Records holding a NUL of their own are decided by the straight test alone.
            std::vector<int> merged;
            const int qi = t->field_index(question_field()), ai = t->field_index(answer_field());
            auto straight = [&](int r) {
                return record_matches(qi < 0 ? Text() : t->cell(static_cast<size_t>(r), qi),
                                      ai < 0 ? Text() : t->cell(static_cast<size_t>(r), ai), s);
            };
            std::vector<bool> odd(t->row_count(), false);
            for (int r : odd_records) odd[static_cast<size_t>(r)] = true;
            for (int r : hits)
                if (!odd[static_cast<size_t>(r)]) merged.push_back(r);
            for (int r : odd_records)
                if (straight(r)) merged.push_back(r);
            std::sort(merged.begin(), merged.end());
            hits = std::move(merged);
        }
    }
    if (history.size() >= kHistory) history.erase(history.begin());
    history.push_back(Past{s, std::move(hits)});
    return history.back().hits;
}
