/*
 * Tests for the helpers that read and write the shared layout: the fixed seven-byte version
 * fields, the 24-bit length at bytes two to four, the file header derived from an info header,
 * CheckPicture's checks on a picture block, and PixelRgb's decoding. Pictures come from
 * MakePackedBitmap and MakePictureBlock. The refusal cases then overwrite single header fields at
 * their standard bitmap offsets, or shorten the view, and expect CheckPicture to reject the block.
 * PixelRgb is only called with the result of a successful CheckPicture, because it needs the parts
 * that CheckPicture reports.
 */
#include "common/shared_layout.h"

#include "picture_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zeph {
namespace {

using testing::MakePackedBitmap;
using testing::MakePictureBlock;
using testing::PaletteColour;

// Red is x*40 mod 256, green is y*60 mod 256 and blue is always 0x5A, so nearby pixels differ and
// a misplaced read shows up. For example (7,5) gives 280%256=24 and 300%256=44, which is 0x182C5A.
std::uint32_t Pattern(int x, int y) {
    return std::uint32_t(x * 40 % 256) << 16 | std::uint32_t(y * 60 % 256) << 8 | 0x5A;
}

TEST(VersionText, ReadsUpToTheFirstZeroOrAllSevenBytes) {
    // The short text stops at its first zero. The full text has no zero inside the array at all,
    // so the reader must stop at the field's size instead.
    const char shortText[kVersionTextSize] = {'2', '.', '2', '.', '1', 0, 0};
    const char fullText[kVersionTextSize] = {'1', '2', '3', '4', '5', '6', '7'};
    const char empty[kVersionTextSize] = {};
    EXPECT_EQ(VersionText(shortText), "2.2.1");
    EXPECT_EQ(VersionText(fullText), "1234567");
    EXPECT_EQ(VersionText(empty), "");
}

TEST(VersionText, WriteCutsToSevenPadsWithZeroAndClearsTheTerminator) {
    ControlBlock block;
    // Filling with 0xEE marks every byte, so the checks on the following fields show that the
    // write stayed inside the text and its terminator.
    std::memset(&block, 0xEE, sizeof block);
    WriteVersionText(block.ZEPHVersion, block.ZEPHVersionEnd, "3.11");
    EXPECT_EQ(std::string(block.ZEPHVersion, 7), std::string("3.11\0\0\0", 7));
    EXPECT_EQ(block.ZEPHVersionEnd, 0);
    EXPECT_EQ(block.VextaActive, 0xEE); // the next field is untouched

    // Eleven characters are cut to their first seven, with no room left for a zero inside the
    // field itself.
    WriteVersionText(block.VextaVersion, block.VextaVersionEnd, "3.11.3-beta");
    EXPECT_EQ(std::string(block.VextaVersion, 7), "3.11.3-");
    EXPECT_EQ(block.VextaVersionEnd, 0);
    EXPECT_EQ(block.AntiAliasingFailsafeMode, 0xEE);
}

TEST(PictureLength24, ReadsBytesTwoToFourOnly) {
    // The three bytes are read little-endian: 0x34, 0x12, 0x0A gives 0x0A1234. The trailing 0x7F
    // must not leak into the result.
    const unsigned char block[6] = {'B', 'M', 0x34, 0x12, 0x0A, 0x7F};
    EXPECT_EQ(PictureLength24(block), 0x0A1234u);
}

TEST(PictureFileHeaderFor, CountsTheColourTableInThePixelOffset) {
    PictureInfoHeader h{};
    h.Size = kInfoHeaderSize;
    h.BitCount = 32;
    // 54 is the 14-byte file header plus the 40-byte info header, with no colour table at 32 bits.
    // Size comes out as the given 1000 plus the 14 header bytes, and Type is "BM" read
    // little-endian.
    EXPECT_EQ(PictureFileHeaderFor(h, 1000).OffBits, 54u);
    EXPECT_EQ(PictureFileHeaderFor(h, 1000).Size, 1014u);
    EXPECT_EQ(PictureFileHeaderFor(h, 1000).Type, 0x4D42);
    h.BitCount = 8;
    // At 8 bits with ClrUsed 0 the table holds all 256 entries of 4 bytes each, so 1024 bytes.
    // With ClrUsed 3 it holds 3*4 = 12 bytes.
    EXPECT_EQ(PictureFileHeaderFor(h, 1000).OffBits, 54u + 1024);
    h.ClrUsed = 3;
    EXPECT_EQ(PictureFileHeaderFor(h, 1000).OffBits, 54u + 12);
}

// ---- CheckPicture ------------------------------------------------------------------------------

TEST(CheckPicture, AcceptsAPictureBlockAndReportsItsParts) {
    // An odd width and height keep row sizes from being round numbers.
    auto block = MakePictureBlock(MakePackedBitmap(513, 257, 32, Pattern));
    const std::size_t exact = block.size();
    // The reported length is that of the picture, not of the view it sits in.
    block.resize(exact + 100, 0xCD); // slack after the picture, as in a larger block
    const auto v = CheckPicture(block.data(), block.size());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->length, exact);
    EXPECT_EQ(v->pixelsOffset, 54u);
    EXPECT_EQ(v->info.Width, 513);
    EXPECT_EQ(v->info.Height, 257);
    EXPECT_TRUE(CheckPicture(block.data(), exact)); // a view exactly as long as the picture
}

