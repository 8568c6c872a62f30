// Filling a texture or surface from an uncompressed BMP picture: the console picture of the
// picture block and the proxy's own bitmap resources. Pictures are checked with CheckPicture
// (common/shared_layout.h) first, so nothing is read outside the bytes that are there.
#pragma once

#include <common/shared_layout.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zeph {

// Destination formats the proxy fills (the Direct3D formats of the same names).
enum class PixelFormat { A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5 };

int BytesPerPixel(PixelFormat f);

// The picture block form (file header, then the packed bitmap) of a packed bitmap as a bitmap
// resource holds it, so that it is checked and read like the picture block. Empty when the bytes
// are too short to hold an information header.
std::vector<unsigned char> FileImageOfPackedBitmap(const unsigned char* packed, std::size_t length);

// Fills a width x height destination (rows `pitch` bytes apart) from the top-left corner of a
// picture CheckPicture accepted, unscaled. A pixel whose opaque colour (0xFFRRGGBB) equals
// `colourKey` becomes transparent black (0), as do destination pixels beyond the picture; a key
// of 0 keys nothing.
void CopyToSurface(const unsigned char* image, const PictureView& picture, unsigned char* dst,
                   std::size_t pitch, int width, int height, PixelFormat format, std::uint32_t colourKey);

} // namespace zeph
