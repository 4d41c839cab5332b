// The question search: the straight walk, and the keys with their index that answer the same
// in time proportional to the records that can still hit rather than to the book.
#include "quiz_search.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "bytes_finder.h"
#include "pinyin.h"
#include "pinyin_keys.h"

namespace {

// Remembered searches: at most so many, holding at most so many hits together.
constexpr size_t kHistory = 16;
constexpr size_t kHistoryHits = 1 << 17;
// A triple of letters is indexed when at least one record in so many holds it in the sample:
// a text of three letters held by fewer records is found by looking at the records its pairs
// leave, quickly enough, while indexing every triple would take more memory than all else.
constexpr std::uint32_t kTripleShare = 10;
// A character of two bytes is indexed when more than one record in so many holds it in the
// sample, at most so many characters: a text of one such character is then answered from its
// bits alone, and a longer text holding some looks only at the records that hold them all.
// Below that share a pass over every text is quick enough, and a bit per record of each
// character would take more memory than all else.
constexpr std::uint32_t kCharacterShare = 32;
constexpr size_t kIndexedCharacters = 256;
// Only in books of more records: a smaller book is searched in one pass over its texts in
// some tens of microseconds.
constexpr int kCharactersIndexedFrom = 4096;
// Records between two looks at the stop flag while keys are being made.
constexpr int kStopCheck = 4096;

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

using Words = std::vector<std::uint64_t>;

int letter(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' : -1;
}

bool bit(const Words& w, int r) {
    return w[static_cast<size_t>(r) >> 6] >> (r & 63) & 1;
}

void set_bit(Words& w, int r) {
    w[static_cast<size_t>(r) >> 6] |= std::uint64_t{1} << (r & 63);
}

void append_bits(const Words& w, std::vector<int>& out) {
    for (size_t i = 0; i < w.size(); ++i)
        for (std::uint64_t word = w[i]; word; word &= word - 1)
            out.push_back(static_cast<int>(i * 64 + static_cast<size_t>(std::countr_zero(word))));
}

size_t count_bits(const Words& w) {
    size_t count = 0;
    for (std::uint64_t word : w) count += static_cast<size_t>(std::popcount(word));
    return count;
}

// Letters a-z side by side, as numbers from 0.
int pair_of(int a, int b) {
    return a * 26 + b;
}
int triple_of(int a, int b, int c) {
    return (a * 26 + b) * 26 + c;
}

// The records of postings as bits.
Words bits_of(const SearchKeys::Postings& p, size_t words) {
    if (!p.bits.empty()) return p.bits;
    Words w(words, 0);
    for (std::uint32_t r : p.list) set_bit(w, static_cast<int>(r));
    return w;
}

// Characters of two bytes, by their place in a table of them: leads 0x81-0xFE, any trail.
constexpr size_t kTwoByteCharacters = 0x7E * 256;
size_t two_byte_character(unsigned lead, unsigned trail) {
    return (lead - 0x81) * 256 + trail;
}

// The length of the character at p as char_length_at cuts the text it is in, when a NUL ends
// that text (and none is in it): the bytes it looks at are the text's or its NUL.
inline int char_length_before_nul(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    if (b[0] < 0x81 || b[0] > 0xFE || b[1] == 0) return 1;
    if (b[1] < 0x30 || b[1] > 0x39) return 2;
    return b[2] != 0 && b[3] != 0 ? 4 : 1;
}

// Walks the pinyin keys of many texts quickly: the same keys as append_pinyin_keys, with the
// readings of two-byte characters looked up straight in the table, and nothing written out.
class KeySpeller {
  public:
    KeySpeller() : two_byte_(pinyin_two_byte_readings()) {
        const std::uint16_t count = pinyin_reading_count();
        spellings_.resize(count);
        size_t longest = 0;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::string_view s = pinyin_reading_spelling(i);
            const size_t n = std::min<size_t>(s.size(), 8);
            std::memcpy(spellings_[i].text, s.data(), n);
            spellings_[i].length = static_cast<std::uint8_t>(n);
            longest = std::max(longest, n);
        }
        // A character of two bytes or more adds its reading; one of one byte adds itself.
        key_bytes_per_byte_ = std::max<size_t>(1, (longest + 1) / 2);
    }

    // Where a text of one-byte characters below 0x80 can stand in a question or an answer:
    // its initials key, its full key, and its runs of one-byte characters below 0x80. Every
    // byte of the three is such a character, Latin letters folded.
    enum Stream { kInitials, kFull, kRuns };

