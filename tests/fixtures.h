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

// Writes a record file at dir + file_name with the given fields and rows (UTF-8 literals).
inline void write_record_file(const QString& dir, const char* file_name,
                              const std::vector<const char*>& fields,
                              const std::vector<std::vector<const char*>>& rows) {
    RecordStore s;
    std::vector<Text> f;
    for (const char* name : fields) f.push_back(gbk(name));
    const Text path = to_text(dir) + gbk(file_name);
    s.open_file(path, gbk("fixture"), false, f);
    s.make_current(path);
    for (const auto& row : rows) {
        std::vector<Text> values;
        for (const char* v : row) values.push_back(gbk(v));
        s.add_record(values);
    }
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
