// Builds small BMP images in memory for tests: a packed bitmap (information header, colour
// table, bottom-up pixel rows) and the picture block form with its 14-byte file header.
#pragma once

#include "common/shared_layout.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace zeph::testing {

// Colour of the palette entry `i` of the pictures built here (8, 4 and 1 bits per pixel).
inline std::uint32_t PaletteColour(unsigned i) {
    return (i * 0x3B & 0xFF) << 16 | (255 - i) << 8 | (i * 7 & 0xFF);
}

// Pixel (x, y), top row 0: 0x00RRGGBB for 16, 24 and 32 bits (16 bits keep the top five bits of
// each channel), a palette index for 1, 4 and 8 bits.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

inline std::vector<unsigned char> MakePackedBitmap(int width, int height, int bitCount,
                                                   const PixelFunction& pixel) {
    PictureInfoHeader h = PlainInfoHeader(width, height, std::uint16_t(bitCount));
    h.SizeImage = std::uint32_t(PixelBytes(width, height, h.BitCount));
    const std::size_t table = ColourTableBytes(h);
    std::vector<unsigned char> out(kInfoHeaderSize + table + h.SizeImage, 0);
    std::memcpy(out.data(), &h, sizeof h);
    for (std::size_t i = 0; i < table / 4; ++i) {
        const std::uint32_t c = PaletteColour(unsigned(i));
        out[kInfoHeaderSize + 4 * i] = std::uint8_t(c);
        out[kInfoHeaderSize + 4 * i + 1] = std::uint8_t(c >> 8);
        out[kInfoHeaderSize + 4 * i + 2] = std::uint8_t(c >> 16);
    }
    const std::size_t stride = PixelBytes(width, 1, h.BitCount);
    for (int y = 0; y < height; ++y) {
        unsigned char* line = out.data() + kInfoHeaderSize + table + std::size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            switch (bitCount) {
            case 32:
                line[4 * x + 3] = 0;
                [[fallthrough]];
            case 24: {
                unsigned char* p = line + std::size_t(x) * (bitCount / 8);
                p[0] = std::uint8_t(c);
                p[1] = std::uint8_t(c >> 8);
                p[2] = std::uint8_t(c >> 16);
                break;
            }
            case 16: {
                const unsigned v = (c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31);
                line[2 * x] = std::uint8_t(v);
                line[2 * x + 1] = std::uint8_t(v >> 8);
                break;
            }
            case 8:
                line[x] = std::uint8_t(c);
                break;
            case 4:
                line[x / 2] |= std::uint8_t((c & 15) << (x % 2 == 0 ? 4 : 0));
                break;
            default:
                line[x / 8] |= std::uint8_t((c & 1) << (7 - x % 8));
                break;
            }
        }
    }
    return out;
}

// The picture block form: file header ("BM", length, pixel offset) followed by the packed bitmap.
inline std::vector<unsigned char> MakePictureBlock(const std::vector<unsigned char>& packed) {
    PictureInfoHeader h;
    std::memcpy(&h, packed.data(), sizeof h);
    const PictureFileHeader f = PictureFileHeaderFor(h, packed.size());
    std::vector<unsigned char> out(kFileHeaderSize + packed.size());
    std::memcpy(out.data(), &f, sizeof f);
    std::memcpy(out.data() + kFileHeaderSize, packed.data(), packed.size());
    return out;
}

} // namespace zeph::testing
