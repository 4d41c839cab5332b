// Picture lists: the writer's exact layout, taking single pictures out, and a reader that
// stays inside the buffer whatever the bytes.
#include "picture_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <random>

#include "file_bytes.h"
#include "finishes.h"
#include "picture_checks.h"

namespace {

// A picture whose every pixel tells which picture and which position it came from.
QImage numbered_picture(int index, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red carries the picture's index and green and blue carry the column and row, so a
            // pixel taken from the wrong picture or spot no longer matches. For example, picture 2
            // at (5, 3) is qRgb(70, 15, 21).
            image.setPixel(x, y, qRgb(10 + index * 30, x * 3 % 256, y * 7 % 256));
        }
    }
    return image;
}

std::vector<QImage> numbered_pictures(int count, int width, int height) {
    std::vector<QImage> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(numbered_picture(i, width, height));
    return pictures;
}

// Assembles four bytes little-endian, so bytes 01 02 03 04 read as 0x04030201. There is no bounds
// check, so callers only pass offsets they know lie at least four bytes inside the buffer.
uint32_t u32_at(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16_at(const QByteArray& b, qsizetype at) {
    return uint16_t(uchar(b[at]) | uchar(b[at + 1]) << 8);
}
void set_u16(QByteArray& b, qsizetype at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
// Writes the low half at `at` and the high half two bytes on, the same little-endian order u32_at
// reads back.
void set_u32(QByteArray& b, qsizetype at, uint32_t v) {
    set_u16(b, at, v & 0xFFFF);
    set_u16(b, at + 2, uint16_t(v >> 16));
}

// Where things are in a list of the given shape, worked out here from the layout rather
// than taken from the code under test.
struct Shape {
    // Cells sit four to a grid row, so capacity 6 makes two cell rows and capacity 11 makes three.
    int width, height, capacity;
    int grid_width() const { return 4 * width; }
    int grid_height() const { return (capacity + 3) / 4 * height; }
    // The 36-byte list head, then the picture bitmap's 14-byte file header and 40-byte info
    // header.
    qsizetype pixels_at() const { return 36 + 54; }
    // The colour bitmap uses 4 bytes per pixel and the mask bitmap starts right after it. For
    // 74x74 with capacity 6 that is 90 + 296 * 148 * 4 = 175322.
    qsizetype mask_at() const { return pixels_at() + qsizetype{grid_width()} * grid_height() * 4; }
    // Mask rows hold 1 bit per pixel, padded to whole 32-bit words: 296 pixels need 10 words,
    // which is 40 bytes.
    int mask_row() const { return (grid_width() + 31) / 32 * 4; }
    // Skips the mask's 14- and 40-byte headers plus its 8-byte palette of two entries.
    qsizetype mask_bits_at() const { return mask_at() + 62; }
    // stored_row counts from the bottom, because the bitmaps keep their rows bottom first.
    qsizetype pixel(int stored_row, int gx) const {
        return pixels_at() + (qsizetype{stored_row} * grid_width() + gx) * 4;
    }
    bool mask_bit(const QByteArray& list, int stored_row, int gx) const {
        const uchar byte =
            uchar(list[mask_bits_at() + qsizetype{stored_row} * mask_row() + gx / 8]);
        // The leftmost pixel sits in the high bit of each byte, so gx 9 reads byte 1, bit 6.
        return (byte >> (7 - gx % 8)) & 1;
    }
};

struct LayoutCase {
    int width, height, count, capacity, grid_width, grid_height, mask_row;
    qsizetype length;
};

TEST(PictureList, WriterLayout) {
    // Each length is the sum Shape gives. For 74x74 with capacity 6: 175322 + 62 + 40 * 148 mask
    // bytes = 181304. Count 5 still fits capacity 6 and so gives the same length.
    const LayoutCase cases[] = {
        {74, 74, 1, 6, 296, 148, 40, 181304},  {74, 74, 5, 6, 296, 148, 40, 181304},
        {74, 74, 7, 11, 296, 222, 40, 271880}, {64, 24, 3, 6, 256, 48, 32, 50840},
        {64, 24, 6, 11, 256, 72, 32, 76184},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " count " << c.count);
        const PictureList list = make_picture_list(numbered_pictures(c.count, c.width, c.height));
        // The assertion stops this case before the field reads below run past a list that is too
        // short.
        ASSERT_EQ(list.size(), c.length);
        EXPECT_EQ(picture_list::list_length(c.width, c.height, c.capacity), c.length);

        // The fixed head bytes are compared exactly as they stand.
        const QByteArray head = QByteArray("MITL\0\0\0\xFFIL\x01\x01", 12);
        EXPECT_EQ(list.left(12), head);
        EXPECT_EQ(u16_at(list, 12), c.count);
        EXPECT_EQ(u16_at(list, 14), c.capacity);
        EXPECT_EQ(u16_at(list, 16), 4);
        EXPECT_EQ(u16_at(list, 18), c.width);
        EXPECT_EQ(u16_at(list, 20), c.height);
        EXPECT_EQ(u32_at(list, 22), 0x00FFFFFFu);
        EXPECT_EQ(u16_at(list, 26), 0x0021);
        EXPECT_EQ(list.mid(28, 8), QByteArray(8, char(0xFF)));

        // Picture bitmap: file header, then the 40-byte info header.
        const uint32_t pixel_bytes = uint32_t(c.grid_width * c.grid_height * 4);
        // In order: file size (headers only, 54), reserved, pixel offset 54, info header size 40,
        // then the grid's width and height. The height is positive, which in BMP means rows are
        // stored bottom first.
        const uint32_t picture_header[] = {
            54, 0, 54, 40, uint32_t(c.grid_width), uint32_t(c.grid_height)};
        EXPECT_EQ(list.mid(36, 2), "BM");
        for (int i = 0; i < 6; ++i) EXPECT_EQ(u32_at(list, 38 + 4 * i), picture_header[i]) << i;
        EXPECT_EQ(u16_at(list, 62), 1);
        EXPECT_EQ(u16_at(list, 64), 32);
        EXPECT_EQ(u32_at(list, 66), 0u);
        EXPECT_EQ(u32_at(list, 70), pixel_bytes);
        EXPECT_EQ(list.mid(74, 16), QByteArray(16, '\0'));

        const Shape shape{c.width, c.height, c.capacity};
        const qsizetype m = shape.mask_at();
        // The offsets are 62 rather than 54 because the mask's two-entry palette follows its
        // headers.
        const uint32_t mask_header[] = {
            62, 0, 62, 40, uint32_t(c.grid_width), uint32_t(c.grid_height)};
        EXPECT_EQ(list.mid(m, 2), "BM");
        for (int i = 0; i < 6; ++i) EXPECT_EQ(u32_at(list, m + 2 + 4 * i), mask_header[i]) << i;
        EXPECT_EQ(u16_at(list, m + 26), 1);
        EXPECT_EQ(u16_at(list, m + 28), 1);
        EXPECT_EQ(u32_at(list, m + 30), 0u);
        EXPECT_EQ(u32_at(list, m + 34), uint32_t(c.mask_row * c.grid_height));
        EXPECT_EQ(list.mid(m + 38, 16), QByteArray(16, '\0'));
        // The palette is black then white, each entry a 4-byte colour.
        EXPECT_EQ(list.mid(m + 54, 8), QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));

        // Cells past the last picture stay blank in both bitmaps.
        bool blank = true;
        // Goes over every cell of whole grid rows, not only up to capacity. For 74x74 with one
        // picture the grid has 2 rows of 4 = 8 cells, so cells 1 to 7 are checked.
        for (int cell = c.count; cell < c.grid_height / c.height * 4; ++cell) {
            const int top = cell / 4 * c.height, left = cell % 4 * c.width;
            for (int y = 0; y < c.height; ++y) {
                // Turns the top-down row within the cell into the bottom-up stored row.
                const int stored = c.grid_height - 1 - (top + y);
                for (int x = 0; x < c.width; ++x) {
                    blank = blank && u32_at(list, shape.pixel(stored, left + x)) == 0 &&
                            !shape.mask_bit(list, stored, left + x);
                }
            }
        }
        EXPECT_TRUE(blank);
    }
}