    // Gives each byte of the three, in order, to sink.put(stream, byte), and sink.end_run()
    // where a run of one-byte characters ends, for the n bytes at p (holding no NUL); each
    // character of two bytes also to sink.character(its place in a table of two-byte
    // characters, as two_byte_character gives it). With fold_into it also writes the bytes
    // there with Latin letters folded. Takes no memory, however long the text.
    template <class Sink>
    void walk(const char* p, size_t n, Sink& sink, char* fold_into = nullptr) const {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n;) {
            unsigned c = b[i];
            if (c < 0x80) {
                if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
                if (fold_into) fold_into[i] = static_cast<char>(c);
                sink.put(kInitials, c);
                sink.put(kFull, c);
                sink.put(kRuns, c);
                ++i;
                continue;
            }
            sink.end_run();
            size_t len;
            const std::uint16_t reading = reading_at(b, i, n, len);
            if (fold_into) std::memcpy(fold_into + i, p + i, len);
            if (len == 2) sink.character(two_byte_character(b[i], b[i + 1]));
            i += len;
            if (reading == 0 || reading >= spellings_.size()) continue;
            const Spelling& s = spellings_[reading];
            sink.put(kInitials, static_cast<unsigned char>(s.text[0]));
            for (int k = 0; k < s.length; ++k)
                sink.put(kFull, static_cast<unsigned char>(s.text[k]));
        }
        sink.end_run();
    }

    // The reading of the character at p[i] (0 for none), cut as char_length_at cuts it, and
    // the number of bytes it takes. p[i] is 0x80 or above.
    std::uint16_t reading_at(const unsigned char* p, size_t i, size_t n, size_t& len) const {
        const unsigned c = p[i];
        len = 1;
        if (c < 0x81 || c > 0xFE || i + 1 >= n) return 0;
        const unsigned c1 = p[i + 1];
        if (c1 < 0x30 || c1 > 0x39) {
            len = 2;
            return two_byte_[(c - 0x81) * 256 + c1];
        }
        if (i + 3 >= n) return 0;
        len = 4;
        return pinyin_reading_number(reinterpret_cast<const char*>(p) + i, 4);
    }
    size_t reading_count() const { return spellings_.size(); }
    std::string_view spelling(std::uint16_t reading) const {
        return std::string_view(spellings_[reading].text, spellings_[reading].length);
    }
    // The first letter of a reading (0 for none).
    unsigned initial(std::uint16_t reading) const {
        return static_cast<unsigned char>(spellings_[reading].text[0]);
    }
    // At most so many bytes of the full key for each byte of a text.
    size_t key_bytes_per_byte() const { return key_bytes_per_byte_; }

  private:
    struct Spelling {
        char text[8] = {};
        std::uint8_t length = 0;
    };

    const std::uint16_t* two_byte_;
    std::vector<Spelling> spellings_;
    size_t key_bytes_per_byte_ = 1;
};

const KeySpeller& speller() {
    static const KeySpeller s;
    return s;
}

// Whether the keys of a question or an answer hold a text of one-byte characters below 0x80,
// read in one pass over the text without spelling the keys out: an automaton over the text's
// bytes (Knuth, Morris and Pratt) runs along the full key, the initials key and the runs of
// one-byte characters at once. A text up to kTabled bytes long steps by tables, a whole
// reading in one step; a longer one (a paste), for which the tables would take longer to make
// than a search over the whole book, steps letter by letter along the failure function, in
// time still proportional to the keys walked.
class LetterMatcher {
  public:
    // Texts up to this long step by tables; a state is then kept in a byte.
    static constexpr qsizetype kTabled = 250;

    explicit LetterMatcher(const Text& folded)
        : spell_(speller()), needle_(folded), m_(static_cast<int>(folded.size())) {
        fail_.assign(static_cast<size_t>(m_) + 1, 0);
        for (int i = 1, k = 0; i < m_; ++i) {
            while (k > 0 && folded[i] != folded[k]) k = fail_[static_cast<size_t>(k)];
            if (folded[i] == folded[k]) ++k;
            fail_[static_cast<size_t>(i) + 1] = k;
        }
        if (m_ <= kTabled) make_tables();
    }

    bool holds(std::string_view text) const {
        // The full key is the longest of the three, and no character adds more to it than
        // its reading: a text too short to spell the needle out is passed over unread.
        if (text.size() * spell_.key_bytes_per_byte() < static_cast<size_t>(m_)) return false;
        if (tabled()) {
            const size_t readings = spell_.reading_count();
            return walk_states(
                text, [&](int k, unsigned c) { return byte_[static_cast<size_t>(k) * 0x80 + c]; },
                [&](int k, std::uint16_t r) {
                    return reading_[static_cast<size_t>(k) * readings + r];
                });
        }
        return walk_states(
            text, [&](int k, unsigned c) { return step_long(k, c); },
            [&](int k, std::uint16_t r) {
                for (char c : spell_.spelling(r)) {
                    k = step_long(k, static_cast<unsigned char>(c));
                    if (k == m_) break;
                }
                return k;
            });
    }

  private:
    bool tabled() const { return !byte_.empty(); }

    // A step for every state and byte, and for every state and reading.
    void make_tables() {
        // A capital letter steps as its small letter: the text need not be folded first.
        // Row j is row fail(j) but for the byte that goes on.
        byte_.assign(static_cast<size_t>(m_) * 0x80, 0);
        for (int j = 0; j < m_; ++j) {
            std::uint8_t* row = byte_.data() + static_cast<size_t>(j) * 0x80;
            if (j > 0)
                std::memcpy(row, byte_.data() + static_cast<size_t>(fail_[size_t(j)]) * 0x80, 0x80);
            const auto c = static_cast<unsigned char>(needle_[j]);
            row[c] = static_cast<std::uint8_t>(j + 1);
            if (c >= 'a' && c <= 'z') row[c - 'a' + 'A'] = static_cast<std::uint8_t>(j + 1);
        }
        const size_t readings = spell_.reading_count();
        reading_.assign(static_cast<size_t>(m_) * readings, 0);
        for (size_t r = 1; r < readings; ++r) {
            const std::string_view s = spell_.spelling(static_cast<std::uint16_t>(r));
            for (int j = 0; j < m_; ++j) {
                int k = j;
                for (char c : s) {
                    k = byte_[static_cast<size_t>(k) * 0x80 + static_cast<unsigned char>(c)];
                    if (k == m_) break;
                }
                reading_[static_cast<size_t>(j) * readings + r] = static_cast<std::uint8_t>(k);
            }
        }
    }

