#include "bmp_file.h"

#include "common/shared_layout.h"

#include <cstring>

namespace starlane {

std::vector<unsigned char> EncodeBmp24(int width, int height, const std::uint32_t* pixels,
                                       std::size_t pitch) {
    zeph::PictureInfoHeader info = zeph::PlainInfoHeader(width, height, 24);
    info.SizeImage = std::uint32_t(zeph::PixelBytes(width, height, 24));
    const std::size_t stride = zeph::PixelBytes(width, 1, 24);
    const zeph::PictureFileHeader file =
        zeph::PictureFileHeaderFor(info, zeph::kInfoHeaderSize + info.SizeImage);
    std::vector<unsigned char> b(file.Size, 0);
    std::memcpy(b.data(), &file, zeph::kFileHeaderSize);
    std::memcpy(b.data() + zeph::kFileHeaderSize, &info, zeph::kInfoHeaderSize);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + pitch * std::size_t(y);
        unsigned char* out = b.data() + file.OffBits + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = std::uint8_t(row[x]);
            out[3 * x + 1] = std::uint8_t(row[x] >> 8);
            out[3 * x + 2] = std::uint8_t(row[x] >> 16);
        }
    }
    return b;
}

} // namespace starlane