// The counts sit on and around each step of capacity. The head at 14 and the total length must
// follow the same value that capacity_for gives.
TEST(PictureList, Capacity) {
    const std::pair<int, int> cases[] = {{1, 6},   {5, 6},   {6, 11},  {7, 11},
                                         {10, 11}, {11, 15}, {14, 15}, {15, 19}};
    for (auto [count, capacity] : cases) {
        EXPECT_EQ(picture_list::capacity_for(count), capacity) << count;
        const PictureList list = make_picture_list(numbered_pictures(count, 3, 2));
        EXPECT_EQ(u16_at(list, 14), capacity) << count;
        EXPECT_EQ(list.size(), picture_list::list_length(3, 2, capacity)) << count;
    }
}

struct CellCase {
    int width, height, count, index;
    int bottom_stored_row, left;  // where the cell sits in the stored grid
};

TEST(PictureList, TakesPictureFromItsCell) {
    // As an example of the cell positions, 64x24 with count 7 and index 3 gives capacity 11. That
    // is 72 grid rows, with cell row 0 and column 3, so left is 192 and the bottom stored row is
    // 72 - 1 - 23 = 48.
    const CellCase cases[] = {
        {74, 74, 1, 0, 74, 0},    // the one picture is the top-left cell: the last stored rows
        {74, 74, 5, 4, 0, 0},     // second cell row of a 2-row grid: stored rows 0-73
        {74, 74, 7, 6, 74, 148},  // capacity 11: cell row 1, column 2
        {64, 24, 7, 3, 48, 192},  // top row, last column
        {64, 24, 6, 5, 24, 64},   // middle row of three
        {64, 24, 2, 0, 24, 0},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " count " << c.count
                                        << " picture " << c.index);
        const auto pictures = numbered_pictures(c.count, c.width, c.height);
        const PictureList list = make_picture_list(pictures);
        const Shape shape{c.width, c.height, picture_list::capacity_for(c.count)};
        const QImage& source = pictures[size_t(c.index)];

        // The writer put the picture where the layout says, bottom row first.
        bool in_cell = true;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Picture row y counts from the top and stored rows from the bottom, so y 0 lands
                // on stored row bottom + height - 1.
                const qsizetype at =
                    shape.pixel(c.bottom_stored_row + c.height - 1 - y, c.left + x);
                // The stored colour word has a zero top byte, so the source's alpha is masked off
                // before comparing.
                in_cell = in_cell && u32_at(list, at) == (source.pixel(x, y) & 0x00FFFFFF);
            }
        }
        EXPECT_TRUE(in_cell);

        const QByteArray bmp = picture_at(list, c.index);
        const QImage picture = decode(bmp);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(c.width, c.height));
        EXPECT_TRUE(picture.hasAlphaChannel());
        EXPECT_EQ(picture, source);
        // A 14-byte file header, a 108-byte info header and 4 bytes per pixel. 32-bit rows need no
        // padding.
        EXPECT_EQ(bmp.size(), 14 + 108 + c.width * c.height * 4);
    }
}