    // The state after byte c (a capital as its small letter) from state k below m_.
    int step_long(int k, unsigned c) const {
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        const auto* n = reinterpret_cast<const unsigned char*>(needle_.constData());
        while (k > 0 && n[k] != c) k = fail_[static_cast<size_t>(k)];
        return n[k] == c ? k + 1 : 0;
    }

    // Runs the three streams over text with step(state, byte) and read(state, reading), which
    // give m_ once the needle is found.
    template <class Step, class Read>
    bool walk_states(std::string_view text, Step&& step, Read&& read) const {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const size_t n = text.size();
        const size_t readings = spell_.reading_count();
        int full = 0, initials = 0, run = 0;
        for (size_t i = 0; i < n;) {
            const unsigned c = p[i];
            if (c < 0x80) {
                full = step(full, c);
                initials = step(initials, c);
                run = step(run, c);
                if (full == m_ || initials == m_ || run == m_) return true;
                ++i;
                continue;
            }
            run = 0;  // a character of several bytes ends the run
            size_t len;
            const std::uint16_t r = spell_.reading_at(p, i, n, len);
            i += len;
            if (r == 0 || r >= readings) continue;
            full = read(full, r);
            const unsigned first = spell_.initial(r);
            if (first) initials = step(initials, first);
            if (full == m_ || initials == m_) return true;
        }
        return false;
    }

    const KeySpeller& spell_;
    Text needle_;
    int m_;
    std::vector<int> fail_;              // Knuth-Morris-Pratt failure function
    std::vector<std::uint8_t> byte_;     // state * 0x80 + byte -> state (tables only)
    std::vector<std::uint8_t> reading_;  // state * readings + reading -> state (m_: found)
};

// The letters side by side in the keys as KeySpeller::walk gives them a byte at a time: the
// last two letters of each stream (-1: none), which pairs and triples go on from.
struct LetterTrail {
    int before[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};

    // Takes the next byte of a stream and hands on the pair (pair_of) and the triple
    // (triple_of) of letters it ends, if any.
    template <class Pair, class Triple>
    void next(int stream, unsigned c, Pair&& on_pair, Triple&& on_triple) {
        int* last = before[stream];
        const int l = letter(static_cast<unsigned char>(c));
        if (l >= 0 && last[1] >= 0) {
            on_pair(static_cast<size_t>(pair_of(last[1], l)));
            if (last[0] >= 0) on_triple(static_cast<size_t>(triple_of(last[0], last[1], l)));
        }
        last[0] = last[1];
        last[1] = l;
    }
    void end_run() { before[KeySpeller::kRuns][0] = before[KeySpeller::kRuns][1] = -1; }
    // A question or an answer is over: nothing stands side by side across it.
    void end_part() {
        for (auto& last : before) last[0] = last[1] = -1;
    }
};

// The bytes, pairs and triples of letters that the keys of a block of 64 records hold, a bit
// per record: written to the index a word at a time, since setting bits one by one across
// hundreds of bitmaps costs a trip to memory each.
struct BlockGrams : LetterTrail {
    std::uint64_t single[0x80] = {};
    std::uint64_t pair[26 * 26] = {};
    std::vector<std::uint64_t> triple;  // by the triple's place in the index
    const std::int32_t* triple_slot = nullptr;
    std::vector<std::uint64_t> characters;  // by the character's place in the index
    const std::int16_t* character_slot = nullptr;
    std::uint64_t bit = 0;  // the record's bit in the words

    void character(size_t c) {
        if (!character_slot) return;  // no character is indexed
        const std::int16_t slot = character_slot[c];
        if (slot >= 0) characters[static_cast<size_t>(slot)] |= bit;
    }

    void put(int stream, unsigned c) {
        single[c] |= bit;
        next(
            stream, c, [&](size_t p) { pair[p] |= bit; },
            [&](size_t t) {
                const std::int32_t slot = triple_slot[t];
                if (slot >= 0) triple[static_cast<size_t>(slot)] |= bit;
            });
    }
};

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

