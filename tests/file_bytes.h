// Whole files as bytes, for tests and benchmarks that lay out or check files by hand. Qt Core
// only, so the tests of widget-free code can use it too.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes bytes as the whole file at path, making its folder first; false when any step failed.
inline bool write_file_bytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

// The whole file at path; empty when it cannot be opened.
inline QByteArray read_file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
