// Writes a small picture list, takes one picture out of it and saves that as PNG, so the
// reader's output can be looked at by eye: picture_list_demo OUT.png [INDEX]
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "picture_list.h"

namespace {

// A 74x74 icon: a coloured disc with the picture's number, on a transparent ground.
QImage icon(int index) {
    QImage image(74, 74, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(index * 50 % 360, 200, 230));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QRectF(4, 4, 66, 66));
    painter.setBrush(Qt::black);
    for (int i = 0; i <= index; ++i) painter.drawRect(QRectF(14 + i * 7, 33, 4, 8));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_list_demo OUT.png [INDEX]\n");
        return 2;
    }
    const int index = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<QImage> pictures;
    for (int i = 0; i < 7; ++i) pictures.push_back(icon(i));
    const PictureList list = make_picture_list(pictures);
    const QImage picture = QImage::fromData(picture_at(list, index), "BMP");
    if (picture.isNull()) {
        std::fprintf(stderr, "no picture %d in a list of 7\n", index);
        return 1;
    }
    // Put it on a checkerboard twice its size so that transparency shows.
    QImage sheet(picture.width() * 2 + 12, picture.height() * 2 + 12, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int y = 0; y < sheet.height(); y += 8) {
        for (int x = 0; x < sheet.width(); x += 8) {
            painter.fillRect(x, y, 8, 8, (x + y) / 8 % 2 ? QColor(200, 200, 200) : Qt::white);
        }
    }
    painter.drawImage(QRect(6, 6, picture.width() * 2, picture.height() * 2), picture);
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) return 1;
    std::printf("list of %lld bytes, picture %d is %dx%d\n", static_cast<long long>(list.size()),
                index, picture.width(), picture.height());
    return 0;
}
