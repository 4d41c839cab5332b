// Turns a sample record file kept as text (UTF-8, tab-separated, field names on the first
// line, \t \n \r \\ escapes inside fields) into a record file, unless that file already exists:
// a build never overwrites a player's data.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <vector>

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
        RecordStore store;
        const Text path = to_text(tmp);
        store.open_file(path, gbk("sample"), false, fields);
        store.make_current(path);
        std::vector<std::vector<Text>> rows;
        for (const QByteArray& line : lines)
            if (!line.isEmpty()) rows.push_back(split_line(line));
        // One transaction: a commit per record would sync the disk for every one of them.
        const StoreResult r = store.add_records(rows);
        if (!r.ok) {
            std::fprintf(stderr, "%s %s\n", r.error.toUtf8().constData(),
                         r.detail.toUtf8().constData());
            return 1;
        }
    }
    return QFile::rename(tmp, out) ? 0 : 1;
}
