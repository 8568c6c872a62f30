/*
 * Tests the two steps that describe a bitmap as a packed DIB. PrepareInfoHeader builds a 40-byte
 * uncompressed header from width, height, planes and bits per pixel, and refuses shapes that
 * cannot make a picture. SettleInfoHeader takes that header and the copy the system filled in, and
 * merges them: it keeps the system's extra fields, forces compression back to 0, repairs a missing
 * or too-small image size and settles the colour-table count. PackedSize then gives header, table
 * and pixel bytes together. The tests call prepare first and settle second.
 */
#include "packed_dib.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

TEST(PrepareInfoHeader, DescribesTheBitmapUncompressed) {
    const auto h = PrepareInfoHeader(513, 257, 1, 32);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Size, 40u);
    EXPECT_EQ(h->Width, 513);
    EXPECT_EQ(h->Height, 257);
    EXPECT_EQ(h->Planes, 1);
    EXPECT_EQ(h->BitCount, 32);
    EXPECT_EQ(h->Compression, 0u);
    EXPECT_EQ(h->SizeImage, 0u);
    EXPECT_EQ(h->ClrUsed, 0u);
    // Several planes multiply into the bits per pixel.
    ASSERT_TRUE(PrepareInfoHeader(16, 16, 4, 1));
    // Four planes of one bit each give a BitCount of 4.
    EXPECT_EQ(PrepareInfoHeader(16, 16, 4, 1)->BitCount, 4);
}

TEST(PrepareInfoHeader, RefusesBitmapsThatCannotMakeAPicture) {
    struct Case {
        std::int32_t width, height;
        std::uint16_t planes, bits;
    };
    for (const Case c : {Case{0, 10, 1, 32}, Case{10, 0, 1, 32}, Case{-5, 10, 1, 32}, Case{10, 10, 1, 0},
                         Case{10, 10, 0, 32}, Case{10, 10, 2, 24}, Case{100000, 100000, 1, 32}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.planes << "x" << c.bits);
        EXPECT_FALSE(PrepareInfoHeader(c.width, c.height, c.planes, c.bits));
    }
}

// Stands in for the system completing the header by returning it unchanged, so each test alters
// only the fields it names.
PictureInfoHeader Completed(const PictureInfoHeader& prepared) {
    return prepared;
}

TEST(SettleInfoHeader, ComputesAMissingImageSizeAndDeclinesColourMasks) {
    const auto prepared = *PrepareInfoHeader(513, 257, 1, 24);
    PictureInfoHeader completed = Completed(prepared);
    completed.Compression = 3; // the system proposed colour masks
    completed.XPelsPerMeter = 3780;
    const auto settled = SettleInfoHeader(prepared, completed);
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->Compression, 0u);
    // A row is 513 × 3 = 1539 bytes, rounded up to a multiple of 4, which gives 1540; with 257
    // rows the image is 395780 bytes.
    EXPECT_EQ(settled->SizeImage, 1540u * 257); // rows of 513 x 3 bytes padded to 1540
    EXPECT_EQ(settled->XPelsPerMeter, 3780);    // the system's other fields stay
    EXPECT_EQ(PackedSize(*settled), 40u + 1540 * 257);
}

TEST(SettleInfoHeader, KeepsTheSystemImageSizeUnlessItIsTooSmall) {
    const auto prepared = *PrepareInfoHeader(10, 10, 1, 32);
    PictureInfoHeader completed = Completed(prepared);
    // A row is 10 × 4 = 40 bytes, so ten rows need 400; 300 is replaced, and a larger 480 is kept
    // as the system gave it.
    completed.SizeImage = 300; // rows of 40 bytes need 400
    EXPECT_EQ(SettleInfoHeader(prepared, completed)->SizeImage, 400u);
    completed.SizeImage = 480;
    EXPECT_EQ(SettleInfoHeader(prepared, completed)->SizeImage, 480u);
}

TEST(SettleInfoHeader, KeepsTheColourTableItReserved) {
    const auto prepared = *PrepareInfoHeader(16, 16, 1, 8);
    PictureInfoHeader completed = Completed(prepared);
    completed.ClrUsed = 256; // the same table, named explicitly
    EXPECT_EQ(SettleInfoHeader(prepared, completed)->ClrUsed, 256u);
    completed.ClrUsed = 16;
    EXPECT_EQ(SettleInfoHeader(prepared, completed)->ClrUsed, 0u);
    // With 8 bits the table has 256 entries of 4 bytes (1024), and the 16 × 16 pixels take 256
    // bytes because 16-byte rows need no padding.
    EXPECT_EQ(PackedSize(*SettleInfoHeader(prepared, completed)), 40u + 1024 + 256);

    const auto trueColour = *PrepareInfoHeader(16, 16, 1, 32);
    completed = Completed(trueColour);
    completed.ClrUsed = 8;
    // A 32-bit picture has no colour table, so any count the system proposes is dropped to 0.
    EXPECT_EQ(SettleInfoHeader(trueColour, completed)->ClrUsed, 0u);
}

TEST(SettleInfoHeader, RefusesAChangedShape) {
    const auto prepared = *PrepareInfoHeader(16, 16, 1, 32);
    // Each lambda changes one part of the shape, and a flipped height sign counts as a change. The
    // unary + turns the captureless lambdas into plain function pointers, so the braced list has a
    // single element type.
    for (auto spoil :
         {+[](PictureInfoHeader& h) { h.Width = 17; }, +[](PictureInfoHeader& h) { h.Height = -16; },
          +[](PictureInfoHeader& h) { h.BitCount = 16; }}) {
        PictureInfoHeader completed = Completed(prepared);
        spoil(completed);
        EXPECT_FALSE(SettleInfoHeader(prepared, completed));
    }
}

} // namespace
} // namespace zeph
