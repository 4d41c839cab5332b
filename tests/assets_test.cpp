// The built-in icon and button pictures are linked in and load through Qt's image readers.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <set>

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
