// Generators of question books, written in one transaction straight into the record file's
// table: Chinese questions of 8-40 characters with some Latin letters and digits and answers
// of 1-12 characters, or ordinary questions around one very long one.
#include "generated_books.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Common characters, so the pinyin keys look like those of real questions.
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

std::vector<std::string> split_characters(const char* utf8) {
    std::vector<std::string> out;
    for (const char* p = utf8; *p;) {
        int len = (*p & 0x80) == 0 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : 4;
        out.emplace_back(p, len);
        p += len;
    }
    return out;
}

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
    const std::vector<std::string> chars = split_characters(kCommon);
    const char* latin[] = {"A", "B", "DNA", "CPU", "VIP", "QQ", "PK", "NPC", "BOSS", "x", "y"};
    std::mt19937 rng(static_cast<unsigned>(n));
    auto text = [&](int lo, int hi, bool mixed) {
        std::string s;
        const int len = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
        for (int i = 0; i < len; ++i) {
            const unsigned r = rng() % 100;
            if (mixed && r < 3)
                s += latin[rng() % std::size(latin)];
            else if (mixed && r < 5)
                s += std::to_string(rng() % 1000);
            else
                s += chars[rng() % chars.size()];
        }
        return s;
    };
    sqlite3* db = begin_book(file);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?,?,?)", -1, &st, nullptr);
    for (int i = 0; i < n; ++i) {
        const std::string id = "2024" + std::to_string(1 + i % 12) + std::to_string(1 + i % 28) +
                               std::to_string(i % 24) + std::to_string(i % 60) +
                               std::to_string(i % 60) + std::to_string(1000 + rng() % 9000);
        const std::string q = text(8, 40, true) + "？";
        const std::string a = text(1, 12, i % 5 == 0);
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
    const QString dir = QDir::tempPath() + QStringLiteral("/qelvar-bench-book-%1").arg(n);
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
