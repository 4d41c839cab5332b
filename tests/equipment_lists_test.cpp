// The 48 built-in equipment picture lists: each is linked in with the picture count, capacity
// and length the equipment page is laid out for, and its pictures come out as icons on an
// opaque framed square or as names whose white ground is transparent.
#include "equipment_lists.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "picture_checks.h"
#include "picture_list.h"

namespace {

using namespace equipment;

// Items per slot in each quality, the same number in the icon list and the name list.
struct QualityCounts {
    Quality quality;
    int weapon, necklace, shoes, clothes;
};
const QualityCounts kCounts[] = {
    {Quality::white, 5, 2, 2, 1},  {Quality::green, 4, 2, 2, 2}, {Quality::blue, 5, 2, 3, 3},
    {Quality::purple, 6, 3, 3, 2}, {Quality::gold, 7, 3, 3, 3},  {Quality::darkgold, 5, 3, 3, 2},
};

int u16_at(const QByteArray& b, qsizetype at) {
    return uchar(b[at]) | uchar(b[at + 1]) << 8;
}

// An icon is a square filled to its edges; only the outermost corner pixels are cut away.
void expect_icon(const QImage& icon) {
    const int last = icon.width() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(qAlpha(icon.pixel(last / 2, last / 2)), 255);
    int stray = 0;
    for (int y = 0; y <= last; ++y) {
        for (int x = 0; x <= last; ++x) {
            const bool near_corner = (x < 2 || x > last - 2) && (y < 2 || y > last - 2);
            if (qAlpha(icon.pixel(x, y)) != 255 && !near_corner) ++stray;
        }
    }
    EXPECT_EQ(stray, 0) << "pixels not opaque away from the corners";
}

// A name is dark ink on a transparent ground: the white was masked, no opaque white is left.
void expect_name(const QImage& name) {
    EXPECT_EQ(qAlpha(name.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(name.pixel(name.width() - 1, name.height() - 1)), 0);
    int ink = 0, opaque_white = 0, darkest = 255;
    for (int y = 0; y < name.height(); ++y) {
        for (int x = 0; x < name.width(); ++x) {
            const QRgb c = name.pixel(x, y);
            if (qAlpha(c) == 0) continue;
            ++ink;
            if ((c & 0xffffff) == 0xffffff) ++opaque_white;
            darkest = std::min(darkest, qGray(c));
        }
    }
    EXPECT_GT(ink, 40);
    EXPECT_EQ(opaque_white, 0);
    EXPECT_LT(darkest, 100);
}

TEST(EquipmentLists, EveryListHoldsItsItemsInTheLayoutThePageReads) {
    for (const QualityCounts& row : kCounts) {
        const int counts[] = {row.weapon, row.necklace, row.shoes, row.clothes};
        for (Slot slot : kSlots) {
            const int count = counts[int(slot)];
            // The image list keeps a free cell: past five pictures the bitmaps take a third
            // row of four cells.
            const int capacity = count > 5 ? 11 : 6;
            for (Kind kind : kKinds) {
                SCOPED_TRACE(list_file_name(row.quality, slot, kind));
                const QByteArray list = equipment_list(row.quality, slot, kind);
                ASSERT_GE(list.size(), 36);
                EXPECT_EQ(list.left(8), QByteArray("MITL\0\0\0\xff", 8));
                EXPECT_EQ(u16_at(list, 12), count);
                EXPECT_EQ(u16_at(list, 14), capacity);

                const bool icons = kind == Kind::icons;
                const QSize size = icons ? QSize(74, 74) : QSize(64, 24);
                EXPECT_EQ(u16_at(list, 18), size.width());
                EXPECT_EQ(u16_at(list, 20), size.height());
                const qsizetype length =
                    icons ? (capacity == 6 ? 181304 : 271880) : (capacity == 6 ? 50840 : 76184);
                EXPECT_EQ(list.size(), length);
                EXPECT_EQ(picture_list::list_length(size.width(), size.height(), capacity), length);

                std::set<QByteArray> distinct;
                for (int i = 0; i < count; ++i) {
                    SCOPED_TRACE(i);
                    const QByteArray bmp = picture_at(list, i);
                    const QImage picture = decode(bmp);
                    ASSERT_EQ(picture.size(), size);
                    icons ? expect_icon(picture) : expect_name(picture);
                    distinct.insert(bmp);
                }
                EXPECT_EQ(int(distinct.size()), count) << "two items share a picture";
                EXPECT_TRUE(picture_at(list, count).isEmpty());
            }
        }
    }
}

}  // namespace
