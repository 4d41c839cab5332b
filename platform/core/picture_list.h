// Picture lists: several same-size pictures kept in one buffer as a tagged Windows image-list
// stream (a 32-bit picture bitmap followed by a 1-bit mask), and the reader and writer for them.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class QImage;
class QString;

// One buffer holding all pictures of one list. Layout, little-endian, offsets from byte 0:
//   0  "MITL", then 00 00 00 FF
//   8  image-list head: "IL", version 0x0101, count, capacity, grow step 4, picture width,
//      picture height, background 0x00BBGGRR, flags 0x0021 (mask + 32-bit colour), four
//      overlay indices -1
//   36 picture bitmap: BMP file, 32 bpp, 4 pictures across, (capacity + 3) / 4 down,
//      bottom-up rows, fourth byte unused
//   .. mask bitmap right after the last pixel: BMP file, 1 bpp, same grid, rows padded to
//      4 bytes, bit 1 = transparent
// Picture i sits in column i % 4 and row i / 4 counted from the top of the grid.
using PictureList = QByteArray;

namespace picture_list {
inline constexpr int kHeadOffset = 8;
inline constexpr int kBitmapOffset = 36;
inline constexpr int kColumns = 4;
inline constexpr int kGrowStep = 4;
// Bytes from the start of a list to the end of a bitmap file's two headers.
inline constexpr int kBitmapHeaderSize = 54;
inline constexpr int kMaskHeaderSize = 62;  // with its two-colour palette

// Cells the writer reserves for count pictures: the smallest of 6, 11, 15, 19, ... (6, then
// 11, then on by the grow step of 4) that is greater than count, as the image list always
// keeps one free cell. 6 for 1-5 pictures, 11 for 6-10, 15 for 11-14.
int capacity_for(int count);

// Bytes of a list with the given picture size and capacity; -1 when it would not fit the
// 16- and 32-bit fields of the layout.
int64_t list_length(int width, int height, int capacity);
}  // namespace picture_list

// Picture `index` (from 0) of the list as a BMP file that QImage reads with alpha: 32 bits per
// pixel, BITMAPV4 header with an alpha mask, masked pixels fully transparent and the rest
// opaque. Empty for an index outside 0..count-1 and for any buffer not in the layout above;
// every offset and length is checked against the buffer, never taken from the BMP size fields.
QByteArray picture_at(const PictureList& list, int index);

// A list of the given pictures, which must all be of one non-empty size. Pixels with alpha
// below 128 become transparent (mask bit 1, white in the picture bitmap); the rest keep their
// colour without alpha. Empty for no pictures, pictures of differing or null size, or a list
// too large for the layout's fields.
PictureList make_picture_list(const std::vector<QImage>& pictures);

// The whole of a picture-list file, as it stands, for picture_at to read. Empty when the file
// is missing, unreadable, no regular file (a FIFO, a device, a folder: read as missing, and
// never waited for) or larger than kMaxPictureFileBytes: no list of the pages comes near that
// size, and a larger file would only eat the memory of the program.
inline constexpr qint64 kMaxPictureFileBytes = qint64{64} << 20;
PictureList read_picture_file(const QString& native_path);