// One refusal case: spoil either changes header bytes of a good copy or shortens the view passed
// to CheckPicture.
struct Refusal {
    const char* what;
    std::function<void(std::vector<unsigned char>&, std::size_t& view)> spoil;
};

template <class T>
void Put(std::vector<unsigned char>& b, std::size_t offset, T value) {
    std::memcpy(b.data() + offset, &value, sizeof value);
}

TEST(CheckPicture, RefusesBlocksThatCannotBeReadSafely) {
    // The offsets are those of the standard bitmap headers: 2 length, 10 pixel offset, 14 header
    // size, 18 width, 22 height, 26 planes, 28 bits per pixel, 30 compression, 46 colours used.
    // Height 258 asks for one more row than the 257 that were built. Two colours at 32 bits make
    // an 8-byte table ending at 62, which the pixel offset of 54 falls inside.
    const std::vector<Refusal> cases = {
        {"view shorter than the headers", [](auto&, std::size_t& view) { view = 53; }},
        {"length past the view", [](auto& b, std::size_t& view) { view = b.size() - 1; }},
        {"length shorter than the headers", [](auto& b, auto&) { Put<std::uint32_t>(b, 2, 40); }},
        {"not BM", [](auto& b, auto&) { b[1] = 'A'; }},
        {"header size 12", [](auto& b, auto&) { Put<std::uint32_t>(b, 14, 12); }},
        {"header size 124", [](auto& b, auto&) { Put<std::uint32_t>(b, 14, 124); }},
        {"two planes", [](auto& b, auto&) { Put<std::uint16_t>(b, 26, 2); }},
        {"run-length compressed", [](auto& b, auto&) { Put<std::uint32_t>(b, 30, 1); }},
        {"colour masks", [](auto& b, auto&) { Put<std::uint32_t>(b, 30, 3); }},
        {"width 0", [](auto& b, auto&) { Put<std::int32_t>(b, 18, 0); }},
        {"negative width", [](auto& b, auto&) { Put<std::int32_t>(b, 18, -4); }},
        {"height 0", [](auto& b, auto&) { Put<std::int32_t>(b, 22, 0); }},
        {"huge height", [](auto& b, auto&) { Put<std::int32_t>(b, 22, 1 << 30); }},
        {"12 bits per pixel", [](auto& b, auto&) { Put<std::uint16_t>(b, 28, 12); }},
        {"300 colours", [](auto& b, auto&) { Put<std::uint32_t>(b, 46, 300); }},
        {"pixel offset inside the headers", [](auto& b, auto&) { Put<std::uint32_t>(b, 10, 40); }},
        {"pixel offset past the length",
         [](auto& b, auto&) { Put<std::uint32_t>(b, 10, std::uint32_t(b.size() + 1)); }},
        {"pixels past the end", [](auto& b, auto&) { Put<std::int32_t>(b, 22, 258); }},
        {"pixel offset inside the colour table", [](auto& b, auto&) { Put<std::uint32_t>(b, 46, 2); }},
    };
    // The unspoiled block must pass first, so that each refusal is caused by its own spoil.
    const auto good = MakePictureBlock(MakePackedBitmap(513, 257, 32, Pattern));
    ASSERT_TRUE(CheckPicture(good.data(), good.size()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so spoils never add up.
        auto block = good;
        std::size_t view = block.size();
        c.spoil(block, view);
        EXPECT_FALSE(CheckPicture(block.data(), view));
    }
    EXPECT_FALSE(CheckPicture(nullptr, 1000));
}

// ---- PixelRgb ----------------------------------------------------------------------------------

TEST(PixelRgb, DecodesEveryDepthBackToItsPixels) {
    struct Depth {
        int bitCount;
        std::function<std::uint32_t(int, int)> source;   // what the builder stores
        std::function<std::uint32_t(int, int)> expected; // what decoding must give
    };
    // Models a 5-bit channel widened back to 8 bits. Each channel keeps its top five bits, and the
    // top bits of those five refill the low three. For example 200 gives top 25, then
    // (25<<3)|(25>>2) = 200|6 = 206.
    const auto widen5 = [](std::uint32_t c) {
        std::uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            const std::uint32_t top = (c >> shift & 0xFF) >> 3;
            out |= ((top << 3) | (top >> 2)) << shift;
        }
        return out;
    };
    // At the palette depths the source is a table index, and the decoded colour must be that
    // index's PaletteColour. The masks keep the indices within 256, 16 and 2 entries.
    const std::vector<Depth> depths = {
        {32, Pattern, Pattern},
        {24, Pattern, Pattern},
        {16, Pattern, [&](int x, int y) { return widen5(Pattern(x, y)); }},
        {8, [](int x, int y) { return std::uint32_t(x + 3 * y) & 255; },
         [](int x, int y) { return PaletteColour((x + 3 * y) & 255); }},
        {4, [](int x, int y) { return std::uint32_t(x ^ y) & 15; },
         [](int x, int y) { return PaletteColour((x ^ y) & 15); }},
        {1, [](int x, int y) { return std::uint32_t(x + y) & 1; },
         [](int x, int y) { return PaletteColour((x + y) & 1); }},
    };
    for (const auto& d : depths) {
        SCOPED_TRACE(d.bitCount);
        // A width of 13 makes rows at 1 and 4 bits per pixel end partway through a byte.
        const auto block = MakePictureBlock(MakePackedBitmap(13, 5, d.bitCount, d.source));
        const auto v = CheckPicture(block.data(), block.size());
        ASSERT_TRUE(v);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(PixelRgb(block.data(), *v, x, y), d.expected(x, y)) << x << "," << y;
    }
}