std::vector<int> search_table_directly(const RecordTable* table, const Text& s) {
    std::vector<int> hits;
    if (!table) return hits;
    const RecordTable& t = *table;
    const int qi = t.field_index(question_field()), ai = t.field_index(answer_field());
    const int n = static_cast<int>(t.row_count());
    if (s.isEmpty()) {  // every text holds the empty text
        hits.resize(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) hits[static_cast<size_t>(r)] = r;
        return hits;
    }
    auto cell = [&](int r, int f) {
        return f < 0 ? QByteArrayView() : t.cell(static_cast<size_t>(r), static_cast<size_t>(f));
    };
    // A NUL is held only by a text that holds one itself: neither key adds one.
    const bool nul = s.contains('\0');
    const Text folded = fold_latin(s);
    const bool latin = std::all_of(folded.begin(), folded.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool letters = std::any_of(folded.begin(), folded.end(), [](char c) {
        return letter(static_cast<unsigned char>(c)) >= 0;
    });
    std::optional<LetterMatcher> matcher;
    if (latin && !nul) matcher.emplace(folded);
    std::string folded_part;  // room reused from record to record
    auto part_holds = [&](QByteArrayView part) {
        if (latin) return matcher->holds(std::string_view(part.constData(), size_t(part.size())));
        // A byte of 0x80 or above belongs to a character of several bytes, which no key holds.
        if (part.size() < folded.size()) return false;
        if (!letters)
            return find_at_char_start(part.constData(), part.size(), folded.constData(),
                                      folded.size()) >= 0;
        folded_part.assign(part.constData(), static_cast<size_t>(part.size()));
        fold_latin_in_place(folded_part.data(), part.size());
        return find_at_char_start(folded_part.data(), part.size(), folded.constData(),
                                  folded.size()) >= 0;
    };
    for (int r = 0; r < n; ++r) {
        const QByteArrayView q = cell(r, qi);
        const QByteArrayView a = cell(r, ai);
        bool hit;
        if (q.contains('\0') || a.contains('\0'))
            hit = record_matches(q.toByteArray(), a.toByteArray(), s);
        else
            hit = !nul && (part_holds(q) || part_holds(a));
        if (hit) hits.push_back(r);
    }
    return hits;
}

std::shared_ptr<const SearchKeys> SearchKeys::make(std::shared_ptr<const RecordTable> table,
                                                   std::uint64_t generation,
                                                   const std::atomic<bool>* stop) {
    static const RecordTable no_records;
    std::shared_ptr<SearchKeys> k(new SearchKeys);
    k->table_ = std::move(table);
    k->generation_ = generation;
    const RecordTable& t = k->table_ ? *k->table_ : no_records;
    const int n = static_cast<int>(t.row_count());
    k->n_ = n;
    k->question_ = t.field_index(question_field());
    k->answer_ = t.field_index(answer_field());
    auto cell = [&](int r, int f) {
        return f < 0 ? QByteArrayView() : t.cell(static_cast<size_t>(r), static_cast<size_t>(f));
    };
    auto odd = [](QByteArrayView x) { return x.contains('\0'); };
    const KeySpeller& spell = speller();
    const size_t words = (static_cast<size_t>(n) + 63) / 64;
    const size_t few = static_cast<size_t>(n) / 32;  // up to this many records a list is smaller

    // Which pairs and triples of letters and which characters many records hold, judged from
    // a sample of the records.
    {
        std::vector<std::uint32_t> pair_seen(26 * 26), triple_seen(26 * 26 * 26);
        std::vector<std::uint32_t> pair_count(26 * 26), triple_count(26 * 26 * 26);
        const size_t characters = n > kCharactersIndexedFrom ? kTwoByteCharacters : 0;
        std::vector<std::uint32_t> character_seen(characters), character_count(characters);
        const int step = n > 4096 ? 16 : 1;
        // Counts each pair and triple once per record: `seen` holds the record that counted it.
        struct Counter : LetterTrail {
            std::vector<std::uint32_t>& pair_seen;
            std::vector<std::uint32_t>& triple_seen;
            std::vector<std::uint32_t>& pair_count;
            std::vector<std::uint32_t>& triple_count;
            std::vector<std::uint32_t>& character_seen;
            std::vector<std::uint32_t>& character_count;
            std::uint32_t weight;
            std::uint32_t stamp = 0;

            void count(std::vector<std::uint32_t>& seen, std::vector<std::uint32_t>& counts,
                       size_t i) {
                if (seen[i] == stamp) return;
                seen[i] = stamp;
                counts[i] += weight;
            }
            void put(int stream, unsigned c) {
                next(
                    stream, c, [&](size_t p) { count(pair_seen, pair_count, p); },
                    [&](size_t t) { count(triple_seen, triple_count, t); });
            }
            void character(size_t c) {
                if (!character_count.empty()) count(character_seen, character_count, c);
            }
        };
        const auto weight = static_cast<std::uint32_t>(step);
        Counter counter{{},           pair_seen,      triple_seen,     pair_count,
                        triple_count, character_seen, character_count, weight};
        for (int r = 0; r < n; r += step) {
            const QByteArrayView q = cell(r, k->question_);
            const QByteArrayView a = cell(r, k->answer_);
            if (odd(q) || odd(a)) continue;
            ++counter.stamp;
            for (QByteArrayView part : {q, a}) {
                spell.walk(part.constData(), size_t(part.size()), counter);
                counter.end_part();
            }
        }
        k->single_.resize(0x80);
        k->pair_.resize(26 * 26);
        for (size_t p = 0; p < k->pair_.size(); ++p)
            if (pair_count[p] > few) k->pair_[p].bits.assign(words, 0);
        k->triple_slot_.assign(26 * 26 * 26, -1);
        for (size_t tr = 0; tr < triple_count.size(); ++tr)
            if (n > 0 && triple_count[tr] >= static_cast<std::uint32_t>(n) / kTripleShare) {
                k->triple_slot_[tr] = static_cast<std::int32_t>(k->triple_.size());
                k->triple_.emplace_back().bits.assign(words, 0);
            }
        std::vector<std::pair<std::uint32_t, size_t>> frequent;  // (records, character)
        for (size_t c = 0; c < characters; ++c)
            if (character_count[c] > static_cast<std::uint32_t>(n) / kCharacterShare)
                frequent.emplace_back(character_count[c], c);
        if (frequent.size() > kIndexedCharacters) {
            std::partial_sort(frequent.begin(), frequent.begin() + kIndexedCharacters,
                              frequent.end(), std::greater<>());
            frequent.resize(kIndexedCharacters);
        }
        k->character_slot_.assign(characters, -1);
        for (const auto& [records, c] : frequent) {
            k->character_slot_[c] = static_cast<std::int16_t>(k->characters_.size());
            k->characters_.emplace_back(words, 0);
        }
    }

    qsizetype bytes = 0;
    for (int r = 0; r < n; ++r)
        bytes += cell(r, k->question_).size() + cell(r, k->answer_).size() + 2;
    k->texts_.reserve(bytes);  // exactly: resize alone leaves room to grow
    k->texts_.resize(bytes);
    k->text_start_.reserve(static_cast<size_t>(n) + 1);

    BlockGrams grams;
    grams.triple.assign(k->triple_.size(), 0);
    grams.triple_slot = k->triple_slot_.data();
    grams.characters.assign(k->characters_.size(), 0);
    grams.character_slot = k->character_slot_.empty() ? nullptr : k->character_slot_.data();
    // Hands the block's words to the index; `block` is the number of the words.
    auto flush = [&](size_t block) {
        for (size_t c = 1; c < 0x80; ++c) {
            if (!grams.single[c]) continue;
            Words& m = k->single_[c].bits;
            if (m.empty()) m.assign(words, 0);
            m[block] |= grams.single[c];
            grams.single[c] = 0;
        }
        grams.single[0] = 0;  // the NUL ends
        for (size_t pr = 0; pr < std::size(grams.pair); ++pr) {
            std::uint64_t word = grams.pair[pr];
            if (!word) continue;
            grams.pair[pr] = 0;
            Postings& p = k->pair_[pr];
            if (p.bits.empty() && p.list.size() + static_cast<size_t>(std::popcount(word)) > few) {
                // More records than the sample promised: bits from now on.
                p.bits = bits_of(p, words);
                p.list = {};
            }
            if (!p.bits.empty()) {
                p.bits[block] |= word;
            } else {
                for (; word; word &= word - 1)
                    p.list.push_back(static_cast<std::uint32_t>(
                        block * 64 + static_cast<size_t>(std::countr_zero(word))));
            }
        }
        for (size_t slot = 0; slot < grams.triple.size(); ++slot) {
            k->triple_[slot].bits[block] |= grams.triple[slot];
            grams.triple[slot] = 0;
        }
        for (size_t slot = 0; slot < grams.characters.size(); ++slot) {
            k->characters_[slot][block] |= grams.characters[slot];
            grams.characters[slot] = 0;
        }
    };
    char* texts = k->texts_.data();
    size_t at = 0;
    for (int r = 0; r < n; ++r) {
        if (stop && r % kStopCheck == 0 && stop->load(std::memory_order_relaxed)) return nullptr;
        if (r > 0 && r % 64 == 0) flush(static_cast<size_t>(r / 64 - 1));
        k->text_start_.push_back(static_cast<std::uint32_t>(at));
        const QByteArrayView q = cell(r, k->question_);
        const QByteArrayView a = cell(r, k->answer_);
        if (odd(q) || odd(a)) {
            k->odd_.push_back(r);
            texts[at++] = '\0';
            texts[at++] = '\0';
            continue;
        }
        grams.bit = std::uint64_t{1} << (r & 63);
        for (QByteArrayView part : {q, a}) {
            // The text folded, and its keys.
            spell.walk(part.constData(), size_t(part.size()), grams, texts + at);
            grams.end_part();
            at += static_cast<size_t>(part.size());
            texts[at++] = '\0';
        }
    }
    if (n > 0) flush(static_cast<size_t>((n - 1) / 64));
    k->text_start_.push_back(static_cast<std::uint32_t>(at));
    for (Postings& p : k->pair_) p.list.shrink_to_fit();
    return k;
}

std::string_view SearchKeys::question_text(int record) const {
    const char* from = texts_.constData() + text_start_[static_cast<size_t>(record)];
    return std::string_view(from, std::strlen(from));
}

std::string_view SearchKeys::answer_text(int record) const {
    const std::string_view q = question_text(record);
    const char* from = q.data() + q.size() + 1;
    const char* end = texts_.constData() + text_start_[static_cast<size_t>(record) + 1] - 1;
    return std::string_view(from, static_cast<size_t>(end - from));
}

size_t SearchKeys::memory_bytes() const {
    size_t bytes = static_cast<size_t>(texts_.capacity()) + text_start_.capacity() * 4 +
                   triple_slot_.capacity() * 4 + character_slot_.capacity() * 2;
    for (const auto* postings : {&single_, &pair_, &triple_})
        for (const Postings& p : *postings) bytes += p.bits.capacity() * 8 + p.list.capacity() * 4;
    for (const Words& w : characters_) bytes += w.capacity() * 8;
    return bytes;
}

std::vector<int> SearchKeys::find(const Text& s, const std::vector<int>* within) const {
    std::vector<int> hits;
    if (s.isEmpty()) {
        hits.resize(static_cast<size_t>(n_));
        for (int r = 0; r < n_; ++r) hits[static_cast<size_t>(r)] = r;
        return hits;
    }
    const Text folded = fold_latin(s);
    const bool latin = std::all_of(folded.begin(), folded.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A NUL is held only by a record that holds one itself, an odd one: neither key adds one,
    // and the ends of the parts would stand for it in the texts. A byte of 0x80 or above
    // belongs to a character of several bytes, which no key holds.
    if (!s.contains('\0')) {
        if (latin)
            find_in_keys(folded, within, hits);
        else
            find_in_texts(folded, within, hits);
    }
    if (!odd_.empty()) {  // odd records exist only in a table
        std::vector<int> odd_hits;
        for (int r : odd_) {
            const size_t row = static_cast<size_t>(r);
            if (record_matches(question_ < 0 ? Text() : table_->cell_text(row, size_t(question_)),
                               answer_ < 0 ? Text() : table_->cell_text(row, size_t(answer_)), s))
                odd_hits.push_back(r);
        }
        if (!odd_hits.empty()) {
            std::vector<int> merged;
            merged.reserve(hits.size() + odd_hits.size());
            std::merge(hits.begin(), hits.end(), odd_hits.begin(), odd_hits.end(),
                       std::back_inserter(merged));
            hits = std::move(merged);
        }
    }
    return hits;
}

void SearchKeys::find_in_keys(const Text& folded, const std::vector<int>* within,
                              std::vector<int>& hits) const {
    // Every record that holds the text holds each of its bytes, each of its pairs of letters
    // and each of its triples. For one byte, two letters, or three letters of an indexed
    // triple, that is also enough.
    const size_t words = (static_cast<size_t>(n_) + 63) / 64;
    const qsizetype m = folded.size();
    std::vector<const Postings*> needed;
    for (char c : folded) {
        const Postings& p = single_[static_cast<unsigned char>(c)];
        if (p.empty()) return;
        needed.push_back(&p);
    }
    bool exact = m == 1;
    for (qsizetype i = 0; i + 1 < m; ++i) {
        const int a = letter(static_cast<unsigned char>(folded[i]));
        const int b = letter(static_cast<unsigned char>(folded[i + 1]));
        if (a < 0 || b < 0) continue;
        const Postings& p = pair_[static_cast<size_t>(pair_of(a, b))];
        if (p.empty()) return;
        needed.push_back(&p);
        if (m == 2) exact = true;
        if (i + 2 < m) {
            const int c = letter(static_cast<unsigned char>(folded[i + 2]));
            const std::int32_t slot = c < 0 ? -1 : triple_slot_[triple_of(a, b, c)];
            if (slot < 0) continue;
            needed.push_back(&triple_[static_cast<size_t>(slot)]);
            if (m == 3) exact = true;
        }
    }
    // Each postings once: a long text repeats its bytes and pairs many times over.
    std::sort(needed.begin(), needed.end(), std::less<const Postings*>());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    // The fewest records first: a list of them, when it is one, spares building bits.
    std::sort(needed.begin(), needed.end(), [](const Postings* x, const Postings* y) {
        return (x->bits.empty() ? x->list.size() : SIZE_MAX) <
               (y->bits.empty() ? y->list.size() : SIZE_MAX);
    });
    Words candidates = bits_of(*needed.front(), words);
    for (size_t i = 1; i < needed.size(); ++i) {
        if (!needed[i]->bits.empty()) {
            const Words& w = needed[i]->bits;
            for (size_t j = 0; j < words; ++j) candidates[j] &= w[j];
        } else {
            Words both(words, 0);
            for (std::uint32_t r : needed[i]->list)
                if (bit(candidates, static_cast<int>(r))) set_bit(both, static_cast<int>(r));
            candidates = std::move(both);
        }
    }
    const size_t count = count_bits(candidates);
    if (exact) {
        hits.reserve(count);
        append_bits(candidates, hits);
        return;
    }
    const LetterMatcher matcher(folded);
    visit_records(candidates, count, within, [&](int r) {
        if (matcher.holds(question_text(r)) || matcher.holds(answer_text(r))) hits.push_back(r);
    });
}

template <class Visit>
void SearchKeys::visit_records(const std::vector<std::uint64_t>& candidates, size_t count,
                               const std::vector<int>* within, Visit&& visit) const {
    // The records come from the bits, or from within when it holds fewer; either way in file
    // order, with the texts of the next few already being fetched: records far apart in a big
    // book would each cost a trip to memory.
    constexpr size_t kAhead = 8;
    size_t word = 0;
    std::uint64_t left = candidates.empty() ? 0 : candidates[0];
    size_t next_within = 0;
    const bool from_within = within && within->size() < count;
    auto next = [&]() -> int {
        if (from_within) {
            while (next_within < within->size()) {
                const int r = (*within)[next_within++];
                if (bit(candidates, r)) return r;
            }
            return -1;
        }
        while (!left) {
            if (++word >= candidates.size()) return -1;
            left = candidates[word];
        }
        const int r = static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(left)));
        left &= left - 1;
        return r;
    };
    int ahead[kAhead];
    size_t first = 0, held = 0;
    auto fetch = [&](int r) {
        ahead[(first + held++) % kAhead] = r;
        __builtin_prefetch(texts_.constData() + text_start_[static_cast<size_t>(r)]);
    };
    for (int r; held < kAhead && (r = next()) >= 0;) fetch(r);
    while (held > 0) {
        const int r = ahead[first];
        first = (first + 1) % kAhead;
        --held;
        if (const int later = next(); later >= 0) fetch(later);
        visit(r);
    }
}

