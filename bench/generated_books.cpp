// Generators of question books, written in one transaction straight into the record file's
// table: questions and answers drawn like those of a real book (see question_book_dir), or
// ordinary questions around one very long one.
#include "generated_books.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text.h"

namespace {

// The most frequent characters of Chinese text, most frequent first: the head of the ranking
// the books draw their characters from.
const char* const kCommon =
    "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子"
    "说产种面"
    "而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从"
    "业本去把性"
    "好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比"
    "或但质气第"
    "向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品"
    "式活设及管"
    "特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回"
    "则任取据处"
    "队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清美再"
    "采转更单风"
    "切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今"
    "集温传土许"
    "步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备"
    "半办青省列"
    "习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按"
    "格养易置派"
    "层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严龙飞";

// A generator of our own (SplitMix64) and picks made from its integers alone: the same seed
// gives the same book with every compiler and library, which the distributions of <random>
// do not promise.
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1.
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }
    bool percent(unsigned p) { return next() % 100 < p; }

  private:
    std::uint64_t state_;
};

// A pick among choices by integer weights.
class Weighted {
  public:
    explicit Weighted(const std::vector<std::uint64_t>& weights) {
        std::uint64_t sum = 0;
        for (std::uint64_t w : weights) upto_.push_back(sum += w);
    }
    size_t pick(Draw& d) const {
        const std::uint64_t u = d.next() % upto_.back();
        return static_cast<size_t>(std::upper_bound(upto_.begin(), upto_.end(), u) - upto_.begin());
    }

  private:
    std::vector<std::uint64_t> upto_;  // running sums
};

template <typename T>
struct Choice {
    T value;
    std::uint64_t weight;
};

template <typename T, size_t N>
Weighted weights_of(const Choice<T> (&choices)[N]) {
    std::vector<std::uint64_t> w;
    for (const Choice<T>& c : choices) w.push_back(c.weight);
    return Weighted(w);
}

// Lengths in characters of the sample book's questions (ending included) and answers, by
// how often they occur there.
const Choice<int> kQuestionLengths[] = {
    {6, 1},   {7, 1},   {8, 2},  {9, 7},  {10, 10}, {11, 13}, {12, 9}, {13, 15},
    {14, 24}, {15, 11}, {16, 9}, {17, 9}, {18, 2},  {19, 1},  {20, 2},
};
const Choice<int> kAnswerLengths[] = {{1, 5}, {2, 45}, {3, 34}, {4, 12}, {5, 14}, {6, 2}, {7, 3}};
// How the questions end, as the sample book's do: most of them ask with 是.
const Choice<const char*> kEndings[] = {
    {"是什么", 20},    {"是谁", 20},    {"是哪个", 9},       {"是哪一年", 5}, {"是多少", 6},
    {"是哪座城市", 6}, {"是哪条河", 4}, {"是哪种元素", 2},   {"有多少", 6},   {"在哪里", 5},
    {"叫什么", 6},     {"哪一天", 3},   {"属于哪个国家", 3}, {"有几个", 5},
};
const char* const kLatin[] = {"DNA", "CPU", "H2O",  "CO2", "NaCl", "pH", "Fe", "Au",   "QQ",
                              "VIP", "NPC", "BOSS", "PK",  "A",    "B",  "x",  "WiFi", "GDP"};
const char* const kUnits[] = {"年", "个", "条", "万", "度", "米", "千米", "岁", "次", ""};

