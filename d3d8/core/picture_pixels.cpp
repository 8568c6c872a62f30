/*
 * Fills Direct3D surfaces from BMP pictures. FileImageOfPackedBitmap puts a file header in front
 * of a resource bitmap so it can be checked and read like the picture block. CopyToSurface walks
 * each destination row, reads a pixel through PixelRgb, forces it opaque, applies the colour key
 * and lets Store pack it for the format.
 */
#include "picture_pixels.h"

#include <cstring>

namespace zeph {

namespace {

std::uint16_t To565(std::uint32_t c) {
    // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF808080 becomes 0x8000 | 0x0400 |
    // 0x0010 = 0x8410.
    return std::uint16_t((c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x001F));
}

std::uint16_t To1555(std::uint32_t c) {
    // Bit 31 of the colour becomes the 1-bit alpha, so opaque pixels get 1 and keyed pixels (0)
    // get 0. 0xFFFFFFFF gives 0xFFFF.
    return std::uint16_t((c >> 16 & 0x8000) | (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x001F));
}

void Store(unsigned char* p, PixelFormat f, std::uint32_t c) {
    switch (f) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
        // Both 32-bit formats store the value as it is, in the machine's byte order.
        std::memcpy(p, &c, 4);
        break;
    case PixelFormat::R5G6B5: {
        const std::uint16_t v = To565(c);
        std::memcpy(p, &v, 2);
        break;
    }
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: {
        const std::uint16_t v = To1555(c);
        std::memcpy(p, &v, 2);
        break;
    }
    }
}

} // namespace

int BytesPerPixel(PixelFormat f) {
    // Every format other than the two 32-bit ones is 2 bytes.
    return f == PixelFormat::A8R8G8B8 || f == PixelFormat::X8R8G8B8 ? 4 : 2;
}

std::vector<unsigned char> FileImageOfPackedBitmap(const unsigned char* packed, std::size_t length) {
    if (packed == nullptr || length < kInfoHeaderSize)
        return {};
    PictureInfoHeader info;
    // Copied out rather than cast, so the bytes need no alignment.
    std::memcpy(&info, packed, sizeof info);
    const PictureFileHeader file = PictureFileHeaderFor(info, length);
    // The result is the file header followed by all `length` packed bytes, unchanged.
    std::vector<unsigned char> image(kFileHeaderSize + length);
    std::memcpy(image.data(), &file, sizeof file);
    std::memcpy(image.data() + kFileHeaderSize, packed, length);
    return image;
}

void CopyToSurface(const unsigned char* image, const PictureView& picture, unsigned char* dst,
                   std::size_t pitch, int width, int height, PixelFormat format, std::uint32_t colourKey) {
    const int pictureWidth = picture.info.Width;
    // A negative height marks a top-down picture, so only its size is used for the bounds test.
    const int pictureHeight = picture.info.Height < 0 ? -picture.info.Height : picture.info.Height;
    const int bytes = BytesPerPixel(format);
    for (int y = 0; y < height; ++y) {
        // Rows are `pitch` bytes apart, which can be more than width * bytes.
        unsigned char* out = dst + pitch * std::size_t(y);
        for (int x = 0; x < width; ++x, out += bytes) {
            std::uint32_t c = 0;
            if (x < pictureWidth && y < pictureHeight) {
                // Alpha is forced to 0xFF so the key compares full 0xFFRRGGBB values. Pixels
                // outside the picture keep c = 0.
                c = 0xFF000000u | PixelRgb(image, picture, x, y);
                if (colourKey != 0 && c == colourKey)
                    c = 0;
            }
            Store(out, format, c);
        }
    }
}

} // namespace zeph