TEST(PictureList, MaskBecomesTransparency) {
    // Alpha below 128 is transparent; 128 and above keeps the colour, made fully opaque.
    std::vector<QImage> pictures = numbered_pictures(6, 9, 5);
    // The table index (x + 2y + i) % 6 walks through every entry across each picture, so each
    // picture has pixels just below, at and above 128.
    auto alpha_of = [](int i, int x, int y) {
        const int a[] = {0, 127, 128, 255, 255, 40};
        return a[(x + 2 * y + i) % 6];
    };
    for (int i = 0; i < 6; ++i) {
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 9; ++x) {
                const QRgb c = pictures[size_t(i)].pixel(x, y);
                pictures[size_t(i)].setPixel(
                    x, y, qRgba(qRed(c), qGreen(c), qBlue(c), alpha_of(i, x, y)));
            }
        }
    }
    const PictureList list = make_picture_list(pictures);
    // Six pictures give capacity 11, so the grid is 36x15.
    const Shape shape{9, 5, 11};
    for (int i = 0; i < 6; ++i) {
        const QImage picture = decode(picture_at(list, i));
        ASSERT_EQ(picture.size(), QSize(9, 5)) << i;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool transparent = alpha_of(i, x, y) < 128;
                // For example, i = 5 at (0, 0) gives alpha 40, which is transparent. It sits at
                // stored row 15 - 1 - 5 = 9 and gx 9.
                const int stored = shape.grid_height() - 1 - (i / 4 * 5 + y);
                const int gx = i % 4 * 9 + x;
                ASSERT_EQ(shape.mask_bit(list, stored, gx), transparent)
                    << i << " " << x << "," << y;
                const QRgb got = picture.pixel(x, y);
                if (transparent) {
                    // A transparent pixel's colour word is a fixed value, whatever colour it had
                    // before.
                    EXPECT_EQ(u32_at(list, shape.pixel(stored, gx)), 0x00FFFFFFu);
                    EXPECT_EQ(qAlpha(got), 0);
                } else {
                    // Kept pixels come back with their colour and full alpha, whether their alpha
                    // was 128 or 255.
                    EXPECT_EQ(got, pictures[size_t(i)].pixel(x, y) | 0xFF000000);
                }
            }
        }
    }
}

