/*
 * Tests the picture reader and the surface copy. Pictures are built in memory as packed bitmaps,
 * wrapped into the file-style picture block, checked by CheckPicture and copied into a surface
 * buffer larger than the picture. The cases cover 32-, 24- and 8-bit pictures, the key colour and
 * the area past the picture turning transparent, the two 16-bit formats, and turning a packed
 * bitmap resource into the same block as the file form.
 */
#include "picture_pixels.h"

#include <picture_builder.h>

#include <gtest/gtest.h>

#include <vector>

namespace zeph {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kKey = 0x010101;

// A 3 x 2 picture: red, green, blue over key, key, blue.
std::uint32_t Colour(int x, int y) {
    static const std::uint32_t c[2][3] = {{kRed, kGreen, kBlue}, {kKey, kKey, kBlue}};
    return c[y][x];
}

// The buffer is filled with a marker value first, so any pixel the copy leaves unwritten fails the
// zero checks. The pitch is w * 4 bytes for 32-bit pixels.
std::vector<std::uint32_t> Fill(const std::vector<unsigned char>& image, int w, int h, std::uint32_t key) {
    const auto v = CheckPicture(image.data(), image.size());
    EXPECT_TRUE(v.has_value());
    std::vector<std::uint32_t> out(std::size_t(w) * h, 0xDEADBEEF);
    if (v)
        CopyToSurface(image.data(), *v, reinterpret_cast<unsigned char*>(out.data()), std::size_t(w) * 4, w,
                      h, PixelFormat::A8R8G8B8, key);
    return out;
}

TEST(PicturePixels, KeyColourAndTheAreaBeyondThePictureBecomeTransparent) {
    for (int bits : {32, 24, 8}) {
        SCOPED_TRACE(bits);
        testing::PixelFunction pixel = [](int x, int y) { return Colour(x, y); };
        std::uint32_t key = 0xFF000000 | kKey;
        if (bits == 8) { // palette pictures: indexes, the key is the colour of entry 3
            // 8-bit pictures store palette indexes: x for ordinary pixels and 3 for the key, so
            // the key passed in is the colour of palette entry 3.
            pixel = [](int x, int y) { return std::uint32_t(Colour(x, y) == kKey ? 3 : x); };
            key = 0xFF000000 | testing::PaletteColour(3);
        }
        // The 3 x 2 picture goes into a 4 x 3 surface. Index 3 is past the right edge and indexes
        // 8 to 11 are the row below the picture. The key pixels at 4 and 5 must come out as 0,
        // alpha included.
        const auto out =
            Fill(testing::MakePictureBlock(testing::MakePackedBitmap(3, 2, bits, pixel)), 4, 3, key);
        if (bits != 8) {
            EXPECT_EQ(out[0], 0xFFFF0000u);
            EXPECT_EQ(out[1], 0xFF00FF00u);
            EXPECT_EQ(out[6], 0xFF0000FFu);
        } else {
            EXPECT_EQ(out[0], 0xFF000000u | testing::PaletteColour(0));
        }
        EXPECT_EQ(out[4], 0u) << "key colour";
        EXPECT_EQ(out[5], 0u) << "key colour";
        EXPECT_EQ(out[3], 0u) << "beyond the picture's width";
        EXPECT_EQ(out[8], 0u) << "beyond the picture's height";
        EXPECT_EQ(out[11], 0u);
    }
}

TEST(PicturePixels, SixteenBitSurfaces) {
    const auto image = testing::MakePictureBlock(
        testing::MakePackedBitmap(2, 1, 24, [](int x, int) { return x == 0 ? kRed : kGreen; }));
    const auto v = CheckPicture(image.data(), image.size());
    ASSERT_TRUE(v);
    std::uint16_t px[2] = {};
    CopyToSurface(image.data(), *v, reinterpret_cast<unsigned char*>(px), 4, 2, 1, PixelFormat::R5G6B5, 0);
    // Pure red and green become 0xF800 and 0x07E0 in 5-6-5. In the 1-5-5-5 format the top bit is
    // set as well, giving 0xFC00 and 0x83E0.
    EXPECT_EQ(px[0], 0xF800);
    EXPECT_EQ(px[1], 0x07E0);
    CopyToSurface(image.data(), *v, reinterpret_cast<unsigned char*>(px), 4, 2, 1, PixelFormat::X1R5G5B5, 0);
    EXPECT_EQ(px[0], 0xFC00);
    EXPECT_EQ(px[1], 0x83E0);
}

TEST(PicturePixels, APackedBitmapResourceReadsLikeThePictureBlock) {
    const auto packed =
        testing::MakePackedBitmap(2, 2, 8, [](int x, int y) { return std::uint32_t(x + 2 * y); });
    const auto image = FileImageOfPackedBitmap(packed.data(), packed.size());
    EXPECT_EQ(image, testing::MakePictureBlock(packed));
    const auto v = CheckPicture(image.data(), image.size());
    ASSERT_TRUE(v);
    // Pixel (1, 1) holds index 1 + 2 * 1 = 3, which reads back as the colour of palette entry 3.
    EXPECT_EQ(PixelRgb(image.data(), *v, 1, 1), testing::PaletteColour(3));
    // A resource too short for its header gives an empty image instead of a partial one.
    EXPECT_TRUE(FileImageOfPackedBitmap(packed.data(), 39).empty());
    // A resource cut short is refused by the check, not read past its end.
    const auto cut = FileImageOfPackedBitmap(packed.data(), packed.size() - 1);
    EXPECT_FALSE(CheckPicture(cut.data(), cut.size()));
}

} // namespace
} // namespace zeph