TEST(PixelRgb, ReadsTopDownRowsAndIndexesPastAShortTable) {
    // Each pixel's index is its row y as the builder writes it, with a positive height.
    auto block = MakePictureBlock(MakePackedBitmap(4, 3, 8, [](int, int y) { return std::uint32_t(y); }));
    // With a negative height the same stored rows are read top-down. The first stored row, which
    // held index 2, becomes y=0 and the last becomes y=2.
    Put<std::int32_t>(block, 22, -3); // the same rows, now read top-down
    auto v = CheckPicture(block.data(), block.size());
    ASSERT_TRUE(v);
    EXPECT_EQ(PixelRgb(block.data(), *v, 0, 0), PaletteColour(2));
    EXPECT_EQ(PixelRgb(block.data(), *v, 0, 2), PaletteColour(0));

    // Only indices 0 and 1 are now in the table. Row y=1 still decodes, while row y=0, holding
    // index 2, decodes to 0.
    Put<std::uint32_t>(block, 46, 2); // only two colours in the table
    v = CheckPicture(block.data(), block.size());
    ASSERT_TRUE(v);
    EXPECT_EQ(PixelRgb(block.data(), *v, 0, 1), PaletteColour(1));
    EXPECT_EQ(PixelRgb(block.data(), *v, 0, 0), 0u);
}

} // namespace
} // namespace zeph