TEST(PictureList, WriterRejectsUnfitPictures) {
    EXPECT_TRUE(make_picture_list({}).isEmpty());
    // The pictures differ in height: 4x4 next to 4x5.
    EXPECT_TRUE(
        make_picture_list({numbered_picture(0, 4, 4), numbered_picture(1, 4, 5)}).isEmpty());
    EXPECT_TRUE(make_picture_list({numbered_picture(0, 4, 4), QImage()}).isEmpty());
    // A width of 70000 cannot fit the 16-bit width the head keeps at offset 18.
    EXPECT_TRUE(make_picture_list({QImage(70000, 1, QImage::Format_ARGB32)}).isEmpty());
}

struct BadCase {
    const char* what;
    int index;
    void (*spoil)(QByteArray&);
};

TEST(PictureList, EmptyForBadIndexOrBuffer) {
    // A 64x24 list of 6 pictures: 11 cells, grid 256x72, mask at 90 + 73728.
    const qsizetype mask_at = 90 + 256 * 72 * 4;
    // Each case spoils one field of a fresh copy. The picture header fields are at 36 plus their
    // BMP offsets: info size at 50, width 54, height 58, depth 64, compression 66. Count 12 passes
    // the 12 cells but not capacity 11. Count 13 with capacity 13 passes the capacity test but not
    // the 12 cells that 72 rows hold.
    const BadCase cases[] = {
        {"index at count", 6, [](QByteArray&) {}},
        {"index past count", 9, [](QByteArray&) {}},
        {"index past the cells", 40000, [](QByteArray&) {}},
        {"negative index", -1, [](QByteArray&) {}},
        {"empty buffer", 0, [](QByteArray& b) { b.clear(); }},
        {"head only", 0, [](QByteArray& b) { b.truncate(36); }},
        {"one byte short", 0, [](QByteArray& b) { b.chop(1); }},
        {"mask header cut", 0, [](QByteArray& b) { b.truncate(mask_at + 20); }},
        {"pixels cut", 0, [](QByteArray& b) { b.truncate(mask_at - 1); }},
        {"tag", 0, [](QByteArray& b) { b[0] = 'X'; }},
        {"fixed bytes", 0, [](QByteArray& b) { b[7] = 0; }},
        {"head magic", 0, [](QByteArray& b) { b[9] = 'X'; }},
        {"version", 0, [](QByteArray& b) { set_u16(b, 10, 0x0600); }},
        {"count beyond capacity", 0, [](QByteArray& b) { set_u16(b, 12, 12); }},
        {"count beyond the cells", 0,
         [](QByteArray& b) { set_u16(b, 12, 13), set_u16(b, 14, 13); }},
        {"zero width", 0, [](QByteArray& b) { set_u16(b, 18, 0); }},
        {"width not a quarter of the bitmap", 0, [](QByteArray& b) { set_u16(b, 18, 65); }},
        {"height not dividing the bitmap", 0, [](QByteArray& b) { set_u16(b, 20, 25); }},
        {"no mask flag", 0, [](QByteArray& b) { set_u16(b, 26, 0x0020); }},
        {"24-bit flag", 0, [](QByteArray& b) { set_u16(b, 26, 0x0019); }},
        {"not BM", 0, [](QByteArray& b) { b[36] = 'X'; }},
        {"info header size", 0, [](QByteArray& b) { set_u32(b, 50, 108); }},
        {"bitmap height huge", 0, [](QByteArray& b) { set_u32(b, 58, 0x7FFFFFF8); }},
        {"bitmap height negative", 0, [](QByteArray& b) { set_u32(b, 58, uint32_t(-72)); }},
        {"bitmap width huge", 0, [](QByteArray& b) { set_u32(b, 54, 0x7FFFFFFF); }},
        {"24 bpp", 0, [](QByteArray& b) { set_u16(b, 64, 24); }},
        {"compressed", 0, [](QByteArray& b) { set_u32(b, 66, 3); }},
        {"mask not BM", 0, [](QByteArray& b) { b[mask_at] = 'X'; }},
        {"mask height", 0, [](QByteArray& b) { set_u32(b, mask_at + 22, 48); }},
        {"mask 8 bpp", 0, [](QByteArray& b) { set_u16(b, mask_at + 28, 8); }},
    };
    // The unspoilt list must read first, or every empty result below would pass for the wrong
    // reason.
    const PictureList good = make_picture_list(numbered_pictures(6, 64, 24));
    ASSERT_FALSE(picture_at(good, 0).isEmpty());
    for (const BadCase& c : cases) {
        QByteArray list = good;
        c.spoil(list);
        EXPECT_TRUE(picture_at(list, c.index).isEmpty()) << c.what;
    }
    // The most negative index is checked as well as -1.
    EXPECT_TRUE(picture_at(good, INT_MIN).isEmpty());

    // The BMP size and offset fields do not steer the reader, and bytes after the mask do no harm.
    QByteArray list = good;
    // These set the file size, pixel offset and image size of the picture bitmap, and the mask's
    // file size, all to all ones. Reading the same picture 5 shows the reader works positions out
    // from the head and dimensions instead.
    set_u32(list, 38, 0xFFFFFFFF);
    set_u32(list, 46, 0xFFFFFFFF);
    set_u32(list, 70, 0xFFFFFFFF);
    set_u32(list, mask_at + 2, 0xFFFFFFFF);
    list.append("trailing");
    EXPECT_EQ(picture_at(list, 5), picture_at(good, 5));
}

