// libFuzzer target for picture_at: any bytes as a picture list, any index; a picture that
// comes out must be whole and of the size the list's head gives.
#include <cstdint>
#include <cstdlib>

#include "picture_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the index, so that every cell and the negative ones get tried.
    const int index = int(int8_t(data[0]));
    // fromRawData keeps the fuzzer's exact buffer, so a read past it is caught.
    const PictureList list =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray bmp = picture_at(list, index);
    if (bmp.isEmpty()) return 0;
    const auto* p = data + 1;
    const int width = p[18] | p[19] << 8;
    const int height = p[20] | p[21] << 8;
    if (bmp.size() != 14 + 108 + qsizetype{width} * height * 4 || bmp[0] != 'B' || bmp[1] != 'M') {
        std::abort();
    }
    return 0;
}