void SearchKeys::find_in_texts(const Text& folded, const std::vector<int>* within,
                               std::vector<int>& hits) const {
    // The indexed characters of the text, which a record must hold to hold the text. A record
    // holding the text where a character starts is cut there as the text is cut, but for its
    // last three bytes at most, where the text may end inside a character of the record's:
    // a piece of two bytes the text is cut into is a character of the record.
    std::vector<const Words*> held;
    bool one_character = false;
    const qsizetype m = folded.size();
    for (qsizetype at = 0; at < m && !character_slot_.empty();) {
        const auto c = static_cast<unsigned char>(folded[at]);
        const int len = char_length_at(folded.constData() + at, m - at);
        if (len == 2) {
            const std::int16_t slot =
                character_slot_[two_byte_character(c, static_cast<unsigned char>(folded[at + 1]))];
            if (slot >= 0) {
                held.push_back(&characters_[static_cast<size_t>(slot)]);
                one_character = m == 2;
            }
        }
        at += len;
    }
    // Each character once: a long text repeats its frequent characters many times over.
    std::sort(held.begin(), held.end(), std::less<const Words*>());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    // A character is held exactly by the records of its bits.
    if (one_character) {
        hits.reserve(count_bits(*held.front()));
        append_bits(*held.front(), hits);
        return;
    }
    // The records that can hold the text, when known: those that hold its indexed characters,
    // or the earlier hits when they are fewer.
    const size_t words = (static_cast<size_t>(n_) + 63) / 64;
    Words candidates;
    size_t count = static_cast<size_t>(n_);
    if (!held.empty()) {
        candidates = *held.front();
        for (size_t i = 1; i < held.size(); ++i)
            for (size_t j = 0; j < words; ++j) candidates[j] &= (*held[i])[j];
        count = count_bits(candidates);
    } else if (within) {
        candidates.assign(words, ~std::uint64_t{0});  // any record of within
        if (n_ % 64) candidates.back() = (std::uint64_t{1} << (n_ % 64)) - 1;
    }
    const BytesFinder finder(folded.constData(), folded.size());
    // Looking at records one by one costs, for a quarter of them, as much as one pass over all.
    if (std::min(count, within ? within->size() : count) < static_cast<size_t>(n_) / 4) {
        visit_records(candidates, count, within, [&](int r) {
            find_in_records(finder, static_cast<size_t>(r), static_cast<size_t>(r) + 1, hits);
        });
        return;
    }
    find_in_records(finder, 0, static_cast<size_t>(n_), hits);
}

