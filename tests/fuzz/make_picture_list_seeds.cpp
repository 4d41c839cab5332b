// Writes small writer-made picture lists, each behind an index byte, as the fuzzer's seeds:
// make_picture_list_seeds DIR
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

#include "picture_list.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_list_seeds DIR\n");
        return 2;
    }
    struct Seed {
        int width, height, count, index;
    };
    // Tiny pictures keep the lists short, so mutations land on the headers often.
    const Seed seeds[] = {{1, 1, 1, 0}, {3, 2, 5, 4}, {2, 3, 7, 6}, {9, 1, 11, 10}, {4, 4, 6, 2}};
    int n = 0;
    for (const Seed& s : seeds) {
        std::vector<QImage> pictures;
        for (int i = 0; i < s.count; ++i) {
            QImage image(s.width, s.height, QImage::Format_ARGB32);
            for (int y = 0; y < s.height; ++y) {
                for (int x = 0; x < s.width; ++x) {
                    image.setPixel(x, y, qRgba(i * 20, x * 40, y * 40, (x + y + i) % 3 ? 255 : 0));
                }
            }
            pictures.push_back(image);
        }
        QFile file(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/seed%1").arg(n++));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(QByteArray(1, char(s.index)) + make_picture_list(pictures));
    }
    return 0;
}