TEST(PictureList, SurvivesMutatedAndTruncatedLists) {
    struct Base {
        PictureList list;
        int width, height;
    };
    const Base bases[] = {
        {make_picture_list(numbered_pictures(1, 5, 3)), 5, 3},
        {make_picture_list(numbered_pictures(7, 3, 2)), 3, 2},
        {make_picture_list(numbered_pictures(6, 64, 24)), 64, 24},
    };
    // A fixed seed makes a failing round repeat on every run.
    std::mt19937 random(20240611);
    // Modulo by n, so n must be positive. The break on an empty list below keeps
    // below(list.size()) from getting zero.
    auto below = [&](qsizetype n) { return qsizetype(random() % uint32_t(n)); };
    const uint32_t extremes[] = {0,    1,      2,          4,          0x7F,      0x80,
                                 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    int readable = 0;
    for (int round = 0; round < 4000; ++round) {
        const Base& base = bases[round % 3];
        QByteArray list = base.list;
        // Worked out from the count before any edit. For 5x3 with one picture: capacity 6, two
        // cell rows, 90 + 20 * 2 * 3 * 4 = 570.
        const qsizetype mask_at =
            90 + qsizetype{base.width} * 4 *
                     ((picture_list::capacity_for(u16_at(list, 12)) + 3) / 4) * base.height * 4;
        for (int edits = 1 + int(below(4)); edits > 0; --edits) {
            // Most bytes are pixels; aim at the headers where the reader makes its choices.
            const qsizetype at = below(3) == 0   ? mask_at + below(62)
                                 : below(4) == 0 ? below(list.size())
                                                 : below(90);
            const qsizetype op = below(4);
            // Truncates to any length from 0 to the whole list. Later edits then work on the
            // shorter list.
            if (op == 3) {
                list.truncate(below(list.size() + 1));
                if (list.isEmpty()) break;
                continue;
            }
            // set_u32 writes four bytes, and an earlier truncation may have left `at` past the
            // end, so edits that would not fit are skipped.
            if (at + 4 > list.size()) continue;
            if (op == 0) list[at] = char(random());
            if (op == 1) list[at] = char(list[at] ^ (1 << below(8)));
            if (op == 2) set_u32(list, at, extremes[below(std::size(extremes))]);
        }
        // Indexes run from -1 to 8, taking in negative values and values past every base's count.
        const int index = int(below(10)) - 1;
        const QByteArray bmp = picture_at(list, index);
        if (bmp.isEmpty()) continue;
        ++readable;
        // Whatever got through, the result is a whole picture of the size the head gives.
        const int width = u16_at(list, 18), height = u16_at(list, 20);
        // The size is read from the edited head, so it checks the reader built the picture from
        // the same fields it accepted.
        ASSERT_EQ(bmp.size(), 14 + 108 + qsizetype{width} * height * 4) << round;
        ASSERT_EQ(decode(bmp).size(), QSize(width, height)) << round;
    }
    // Without a floor, a reader that rejected everything would pass this test.
    EXPECT_GT(readable, 100);  // the mutations leave enough lists readable to reach the copy
}

// A picture-list file is read whole and as it stands; anything that is no readable file of a
// sane size reads as the empty list, never as part of a file.
TEST(PictureList, FileReadWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString at = dir.path() + "/star_1_head.eil";
    const PictureList list = make_picture_list(numbered_pictures(3, 72, 72));
    ASSERT_TRUE(write_file_bytes(at, list));
    EXPECT_EQ(read_picture_file(at), list);
    // Bytes that only start like a list come back unchanged, so reading a file does not check what
    // the bytes contain.
    ASSERT_TRUE(write_file_bytes(at, QByteArray("MITL\0\0\0\xFFjunk", 12)));
    EXPECT_EQ(read_picture_file(at), QByteArray("MITL\0\0\0\xFFjunk", 12))
        << "no test of the bytes";
    ASSERT_TRUE(write_file_bytes(at, {}));
    EXPECT_TRUE(read_picture_file(at).isEmpty());
    EXPECT_TRUE(read_picture_file(dir.path() + "/missing.eil").isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.eil"));
    EXPECT_TRUE(read_picture_file(dir.path() + "/folder.eil").isEmpty());
    {
        // Sparse, so the test writes next to nothing.
        QFile f(at);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // One byte over kMaxPictureFileBytes. The read must refuse the file as a whole rather than
        // return its first part.
        ASSERT_TRUE(f.resize(kMaxPictureFileBytes + 1));
    }
    EXPECT_TRUE(read_picture_file(at).isEmpty());
}

// A name in source/ that is no regular file (a FIFO, a device, a folder, a link to one) reads as
// a missing list, and reading it never waits: a FIFO with no writer would block an open for
// ever, and a device can give bytes without end.
TEST(PictureList, SpecialFilesReadAsMissing) {
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/fifo.eil";
    // mkfifo creates a FIFO with no writer, so an ordinary open of it waits.
    ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.eil"));
    struct Special {
        const char* name;
        QString target;  // the special file; the list's name is a link to it unless it is itself
    };
    const Special cases[] = {
        {"a FIFO", fifo},
        {"a link to a FIFO", fifo},
        {"a folder", dir.path() + "/folder.eil"},
        {"a link to /dev/zero", "/dev/zero"},
        {"a link to /dev/null", "/dev/null"},
    };
    int n = 0;
    for (const Special& c : cases) {
        SCOPED_TRACE(c.name);
        QString at = c.target;
        // Link cases get a new name each time, link_0 and so on. The other cases read the special
        // path directly.
        if (QString(c.name).startsWith("a link")) {
            at = dir.path() + QStringLiteral("/link_%1.eil").arg(n++);
            ASSERT_TRUE(QFile::link(c.target, at));
        }
        // The slot starts non-empty, so the empty check below proves the read ran and returned
        // nothing. It is held by a shared pointer copied into the lambda, so it lives as long as
        // the lambda even if the read never returns.
        auto read = std::make_shared<PictureList>("not read");
        EXPECT_TRUE(finishes([at, read] { *read = read_picture_file(at); })) << "reading blocked";
        EXPECT_TRUE(read->isEmpty());
    }
}

}  // namespace
