// The built-in icon, button and formation pictures are linked in and load through Qt's image
// readers.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <set>
#include <vector>

TEST(Assets, IconHoldsEightSizesWithTransparentCorners) {
    ASSERT_TRUE(QFile(QStringLiteral(":/icon.ico")).exists());
    QImageReader reader(QStringLiteral(":/icon.ico"));
    ASSERT_EQ(reader.imageCount(), 8);
    std::set<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << "image " << i << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), image.height());
        EXPECT_TRUE(image.hasAlphaChannel()) << image.width();
        // The badge is rounded: its corners must be see-through, its middle solid.
        const int last = image.width() - 1;
        for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << image.width();
        EXPECT_EQ(qAlpha(image.pixel(last / 2, last / 2)), 255) << image.width();
        sizes.insert(image.width());
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 72, 96, 128}));
}

TEST(Assets, ButtonPicturesAreSixteenPixelsSquare) {
    for (const char* name : {":/buttons/add.jpg", ":/buttons/update.jpg", ":/buttons/del.jpg"}) {
        const QImage image(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(16, 16)) << name;
        // Drawn on white: the top-left pixel is background in all three.
        EXPECT_GT(qGray(image.pixel(0, 0)), 240) << name;
    }
}

namespace {

QString formation_picture(int n) {
    return QStringLiteral(":/formations/formation_%1.jpg").arg(n, 2, 10, QChar('0'));
}

// The frame type of a JPEG file: the marker of its first start-of-frame segment, found by
// walking the segments from the start (0xC0 baseline, 0xC2 progressive); 0 when there is none.
int jpeg_frame_marker(const QByteArray& bytes) {
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && uchar(bytes[at]) == 0xFF) {
        const int marker = uchar(bytes[at + 1]);
        // C4 (Huffman tables), C8 and CC are no frames although they share the range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        at += 2 + (uchar(bytes[at + 2]) << 8 | uchar(bytes[at + 3]));
    }
    return 0;
}

// Mean difference per colour channel of two pictures of one size, 0 to 255.
double mean_difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace

TEST(Assets, FormationPicturesAreElevenDistinctProgressiveJpegs) {
    std::vector<QImage> pictures;
    for (int n = 1; n <= 11; ++n) {
        QFile file(formation_picture(n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << n;
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(jpeg_frame_marker(bytes), 0xC2) << n;
        const QImage image = QImage::fromData(bytes, "JPG");
        ASSERT_FALSE(image.isNull()) << n;
        EXPECT_EQ(image.size(), QSize(32, 32)) << n;
        pictures.push_back(image);
    }
    // Every two pictures differ over the whole face, not in a few pixels: each formation has its
    // own ground colour and motif.
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            const double difference = mean_difference(pictures[i], pictures[j]);
            EXPECT_GT(difference, 25.0) << "formations " << i + 1 << " and " << j + 1;
        }
    }
}
