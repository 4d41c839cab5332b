// Reading pictures back in tests. Qt Gui only, no widgets, so the tests of widget-free code
// can use it too.
#pragma once

#include <QByteArray>
#include <QImage>

// A BMP as 32-bit ARGB pixels, so pixels compare the same whatever depth the file has; null
// when the bytes are no readable BMP.
inline QImage decode(const QByteArray& bmp) {
    const QImage image = QImage::fromData(bmp, "BMP");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The colour at the centre, away from a transparent corner, with its alpha taken as opaque;
// 0 for no picture.
inline QRgb centre_of(const QImage& image) {
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) | 0xFF000000;
}
