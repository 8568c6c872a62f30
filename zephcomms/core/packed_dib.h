// Decisions behind the packed device-independent bitmap that a picture hand-over produces
// (information header, colour table, pixels): what to ask the system for, and how to settle
// what it answers so that the picture block always holds a plain, readable BMP image.
#pragma once

#include "common/shared_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zeph {

// Largest picture block: its size is kept as a 32-bit signed number.
inline constexpr std::uint64_t kMaxPictureBlockSize = 0x7FFFFFFF;

// The header to hand the system for a bitmap of this description: size 40, the bitmap's width
// and height, one plane, planes x bits per pixel, uncompressed, everything else 0. Nothing for
// a bitmap that cannot make a picture (no pixels, no depth, or too large for a picture block).
std::optional<PictureInfoHeader> PrepareInfoHeader(std::int32_t width, std::int32_t height,
                                                   std::uint16_t planes, std::uint16_t bitsPixel);

// Settles the header the system completed for `prepared`: the pixels are always asked for
// uncompressed (a proposal of colour masks is declined), the colour table keeps the size
// reserved for it, and the image size is the system's unless that is 0 or too small for the
// rows, in which case it is computed. Nothing when the system changed the picture's shape.
std::optional<PictureInfoHeader> SettleInfoHeader(const PictureInfoHeader& prepared,
                                                  const PictureInfoHeader& completed);

// Bytes of the packed bitmap for a settled header: header, colour table, pixels.
std::size_t PackedSize(const PictureInfoHeader& settled);

} // namespace zeph