void SearchKeys::find_in_records(const BytesFinder& finder, size_t first, size_t last,
                                 std::vector<int>& hits) const {
    // One search over the questions and answers of the records together, which the text
    // (holding no NUL) never matches across. Each part ends in a NUL, so the walk over the
    // characters of a record before a match goes over its question and its answer as one,
    // cut as each alone is cut, and never looks past the NUL that ends the answer.
    const char* hay = texts_.constData();
    const qsizetype end = text_start_[last];
    qsizetype pos = text_start_[first];
    size_t record = first;
    // A character start, at or before the next match, in the record the last match was in:
    // the walk goes on from there, so a long question costs one walk, however many times its
    // bytes match inside characters.
    qsizetype walked = pos;
    while (pos < end) {
        const qsizetype found = finder.find(hay + pos, end - pos);
        if (found < 0) break;
        const qsizetype h = pos + found;
        if (text_start_[record + 1] <= h) {
            while (text_start_[record + 1] <= h) ++record;
            walked = text_start_[record];
        }
        qsizetype c = walked;
        while (c < h) c += char_length_before_nul(hay + c);
        walked = c;
        if (c == h) {
            hits.push_back(static_cast<int>(record));
            pos = text_start_[record + 1];
        } else {
            pos = h + 1;  // the match began inside a character
        }
    }
}