// Characters as a real text has them: a Zipf law (the r-th most frequent character r times
// rarer than the first) over the 3,755 characters of GB2312 level 1, most frequent first,
// and three in a thousand from the 3,008 rarer ones of level 2. A book of 100,000 questions
// then holds every level-1 character and a few thousand of level 2, and 的 is in most of
// its questions.
class Characters {
  public:
    explicit Characters(Draw& d) {
        std::vector<std::string> level_1;
        for (int row = 0xB0; row <= 0xD7; ++row)
            for (int cell = 0xA1; cell <= 0xFE; ++cell)
                if (row < 0xD7 || cell <= 0xF9) level_1.push_back(utf8_of(row, cell));
        for (int row = 0xD8; row <= 0xF7; ++row)
            for (int cell = 0xA1; cell <= 0xFE; ++cell) level_2_.push_back(utf8_of(row, cell));
        // The common ones in their order, then the rest of level 1 in an order of the seed's.
        for (const std::string& c : split_characters(kCommon)) ranked_.push_back(c);
        std::vector<std::string> rest;
        for (const std::string& c : level_1)
            if (std::find(ranked_.begin(), ranked_.end(), c) == ranked_.end()) rest.push_back(c);
        for (size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[d.below(i)]);
        ranked_.insert(ranked_.end(), rest.begin(), rest.end());
        std::vector<std::uint64_t> w;
        for (size_t r = 1; r <= ranked_.size(); ++r) w.push_back((std::uint64_t{1} << 40) / r);
        zipf_ = std::make_unique<Weighted>(w);
    }
    const std::string& one(Draw& d) const {
        if (d.next() % 1000 < 3) return level_2_[d.below(level_2_.size())];
        return ranked_[zipf_->pick(d)];
    }

  private:
    static std::string utf8_of(int row, int cell) {
        const char bytes[] = {static_cast<char>(row), static_cast<char>(cell), 0};
        return text_to_utf8(Text(bytes));
    }
    static std::vector<std::string> split_characters(const char* utf8) {
        std::vector<std::string> out;
        for (const char* p = utf8; *p;) {
            const int len = (*p & 0x80) == 0      ? 1
                            : (*p & 0xE0) == 0xC0 ? 2
                            : (*p & 0xF0) == 0xE0 ? 3
                                                  : 4;
            out.emplace_back(p, static_cast<size_t>(len));
            p += len;
        }
        return out;
    }
    std::vector<std::string> ranked_;
    std::vector<std::string> level_2_;
    std::unique_ptr<Weighted> zipf_;
};

