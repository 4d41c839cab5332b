// Reading single pictures out of a picture list and writing lists from QImages. The reader
// takes nothing on trust: lists come from files a user may have damaged.
#include "picture_list.h"

#include <QFile>
#include <QImage>
#include <climits>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace picture_list {

int capacity_for(int count) {
    if (count < 6) return 6;
    int capacity = 11;
    while (capacity <= count) capacity += kGrowStep;
    return capacity;
}

int64_t list_length(int width, int height, int capacity) {
    if (width < 1 || width > 0xFFFF || height < 1 || height > 0xFFFF || capacity < 1 ||
        capacity > 0xFFFF) {
        return -1;
    }
    const int64_t bitmap_width = int64_t{kColumns} * width;
    const int64_t bitmap_height = int64_t{(capacity + kColumns - 1) / kColumns} * height;
    const int64_t mask_row = (bitmap_width + 31) / 32 * 4;
    const int64_t length = kBitmapOffset + kBitmapHeaderSize + bitmap_width * bitmap_height * 4 +
                           kMaskHeaderSize + mask_row * bitmap_height;
    return length > INT_MAX ? -1 : length;
}

}  // namespace picture_list

namespace {

using namespace picture_list;

constexpr char kTag[8] = {'M', 'I', 'T', 'L', 0, 0, 0, char(0xFF)};
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kV4HeaderSize = 108;
constexpr uint16_t kVersion = 0x0101;
constexpr uint16_t kFlagMask = 0x0001;
constexpr uint16_t kColourDepthBits = 0x00FE;
constexpr uint16_t kColour32 = 0x0020;
constexpr uint32_t kWhite = 0x00FFFFFF;

uint16_t u16(const uchar* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t u32(const uchar* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t i32(const uchar* p) {
    return int32_t(u32(p));
}

void put16(char* p, uint32_t v) {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8 & 0xFF);
}
void put32(char* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The parts of a BITMAPINFOHEADER the reader looks at.
struct InfoHeader {
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bits;
    uint32_t compression;
    uint32_t colours_used;
};

// Reads a file header and a 40-byte info header at `at`; the caller has checked that the 54
// bytes are there. The size and offset fields are ignored: the pixels follow the headers.
bool read_headers(const uchar* at, InfoHeader* info) {
    if (at[0] != 'B' || at[1] != 'M') return false;
    const uchar* h = at + kFileHeaderSize;
    if (u32(h) != kInfoHeaderSize) return false;
    info->width = i32(h + 4);
    info->height = i32(h + 8);
    info->planes = u16(h + 12);
    info->bits = u16(h + 14);
    info->compression = u32(h + 16);
    info->colours_used = u32(h + 32);
    return true;
}

// Writes a BMP file header and a 40-byte info header in the list's form.
void write_headers(char* at, int width, int height, int bits, uint32_t image_size,
                   uint32_t header_size) {
    at[0] = 'B';
    at[1] = 'M';
    put32(at + 2, header_size);  // the image list writes the header size here, not the length
    put32(at + 10, header_size);
    char* h = at + kFileHeaderSize;
    put32(h, kInfoHeaderSize);
    put32(h + 4, uint32_t(width));
    put32(h + 8, uint32_t(height));
    put16(h + 12, 1);
    put16(h + 14, uint32_t(bits));
    put32(h + 20, image_size);
}

}  // namespace

QByteArray picture_at(const PictureList& list, int index) {
    const int64_t size = list.size();
    if (index < 0 || size < kBitmapOffset + kBitmapHeaderSize) return {};
    const auto* p = reinterpret_cast<const uchar*>(list.constData());

    if (std::memcmp(p, kTag, sizeof kTag) != 0) return {};
    const uchar* head = p + kHeadOffset;
    if (head[0] != 'I' || head[1] != 'L' || u16(head + 2) != kVersion) return {};
    const int count = u16(head + 4);
    const int capacity = u16(head + 6);
    const int width = u16(head + 10);
    const int height = u16(head + 12);
    const uint16_t flags = u16(head + 18);
    if (index >= count || capacity < count || width == 0 || height == 0) return {};
    if (!(flags & kFlagMask) || (flags & kColourDepthBits) != kColour32) return {};

    InfoHeader bitmap;
    if (!read_headers(p + kBitmapOffset, &bitmap)) return {};
    const int64_t grid_width = int64_t{kColumns} * width;
    if (bitmap.width != grid_width || bitmap.height <= 0 || bitmap.height % height != 0 ||
        bitmap.planes != 1 || bitmap.bits != 32 || bitmap.compression != 0 ||
        bitmap.colours_used != 0) {
        return {};
    }
    const int64_t grid_height = bitmap.height;
    if (grid_height / height * kColumns < count) return {};

    // Both values fit in 32 bits, so the products below stay far inside 64 bits.
    const int64_t pixels_at = kBitmapOffset + kBitmapHeaderSize;
    const int64_t pixel_bytes = grid_width * grid_height * 4;
    if (pixel_bytes > size - pixels_at) return {};
    const int64_t mask_at = pixels_at + pixel_bytes;
    if (size - mask_at < kFileHeaderSize + kInfoHeaderSize) return {};
    InfoHeader mask;
    if (!read_headers(p + mask_at, &mask)) return {};
    if (mask.width != grid_width || mask.height != grid_height || mask.planes != 1 ||
        mask.bits != 1 || mask.compression != 0 ||
        (mask.colours_used != 0 && mask.colours_used != 2)) {
        return {};
    }
    const int64_t mask_bits_at = mask_at + kMaskHeaderSize;
    const int64_t mask_row = (grid_width + 31) / 32 * 4;
    if (mask_bits_at > size || mask_row * grid_height > size - mask_bits_at) return {};

    const int64_t image_bytes = int64_t{width} * height * 4;
    const int64_t file_size = kFileHeaderSize + kV4HeaderSize + image_bytes;
    QByteArray out(file_size, '\0');
    char* o = out.data();
    o[0] = 'B';
    o[1] = 'M';
    put32(o + 2, uint32_t(file_size));
    put32(o + 10, kFileHeaderSize + kV4HeaderSize);
    char* v4 = o + kFileHeaderSize;
    put32(v4, kV4HeaderSize);
    put32(v4 + 4, uint32_t(width));
    put32(v4 + 8, uint32_t(height));  // positive: rows bottom-up, as in the list
    put16(v4 + 12, 1);
    put16(v4 + 14, 32);
    put32(v4 + 16, 3);  // BI_BITFIELDS, so that the masks below, alpha among them, apply
    put32(v4 + 20, uint32_t(image_bytes));
    put32(v4 + 40, 0x00FF0000);
    put32(v4 + 44, 0x0000FF00);
    put32(v4 + 48, 0x000000FF);
    put32(v4 + 52, 0xFF000000);
    put32(v4 + 56, 0x73524742);  // 'sRGB'

    // Stored rows run bottom-up in both the grid and the output, so the cell's bottom row
    // is the first one to copy.
    const int64_t cell_x = int64_t{index % kColumns} * width;
    const int64_t cell_top = int64_t{index / kColumns} * height;
    const int64_t first_stored_row = grid_height - cell_top - height;
    const uchar* pixels = p + pixels_at;
    const uchar* bits = p + mask_bits_at;
    auto* dst = reinterpret_cast<uchar*>(o + kFileHeaderSize + kV4HeaderSize);
    for (int64_t r = 0; r < height; ++r) {
        const int64_t stored = first_stored_row + r;
        const uchar* src = pixels + (stored * grid_width + cell_x) * 4;
        const uchar* mask_line = bits + stored * mask_row;
        for (int64_t x = 0; x < width; ++x, src += 4, dst += 4) {
            const int64_t gx = cell_x + x;
            const bool transparent = (mask_line[gx / 8] >> (7 - gx % 8)) & 1;
            if (transparent) continue;  // left as 0: transparent black
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 0xFF;
        }
    }
    return out;
}

PictureList make_picture_list(const std::vector<QImage>& pictures) {
    if (pictures.empty() || pictures.size() > 0xFFFF) return {};
    const int width = pictures.front().width();
    const int height = pictures.front().height();
    for (const QImage& picture : pictures) {
        if (picture.isNull() || picture.width() != width || picture.height() != height) return {};
    }
    const int count = int(pictures.size());
    const int capacity = capacity_for(count);
    const int64_t length = list_length(width, height, capacity);
    if (length < 0) return {};

    const int grid_width = kColumns * width;
    const int grid_height = (capacity + kColumns - 1) / kColumns * height;
    const int mask_row = (grid_width + 31) / 32 * 4;
    const int64_t pixel_bytes = int64_t{grid_width} * grid_height * 4;

    PictureList out(length, '\0');
    char* o = out.data();
    std::memcpy(o, kTag, sizeof kTag);
    char* head = o + kHeadOffset;
    head[0] = 'I';
    head[1] = 'L';
    put16(head + 2, kVersion);
    put16(head + 4, uint32_t(count));
    put16(head + 6, uint32_t(capacity));
    put16(head + 8, kGrowStep);
    put16(head + 10, uint32_t(width));
    put16(head + 12, uint32_t(height));
    put32(head + 14, kWhite);
    put16(head + 18, kFlagMask | kColour32);
    for (int i = 0; i < 4; ++i) put16(head + 20 + 2 * i, 0xFFFF);

    write_headers(o + kBitmapOffset, grid_width, grid_height, 32, uint32_t(pixel_bytes),
                  kBitmapHeaderSize);
    char* mask = o + kBitmapOffset + kBitmapHeaderSize + pixel_bytes;
    write_headers(mask, grid_width, grid_height, 1, uint32_t(mask_row * grid_height),
                  kMaskHeaderSize);
    put32(mask + kBitmapHeaderSize, 0x00000000);  // palette: black, then white
    put32(mask + kBitmapHeaderSize + 4, kWhite);

    auto* pixels = reinterpret_cast<uchar*>(o + kBitmapOffset + kBitmapHeaderSize);
    auto* bits = reinterpret_cast<uchar*>(mask + kMaskHeaderSize);
    for (int i = 0; i < count; ++i) {
        const QImage picture = pictures[size_t(i)].convertToFormat(QImage::Format_ARGB32);
        const int cell_x = i % kColumns * width;
        const int cell_top = i / kColumns * height;
        for (int y = 0; y < height; ++y) {
            const int64_t stored = grid_height - 1 - (cell_top + y);
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            uchar* dst = pixels + (stored * grid_width + cell_x) * 4;
            uchar* mask_line = bits + stored * mask_row;
            for (int x = 0; x < width; ++x, dst += 4) {
                const QRgb c = line[x];
                if (qAlpha(c) < 128) {
                    const int gx = cell_x + x;
                    mask_line[gx / 8] |= uchar(0x80 >> (gx % 8));
                    dst[0] = dst[1] = dst[2] = 0xFF;
                } else {
                    dst[0] = uchar(qBlue(c));
                    dst[1] = uchar(qGreen(c));
                    dst[2] = uchar(qRed(c));
                }
            }
        }
    }
    return out;
}

PictureList read_picture_file(const QString& native_path) {
#ifdef Q_OS_UNIX
    // Opened without waiting and judged by what was opened: a FIFO with no writer would block
    // an ordinary open for ever, and only a regular file is read, from the same descriptor.
    const int fd = ::open(QFile::encodeName(native_path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > kMaxPictureFileBytes) {
        close(fd);
        return {};
    }
    // As far as the size said when opened: a file that grows meanwhile is not read without end.
    PictureList bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    close(fd);
    // A read error, or a file that shrank meanwhile, gives no part of a list.
    return got == bytes.size() ? bytes : PictureList();
#else
    QFile file(native_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = file.size();
    if (size <= 0 || size > kMaxPictureFileBytes) return {};
    PictureList bytes = file.read(size);
    if (file.error() != QFileDevice::NoError) return {};
    return bytes;
#endif
}
