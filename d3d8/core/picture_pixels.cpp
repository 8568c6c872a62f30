#include "picture_pixels.h"

#include <cstring>

namespace zeph {

namespace {

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}

std::uint16_t To565(std::uint32_t c) {
    return std::uint16_t((c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x001F));
}

std::uint16_t To1555(std::uint32_t c) {
    return std::uint16_t((c >> 16 & 0x8000) | (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x001F));
}

void Store(unsigned char* p, PixelFormat f, std::uint32_t c) {
    switch (f) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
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

std::optional<BitmapSource> CheckDib(const unsigned char* dib, std::size_t length, std::size_t pixelsOffset) {
    BitmapSource s;
    if (dib == nullptr || length < kInfoHeaderSize)
        return std::nullopt;
    std::memcpy(&s.info, dib, sizeof s.info);
    const PictureInfoHeader& h = s.info;
    if (h.Size != kInfoHeaderSize || h.Planes != 1 || h.Compression != 0 || h.Width <= 0 || h.Height == 0 ||
        h.Width > 16384 || h.Height > 16384 || h.Height < -16384 || h.ClrUsed > 256)
        return std::nullopt;
    switch (h.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    const std::size_t table = ColourTableBytes(h);
    if (pixelsOffset == 0)
        pixelsOffset = kInfoHeaderSize + table;
    if (pixelsOffset < kInfoHeaderSize + table || pixelsOffset > length ||
        PixelBytes(h.Width, h.Height, h.BitCount) > length - pixelsOffset)
        return std::nullopt;
    s.palette = dib + kInfoHeaderSize;
    s.paletteEntries = h.BitCount <= 8 ? table / 4 : 0;
    s.pixels = dib + pixelsOffset;
    return s;
}

} // namespace

int BytesPerPixel(PixelFormat f) {
    return f == PixelFormat::A8R8G8B8 || f == PixelFormat::X8R8G8B8 ? 4 : 2;
}

std::optional<BitmapSource> CheckFileImage(const unsigned char* image, std::size_t length) {
    const std::optional<PictureView> v = CheckPicture(image, length);
    if (!v)
        return std::nullopt;
    return CheckDib(image + kFileHeaderSize, v->length - kFileHeaderSize, v->pixelsOffset - kFileHeaderSize);
}

std::optional<BitmapSource> CheckPackedDib(const unsigned char* dib, std::size_t length) {
    return CheckDib(dib, length, 0);
}

std::uint32_t SourcePixel(const BitmapSource& src, int x, int y) {
    const PictureInfoHeader& h = src.info;
    const int rows = h.Height < 0 ? -h.Height : h.Height;
    const std::size_t stride = ((std::size_t(h.BitCount) * std::size_t(h.Width) + 31) / 32) * 4;
    const int row = h.Height > 0 ? rows - 1 - y : y;
    const unsigned char* line = src.pixels + stride * std::size_t(row);
    unsigned index = 0;
    switch (h.BitCount) {
    case 32:
    case 24: {
        const unsigned char* p = line + std::size_t(x) * (h.BitCount / 8);
        return Rgb(p[2], p[1], p[0]);
    }
    case 16: {
        const unsigned v = unsigned(line[2 * x]) | unsigned(line[2 * x + 1]) << 8;
        const unsigned r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
        return Rgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2);
    }
    case 8:
        index = line[x];
        break;
    case 4:
        index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
        break;
    case 1:
        index = (line[x / 8] >> (7 - x % 8)) & 1;
        break;
    default:
        return Rgb(0, 0, 0);
    }
    if (index >= src.paletteEntries)
        return Rgb(0, 0, 0);
    const unsigned char* e = src.palette + 4 * std::size_t(index);
    return Rgb(e[2], e[1], e[0]);
}

void CopyToSurface(const BitmapSource& src, unsigned char* dst, std::size_t pitch, int width, int height,
                   PixelFormat format, std::uint32_t colourKey) {
    const int srcWidth = src.info.Width;
    const int srcHeight = src.info.Height < 0 ? -src.info.Height : src.info.Height;
    const int bytes = BytesPerPixel(format);
    for (int y = 0; y < height; ++y) {
        unsigned char* out = dst + pitch * std::size_t(y);
        for (int x = 0; x < width; ++x, out += bytes) {
            std::uint32_t c = 0;
            if (x < srcWidth && y < srcHeight) {
                c = SourcePixel(src, x, y);
                if (colourKey != 0 && c == colourKey)
                    c = 0;
            }
            Store(out, format, c);
        }
    }
}

} // namespace zeph
