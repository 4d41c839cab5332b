// What the picture tools share: name pictures made see-through around the letters, and files
// written whole or not at all.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>

// Every pure white pixel of an ARGB32 picture becomes transparent; the anti-aliased edges of
// dark strokes drawn on white stay, so the grid's colour shows around the letters.
inline void make_white_transparent(QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF) line[x] = qRgba(0, 0, 0, 0);
    }
}

// Writes the bytes through a temporary file that replaces the file only once complete, so an
// interrupted run leaves no half file that a later run would take for the real one.
inline bool save_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}
