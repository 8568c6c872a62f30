#include "picture_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zeph {
namespace {

// A BMP file image in memory, built field by field as the comms library writes it.
std::vector<unsigned char> MakeBmp(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                                   const std::vector<std::uint32_t>& pixelsTopDown) {
    PictureInfoHeader info{};
    info.Size = 40;
    info.Width = width;
    info.Height = height;
    info.Planes = 1;
    info.BitCount = std::uint16_t(bits);
    info.ClrUsed = std::uint32_t(palette.size());
    const std::size_t stride = ((std::size_t(bits) * width + 31) / 32) * 4;
    const int rows = height < 0 ? -height : height;
    info.SizeImage = std::uint32_t(stride * rows);
    PictureFileHeader file{};
    file.Type = kBmpType;
    file.OffBits = std::uint32_t(14 + 40 + 4 * palette.size());
    file.Size = file.OffBits + info.SizeImage;
    std::vector<unsigned char> out(file.Size);
    std::memcpy(out.data(), &file, 14);
    std::memcpy(out.data() + 14, &info, 40);
    for (std::size_t i = 0; i < palette.size(); ++i)
        std::memcpy(out.data() + 54 + 4 * i, &palette[i], 4);
    for (int y = 0; y < rows; ++y) {
        const int row = height > 0 ? rows - 1 - y : y;
        unsigned char* line = out.data() + file.OffBits + stride * row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixelsTopDown[std::size_t(y) * width + x];
            if (bits == 32 || bits == 24) {
                line[x * (bits / 8)] = std::uint8_t(v);
                line[x * (bits / 8) + 1] = std::uint8_t(v >> 8);
                line[x * (bits / 8) + 2] = std::uint8_t(v >> 16);
            } else if (bits == 8) {
                line[x] = std::uint8_t(v);
            } else if (bits == 4) {
                line[x / 2] |= std::uint8_t((v & 15) << (x % 2 ? 0 : 4));
            } else if (bits == 1) {
                line[x / 8] |= std::uint8_t((v & 1) << (7 - x % 8));
            } else if (bits == 16) {
                line[2 * x] = std::uint8_t(v);
                line[2 * x + 1] = std::uint8_t(v >> 8);
            }
        }
    }
    return out;
}

std::vector<std::uint32_t> Decode(const std::vector<unsigned char>& bmp, int w, int h, std::uint32_t key) {
    const auto src = CheckFileImage(bmp.data(), bmp.size());
    EXPECT_TRUE(src.has_value());
    std::vector<std::uint32_t> out(std::size_t(w) * h, 0xDEADBEEF);
    if (src)
        CopyToSurface(*src, reinterpret_cast<unsigned char*>(out.data()), std::size_t(w) * 4, w, h,
                      PixelFormat::A8R8G8B8, key);
    return out;
}