size_t utf8_characters(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A number as questions and answers hold them: a year, a count, a small number.
std::string number(Draw& d) {
    switch (d.below(3)) {
        case 0:
            return std::to_string(1000 + d.below(1025));
        case 1:
            return std::to_string(d.below(1000));
        default:
            return std::to_string(d.below(10));
    }
}

class QuestionWriter {
  public:
    explicit QuestionWriter(std::uint64_t seed)
        : draw_(seed),
          chars_(draw_),
          question_lengths_(weights_of(kQuestionLengths)),
          answer_lengths_(weights_of(kAnswerLengths)),
          endings_(weights_of(kEndings)) {}

    // Characters of the ranking, now and then a Latin word or a number among them (percent
    // of the time each), until the text holds `length` characters.
    std::string run(size_t length, unsigned latin, unsigned digits) {
        std::string s;
        size_t have = 0;
        while (have < length) {
            std::string piece;
            if (draw_.percent(latin))
                piece = kLatin[draw_.below(std::size(kLatin))];
            else if (draw_.percent(digits))
                piece = number(draw_);
            else
                piece = chars_.one(draw_);
            have += utf8_characters(piece);
            s += piece;
        }
        return s;
    }

    // About one question in seven holds Latin letters or digits; one in ten quotes a name.
    std::string question() {
        const Choice<const char*>& ending = kEndings[endings_.pick(draw_)];
        const size_t length =
            static_cast<size_t>(kQuestionLengths[question_lengths_.pick(draw_)].value);
        const size_t body =
            std::max<size_t>(2, length - std::min(length, utf8_characters(ending.value)));
        const bool mixed = draw_.percent(15);
        if (body >= 6 && draw_.percent(10)) {
            const size_t quoted = 2 + draw_.below(3);
            return "“" + run(quoted, 0, 0) + "”" + run(body - quoted - 2, 0, 0) + ending.value;
        }
        return run(body, mixed ? 6 : 0, mixed ? 6 : 0) + ending.value;
    }

    // One answer in eight is a number with its unit, one in twenty Latin letters.
    std::string answer() {
        if (draw_.percent(12)) return number(draw_) + kUnits[draw_.below(std::size(kUnits))];
        if (draw_.percent(5)) return kLatin[draw_.below(std::size(kLatin))];
        return run(static_cast<size_t>(kAnswerLengths[answer_lengths_.pick(draw_)].value), 0, 0);
    }

    // A paragraph as a player pastes it from a chat: sentences of the same characters with
    // their punctuation, Latin words and numbers.
    std::string paragraph(size_t length) {
        std::string s;
        size_t have = 0;
        while (have < length) {
            const std::string sentence =
                run(6 + draw_.below(20), 3, 3) + (draw_.percent(70) ? "，" : "。");
            have += utf8_characters(sentence);
            s += sentence;
        }
        return s;
    }

    // A key like the program's own: a date, a time and four random digits.
    std::string id(int i) {
        return "2024" + std::to_string(1 + i % 12) + std::to_string(1 + i % 28) +
               std::to_string(i % 24) + std::to_string(i % 60) + std::to_string(i % 60) +
               std::to_string(1000 + draw_.below(9000));
    }

  private:
    Draw draw_;
    Characters chars_;
    Weighted question_lengths_, answer_lengths_, endings_;
};

// Opens file as a new quiz record file with the program's three fields and starts the
// transaction that end_book commits, so a book is written in one go.
sqlite3* begin_book(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE records(\"编号\" TEXT NOT NULL DEFAULT '', \"问题\" TEXT NOT NULL "
                 "DEFAULT '', \"答案\" TEXT NOT NULL DEFAULT ''); BEGIN",
                 nullptr, nullptr, nullptr);
    return db;
}

void end_book(sqlite3* db) {
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void write_book(const QString& file, int n) {
    QuestionWriter writer(static_cast<std::uint64_t>(n));
    sqlite3* db = begin_book(file);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?,?,?)", -1, &st, nullptr);
    for (int i = 0; i < n; ++i) {
        const std::string id = writer.id(i);
        const std::string q = writer.question();
        const std::string a = writer.answer();
        sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, q.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, a.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    end_book(db);
}

}  // namespace

QString question_book_dir(int n) {
    // The name says how the book is made: a book made another way is never taken for it.
    const QString dir = QDir::tempPath() + QStringLiteral("/qelvar-bench-zipf-book-%1").arg(n);
    QDir().mkpath(dir);
    const QString file = dir + "/qzv.db";
    if (!QFile::exists(file)) {
        const QString part = file + ".part";
        QFile::remove(part);
        write_book(part, n);
        QFile::rename(part, file);
    }
    return dir;
}

QString pasted_paragraph(int characters) {
    QuestionWriter writer(0x9A57E);
    return QString::fromStdString(writer.paragraph(static_cast<size_t>(characters)))
        .left(characters);
}

QString long_question_book_dir(int bytes) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto& dir = dirs[bytes];
    if (dir) return dir->path();
    dir = std::make_unique<QTemporaryDir>();
    sqlite3* db = begin_book(dir->path() + "/qzv.db");
    sqlite3_exec(db,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<100)"
                 " INSERT INTO records SELECT i, '第' || i || '个问题是什么', '答案' || i FROM n;",
                 nullptr, nullptr, nullptr);
    QString text;
    const QString piece = QStringLiteral("中国的首都是北京ABC长城在哪里\n");  // 40 GBK bytes
    while (text.size() * 2 < bytes) text += piece;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES('long', ?, '很长的问题')", -1, &st, nullptr);
    const QByteArray u = text.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_exec(db,
                 "WITH RECURSIVE n(i) AS (SELECT 101 UNION ALL SELECT i+1 FROM n WHERE i<200)"
                 " INSERT INTO records SELECT i, '第' || i || '个问题是什么', '答案' || i FROM n;",
                 nullptr, nullptr, nullptr);
    end_book(db);
    return dir->path();
}
