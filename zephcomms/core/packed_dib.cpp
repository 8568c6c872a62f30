/*
 * Builds the information header to ask of the system for a bitmap, and settles the header the
 * system returns. Both steps reject any picture whose file header, information header, colour
 * table and padded rows would pass the largest picture block. PackedSize then gives the bytes the
 * settled picture takes.
 */
#include "packed_dib.h"

namespace zeph {

namespace {

std::uint64_t RowBytes(std::uint64_t width, std::uint64_t bitCount) {
    // Each row is padded to a multiple of four bytes. For example, 513 pixels at 24 bits are 12312
    // bits, which round up to 385 words of 32 bits, or 1540 bytes.
    return (bitCount * width + 31) / 32 * 4;
}

} // namespace

std::optional<PictureInfoHeader> PrepareInfoHeader(std::int32_t width, std::int32_t height,
                                                   std::uint16_t planes, std::uint16_t bitsPixel) {
    const std::uint32_t bitCount = std::uint32_t(planes) * bitsPixel;
    if (width <= 0 || height <= 0 || bitCount == 0 || bitCount > 32)
        return std::nullopt;
    const PictureInfoHeader h = PlainInfoHeader(width, height, std::uint16_t(bitCount));
    const std::uint64_t total = kFileHeaderSize + kInfoHeaderSize + ColourTableBytes(h) +
                                RowBytes(std::uint64_t(width), bitCount) * std::uint64_t(height);
    if (total > kMaxPictureBlockSize)
        return std::nullopt;
    return h;
}

std::optional<PictureInfoHeader> SettleInfoHeader(const PictureInfoHeader& prepared,
                                                  const PictureInfoHeader& completed) {
    if (completed.Width != prepared.Width || completed.Height != prepared.Height ||
        completed.BitCount != prepared.BitCount)
        return std::nullopt;
    PictureInfoHeader h = completed;
    h.Size = kInfoHeaderSize;
    h.Planes = 1;
    h.Compression = 0;
    if (ColourTableBytes(h) != ColourTableBytes(prepared))
        h.ClrUsed = prepared.ClrUsed;
    const std::uint64_t rows = RowBytes(std::uint64_t(h.Width), h.BitCount) * std::uint64_t(h.Height);
    // An uncompressed image may report 0 here, so the rows' own size is taken instead.
    if (h.SizeImage < rows)
        h.SizeImage = std::uint32_t(rows);
    if (kFileHeaderSize + kInfoHeaderSize + ColourTableBytes(h) + std::uint64_t(h.SizeImage) >
        kMaxPictureBlockSize)
        return std::nullopt;
    return h;
}

std::size_t PackedSize(const PictureInfoHeader& settled) {
    return kInfoHeaderSize + ColourTableBytes(settled) + settled.SizeImage;
}

} // namespace zeph