TEST(PicturePixels, EveryDepthReadsTheSameTopDownColours) {
    const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, key = 0x010101;
    const std::vector<std::uint32_t> colours = {red, green, blue, key, key, blue};
    struct Case {
        int bits;
        std::vector<std::uint32_t> palette, pixels;
    } cases[] = {
        {32, {}, colours},
        {24, {}, colours},
        {8, {red, green, blue, key}, {0, 1, 2, 3, 3, 2}},
        {4, {red, green, blue, key}, {0, 1, 2, 3, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        for (int height : {2, -2}) { // bottom-up and top-down rows
            const auto out = Decode(MakeBmp(3, height, c.bits, c.palette, c.pixels), 4, 3, 0xFF010101);
            EXPECT_EQ(out[0], 0xFFFF0000u);
            EXPECT_EQ(out[1], 0xFF00FF00u);
            EXPECT_EQ(out[2], 0xFF0000FFu);
            EXPECT_EQ(out[4], 0x00000000u) << "key colour transparent";
            EXPECT_EQ(out[5], 0x00000000u);
            EXPECT_EQ(out[6], 0xFF0000FFu);
            EXPECT_EQ(out[3], 0u) << "beyond the source: transparent black";
            EXPECT_EQ(out[8], 0u);
            EXPECT_EQ(out[11], 0u);
        }
    }
}

TEST(PicturePixels, SixteenBitAndOneBitSources) {
    // 16 bits are 5-5-5: pure red 0x7C00 expands to 0xFF.
    auto out = Decode(MakeBmp(2, 1, 16, {}, {0x7C00, 0x001F}), 2, 1, 0);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    out = Decode(MakeBmp(9, 1, 1, {0x000000, 0xFFFFFF}, {1, 0, 0, 0, 0, 0, 0, 0, 1}), 9, 1, 0);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
    EXPECT_EQ(out[1], 0xFF000000u);
    EXPECT_EQ(out[8], 0xFFFFFFFFu);
}

TEST(PicturePixels, ConvertsToSixteenBitSurfaces) {
    const auto bmp = MakeBmp(2, 1, 24, {}, {0xFF0000, 0x00FF00});
    const auto src = CheckFileImage(bmp.data(), bmp.size());
    ASSERT_TRUE(src);
    std::uint16_t px[2] = {};
    CopyToSurface(*src, reinterpret_cast<unsigned char*>(px), 4, 2, 1, PixelFormat::R5G6B5, 0);
    EXPECT_EQ(px[0], 0xF800);
    EXPECT_EQ(px[1], 0x07E0);
    CopyToSurface(*src, reinterpret_cast<unsigned char*>(px), 4, 2, 1, PixelFormat::X1R5G5B5, 0);
    EXPECT_EQ(px[0], 0xFC00);
    EXPECT_EQ(px[1], 0x83E0);
}

TEST(PicturePixels, APaletteIndexPastTheTableReadsBlack) {
    const auto out = Decode(MakeBmp(2, 1, 8, {0xFFFFFF}, {0, 7}), 2, 1, 0);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
    EXPECT_EQ(out[1], 0xFF000000u);
}

// The picture block is checked against the bytes really mapped before anything is decoded.
TEST(PicturePixels, CorruptBlocksAreRefused) {
    const auto good = MakeBmp(4, 4, 32, {}, std::vector<std::uint32_t>(16, 0x123456));
    ASSERT_TRUE(CheckFileImage(good.data(), good.size()));

    auto longer = good; // declared length past the mapped view
    longer[2] = std::uint8_t(good.size() + 4);
    longer[3] = std::uint8_t((good.size() + 4) >> 8);
    EXPECT_FALSE(CheckFileImage(longer.data(), good.size()));

    auto notBmp = good;
    notBmp[0] = 'X';
    EXPECT_FALSE(CheckFileImage(notBmp.data(), good.size()));

    auto wide = good; // the pixels of the claimed width do not fit
    wide[18] = 200;
    EXPECT_FALSE(CheckFileImage(wide.data(), good.size()));

    auto rle = good;
    rle[30] = 1;
    EXPECT_FALSE(CheckFileImage(rle.data(), good.size()));

    auto offset = good; // pixel offset beyond the end
    offset[10] = 0xFF;
    offset[11] = 0xFF;
    EXPECT_FALSE(CheckFileImage(offset.data(), good.size()));

    EXPECT_FALSE(CheckFileImage(good.data(), 20));
    EXPECT_FALSE(CheckFileImage(nullptr, 0));
    EXPECT_FALSE(CheckPackedDib(good.data() + 14, 39));
}

TEST(PicturePixels, PackedDibOfAResource) {
    const auto bmp = MakeBmp(2, 2, 8, {0x0000FF, 0xFFFFFF}, {0, 1, 1, 0});
    const auto src = CheckPackedDib(bmp.data() + 14, bmp.size() - 14);
    ASSERT_TRUE(src);
    EXPECT_EQ(SourcePixel(*src, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(SourcePixel(*src, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SourcePixel(*src, 0, 1), 0xFFFFFFFFu);
}

} // namespace
} // namespace zeph