bool QuizSearchCache::ready(RecordStore& store) const {
    store.go_first();  // takes in what another copy of the program wrote meanwhile
    return current(store);
}

bool QuizSearchCache::current(const RecordStore& store) const {
    return keys_ && generation_ == store.current_generation() && table_ == store.current_snapshot();
}

void QuizSearchCache::prepare(RecordStore& store) {
    if (ready(store) || follow(store)) return;
    install(SearchKeys::make(store.current_snapshot(), store.current_generation()));
}

void QuizSearchCache::install(std::shared_ptr<const SearchKeys> keys) {
    keys_ = std::move(keys);
    table_ = keys_ ? keys_->table() : nullptr;
    generation_ = keys_ ? keys_->generation() : 0;
    following_ = false;
    origin_ = {};
    moved_to_ = {};
    fresh_ = {};
    fresh_table_ = RecordTable();
    history_.clear();
}

bool QuizSearchCache::follow(const RecordStore& store) {
    // Past this many records the keys miss, reading them at every keystroke would cost more
    // than making the keys anew once.
    constexpr size_t kFollowedAtMost = 4096;
    if (current(store)) return true;
    const std::shared_ptr<const RecordTable> now = store.current_snapshot();
    if (!keys_ || !keys_->table() || !table_ || !now) return false;
    // The keys know their fields by number.
    if (now->fields != keys_->table()->fields) return false;
    const RecordTable& was = *table_;
    // Records are in file order, which is the order of their row numbers in the file. A record
    // of the file holding the same row number and the same version as one the keys follow is
    // the same record, unchanged; every other record is read directly.
    auto in_order = [](const std::vector<sqlite3_int64>& rows) {
        return std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<>()) == rows.end();
    };
    if (!in_order(was.rowids) || !in_order(now->rowids)) return false;
    const size_t n = now->row_count();
    std::vector<int> origin(n, -1);
    std::vector<int> fresh;
    for (size_t j = 0, i = 0; j < n; ++j) {
        while (i < was.row_count() && was.rowids[i] < now->rowids[j]) ++i;
        if (i < was.row_count() && was.rowids[i] == now->rowids[j] &&
            was.fingerprints[i] == now->fingerprints[j])
            origin[j] = following_ ? origin_[i] : static_cast<int>(i);
        if (origin[j] < 0) {
            fresh.push_back(static_cast<int>(j));
            if (fresh.size() > kFollowedAtMost) return false;
        }
    }
    // Keys of a big book most of whose records are gone (emptied or replaced) would only hold
    // their memory: made anew instead.
    const size_t made_from = static_cast<size_t>(keys_->record_count());
    if (made_from > kFollowedAtMost && n - fresh.size() < made_from / 2) return false;
    std::vector<int> moved_to(static_cast<size_t>(keys_->record_count()), -1);
    for (size_t j = 0; j < n; ++j)
        if (origin[j] >= 0) moved_to[static_cast<size_t>(origin[j])] = static_cast<int>(j);
    RecordTable fresh_table;
    fresh_table.fields = now->fields;
    std::vector<Text> values(now->fields.size());
    for (int j : fresh) {
        const size_t r = static_cast<size_t>(j);
        for (size_t f = 0; f < values.size(); ++f) values[f] = now->cell_text(r, f);
        fresh_table.put_row(fresh_table.row_count(), false, now->rowids[r], now->fingerprints[r],
                            values);
    }
    table_ = now;
    generation_ = store.current_generation();
    following_ = true;
    origin_ = std::move(origin);
    moved_to_ = std::move(moved_to);
    fresh_ = std::move(fresh);
    fresh_table_ = std::move(fresh_table);
    history_.clear();  // numbers of the records as they were
    return true;
}

