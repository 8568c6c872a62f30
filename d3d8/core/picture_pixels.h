// Reading the pixels of an uncompressed BMP picture into a texture or surface: the console picture
// from the picture block (a BMP file image) and the proxy's own bitmap resources (packed DIBs).
// The source is always checked first (common/shared_layout.h CheckPicture), so a decoder never
// reads outside the bytes it was given.
#pragma once

#include <common/shared_layout.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zeph {

// Destination formats the proxy fills (the Direct3D formats of the same names).
enum class PixelFormat { A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5 };

int BytesPerPixel(PixelFormat f);

// A checked source: headers, colour table and pixels inside the given bytes.
struct BitmapSource {
    PictureInfoHeader info{};
    const unsigned char* palette = nullptr; // 4 bytes an entry (blue, green, red, 0)
    std::size_t paletteEntries = 0;
    const unsigned char* pixels = nullptr;
};

// A BMP file image of `length` readable bytes (the picture block).
std::optional<BitmapSource> CheckFileImage(const unsigned char* image, std::size_t length);
// A packed DIB (information header, colour table, pixels) of `length` bytes, as bitmap resources hold.
std::optional<BitmapSource> CheckPackedDib(const unsigned char* dib, std::size_t length);

// The colour of source pixel (x, y), y counted from the top, as 0xFFRRGGBB.
std::uint32_t SourcePixel(const BitmapSource& src, int x, int y);

// Fills a width x height destination (rows `pitch` bytes apart) from the source's top-left
// corner without scaling. A pixel whose opaque colour equals `colourKey` becomes transparent black
// (0x00000000), as do destination pixels beyond the source. A key of 0 keys nothing.
void CopyToSurface(const BitmapSource& src, unsigned char* dst, std::size_t pitch, int width, int height,
                   PixelFormat format, std::uint32_t colourKey);

} // namespace zeph
