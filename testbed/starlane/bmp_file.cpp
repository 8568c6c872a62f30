#include "bmp_file.h"

namespace starlane {

namespace {

void Put16(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

} // namespace

std::vector<unsigned char> EncodeBmp24(int width, int height, const std::uint32_t* pixels,
                                       std::size_t pitch) {
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    const std::size_t imageSize = stride * std::size_t(height);
    std::vector<unsigned char> b(54 + imageSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, std::uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, std::uint32_t(width));
    Put32(b, 22, std::uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, std::uint32_t(imageSize));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + pitch * std::size_t(y);
        unsigned char* out = b.data() + 54 + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = std::uint8_t(row[x]);
            out[3 * x + 1] = std::uint8_t(row[x] >> 8);
            out[3 * x + 2] = std::uint8_t(row[x] >> 16);
        }
    }
    return b;
}

} // namespace starlane