SearchHits QuizSearchCache::search(RecordStore& store, const Text& s) {
    prepare(store);
    return find(s);
}

SearchHits QuizSearchCache::search_if_current(const RecordStore& store, const Text& s) {
    return current(store) ? find(s) : nullptr;
}

std::vector<int> QuizSearchCache::find_in_step(const Text& s,
                                               const std::vector<int>* within) const {
    if (!following_) return keys_->find(s, within);
    // The earlier hits that narrow the search, as records of the keys.
    std::vector<int> within_keys;
    if (within) {
        within_keys.reserve(within->size());
        for (int r : *within)
            if (const int k = origin_[static_cast<size_t>(r)]; k >= 0) within_keys.push_back(k);
    }
    const std::vector<int> found = keys_->find(s, within ? &within_keys : nullptr);
    const std::vector<int> fresh_hits = search_table_directly(&fresh_table_, s);
    // Both in file order, merged into it.
    std::vector<int> hits;
    hits.reserve(found.size() + fresh_hits.size());
    auto f = fresh_hits.begin();
    for (int k : found) {
        const int r = moved_to_[static_cast<size_t>(k)];
        if (r < 0) continue;  // deleted or changed since: read directly, if still there
        for (; f != fresh_hits.end() && fresh_[static_cast<size_t>(*f)] < r; ++f)
            hits.push_back(fresh_[static_cast<size_t>(*f)]);
        hits.push_back(r);
    }
    for (; f != fresh_hits.end(); ++f) hits.push_back(fresh_[static_cast<size_t>(*f)]);
    return hits;
}

SearchHits QuizSearchCache::find(const Text& s) {
    for (auto it = history_.begin(); it != history_.end(); ++it) {
        if (it->needle == s) {
            // Move it to the newest place so a run of back-and-forth stays remembered.
            std::rotate(it, it + 1, history_.end());
            return history_.back().hits;
        }
    }
    // A text that extends an earlier one can only hit records that the earlier one hit.
    const Past* base = nullptr;
    for (const Past& p : history_)
        if (s.startsWith(p.needle) && (!base || p.needle.size() > base->needle.size())) base = &p;
    std::vector<int> hits = find_in_step(s, base ? base->hits.get() : nullptr);
    history_.push_back(Past{s, std::make_shared<const std::vector<int>>(std::move(hits))});
    size_t held = 0;
    for (const Past& p : history_) held += p.hits->size();
    while (history_.size() > 1 && (history_.size() > kHistory || held > kHistoryHits)) {
        held -= history_.front().hits->size();
        history_.erase(history_.begin());
    }
    return history_.back().hits;
}
