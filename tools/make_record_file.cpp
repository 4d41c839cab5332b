// Turns a sample record file kept as text (UTF-8, tab-separated, field names on the first
// line, \t \n \r \\ escapes inside fields) into a record file, unless that file already exists:
// a build never overwrites a player's data.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <string>

#include "record_store.h"

namespace {

Text unescape(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            char e = field[++i];
            out += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            out += c;
        }
    }
    return text_from_utf8(std::string_view(out.constData(), out.size()));
}

std::vector<Text> split_line(const QByteArray& line) {
    std::vector<Text> fields;
    for (const QByteArray& f : line.split('\t')) fields.push_back(unescape(f));
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_record_file <input.tsv> <output record file>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (QFile::exists(out)) return 0;
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.isEmpty()) return 1;
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    const std::vector<Text> fields = split_line(lines.takeFirst());
    // Written to a temporary name first, so an interrupted build leaves no half file behind.
    const QString tmp = out + ".part";
    QFile::remove(tmp);
    {
        // The store makes the file with its fields, as the program would.
        RecordStore store;
        const Text path = to_text(tmp);
        if (!store.open_file(path, gbk("sample"), false, fields)) {
            std::fprintf(stderr, "cannot create %s\n", tmp.toLocal8Bit().constData());
            return 1;
        }
    }
    // The records go in one transaction: a store commits each add, which takes a sync of
    // the disk per record, and a half-written temporary file is of no use anyway.
    sqlite3* db = nullptr;
    const bool written = [&] {
        if (sqlite3_open(QFile::encodeName(tmp).constData(), &db) != SQLITE_OK) return false;
        std::string sql = "INSERT INTO records VALUES(?";
        for (size_t i = 1; i < fields.size(); ++i) sql += ",?";
        sql += ")";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return false;
        bool ok = true;
        for (const QByteArray& line : lines) {
            if (line.isEmpty()) continue;
            const std::vector<Text> values = split_line(line);
            for (size_t i = 0; i < fields.size(); ++i) {
                const std::string v = i < values.size() ? text_to_utf8(values[i]) : std::string();
                sqlite3_bind_text(st, static_cast<int>(i) + 1, v.data(), static_cast<int>(v.size()),
                                  SQLITE_TRANSIENT);
            }
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }();
    if (!written) std::fprintf(stderr, "%s: %s\n", argv[2], sqlite3_errmsg(db));
    sqlite3_close(db);
    return written && QFile::rename(tmp, out) ? 0 : 1;
}
