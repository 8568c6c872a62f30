// Back-buffer captures as 24-bit BMP files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace starlane {

// A BMP file image of width x height pixels given top-down as 0x??RRGGBB, `pitch` pixels a row.
std::vector<unsigned char> EncodeBmp24(int width, int height, const std::uint32_t* pixels, std::size_t pitch);

} // namespace starlane
