// Small helpers the widget tests share: a run directory with a quiz file of given records,
// and typing into a widget as a player would.
#pragma once

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "record_store.h"
#include "text.h"

struct QuizRow {
    const char* id;
    const char* question;
    const char* answer;
};

// UTF-8 literals as GBK texts.
inline std::vector<Text> gbk_texts(const std::vector<const char*>& literals) {
    std::vector<Text> out;
    out.reserve(literals.size());
    for (const char* s : literals) out.push_back(gbk(s));
    return out;
}

// A UTF-8 literal in GBK, repeated as often as it fits in n bytes: a long value of the kind
// that costs the most to convert and lay out.
inline Text long_value(const char* utf8, qsizetype n) {
    const Text unit = gbk(utf8);
    return unit.repeated(n / unit.size());
}

// The characters that stand at the left and the right edge of a line edit once it is painted.
struct ShownEnds {
    int left;
    int right;
};
inline ShownEnds shown_ends(QLineEdit* box) {
    box->grab();  // a paint places the text in the box
    const int middle = box->height() / 2;
    return {box->cursorPositionAt(QPoint(3, middle)),
            box->cursorPositionAt(QPoint(box->width() - 3, middle))};
}

// Writes a record file at dir + file_name with the given fields and rows, as texts the file
// holds byte for byte.
inline void write_record_file(const QString& dir, const Text& file_name,
                              const std::vector<Text>& fields,
                              const std::vector<std::vector<Text>>& rows) {
    RecordStore s;
    const Text path = to_text(dir) + file_name;
    s.open_file(path, gbk("fixture"), false, fields);
    s.make_current(path);
    for (const auto& row : rows) s.add_record(row);
}

// The same from UTF-8 literals, each turned into GBK. The file name being a literal here is
// what sends a call with braced literals to this overload, never taking them as raw bytes.
inline void write_record_file(const QString& dir, const char* file_name,
                              const std::vector<const char*>& fields,
                              const std::vector<std::vector<const char*>>& rows) {
    std::vector<std::vector<Text>> values;
    values.reserve(rows.size());
    for (const auto& row : rows) values.push_back(gbk_texts(row));
    write_record_file(dir, gbk(file_name), gbk_texts(fields), values);
}

inline void write_quiz_file(const QString& dir, const std::vector<QuizRow>& rows) {
    std::vector<std::vector<const char*>> r;
    for (const QuizRow& q : rows) r.push_back({q.id, q.question, q.answer});
    write_record_file(dir, "\\qzv.db", {"编号", "问题", "答案"}, r);
}

// Types text one character at a time as key events that carry the character, so Chinese
// reaches the widget as typed (QTest::keyClicks only carries Latin-1).
inline void type_text(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
