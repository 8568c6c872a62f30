/*
 * Tests the overlay layout rules, the time-string formatter, the booth-channel reader with its
 * refresh timer, the scan blink and the spinning scan cube. Layout cases tie each screen width to
 * exact rectangles and pixel positions. The channel tests build a throw-away game folder for each
 * test, write the user and channel files into it, and read them back through ReadBoothChannel or
 * BoothChannel::Refresh. Both timers start just below the 32-bit wrap of the tick counter, so
 * their elapsed-time arithmetic is checked across the wrap. The cube tests project model points to
 * pixels with their own copy of the transform chain.
 */
#include "overlay_layout.h"
#include "scan_cube.h"
#include "sign_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace zeph {
namespace {

TEST(OverlayLayout, WidthProductsRoundHalvesAwayFromZero) {
    // The result is width * value / 800, rounded half away from zero: 1024 * 546 / 800 = 698.88
    // gives 699, and -200 * 2 / 800 = -0.5 gives -1.
    EXPECT_EQ(ScaleToWidth(1024, 546), 699); // 698.88
    EXPECT_EQ(ScaleToWidth(1024, 744), 952); // 952.32
    EXPECT_EQ(ScaleToWidth(1024, 12), 15);   // 15.36
    EXPECT_EQ(ScaleToWidth(1000, 2), 3);     // 2.5
    EXPECT_EQ(ScaleToWidth(600, 2), 2);      // 1.5 -> 2
    EXPECT_EQ(ScaleToWidth(200, 2), 1);      // 0.5 -> 1
    EXPECT_EQ(ScaleToWidth(-200, 2), -1);
}

TEST(OverlayLayout, TheSignIsChosenByTheScreenWidth) {
    struct Case {
        int width;
        Rect source;
        Point at;
        Rect copySource;
        Point copyAt;
    } cases[] = {
        {640, {0, 0, 64, 8}, {515 - 32, 1}, {0, 134, 8, 255}, {0, 120}},
        {800, {0, 9, 128, 25}, {644 - 64, 0}, {7, 102, 17, 255}, {0, 150}},
        {1024, {0, 26, 128, 42}, {824 - 64, 2}, {16, 83, 27, 255}, {0, 192}},
        {1280, {0, 43, 128, 59}, {1030 - 64, 4}, {26, 36, 39, 255}, {0, 256}},
        {1600, {0, 60, 128, 76}, {1288 - 64, 3}, {38, 4, 54, 255}, {0, 300}},
        // Any other width takes the 800 sign, at its own place.
        {1920, {0, 9, 128, 25}, {1546 - 64, 0}, {7, 102, 17, 255}, {0, 150}},
        {1023, {0, 9, 128, 25}, {824 - 64, 0}, {7, 102, 17, 255}, {0, 150}},
    };
    // Only the five listed widths get their own sign strip and copy rectangle. The x position is
    // ScaleToWidth(width, 644) less half the sprite width, so 1920 uses the 800 sprite at 1545.6
    // rounded to 1546, less 64.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const SignSprite s = SignSpriteFor(c.width);
        EXPECT_TRUE(s.source == c.source);
        EXPECT_TRUE(s.at == c.at) << s.at.x << "," << s.at.y;
        const SignCopy k = SignCopyFor(c.width);
        EXPECT_TRUE(k.source == c.copySource);
        EXPECT_TRUE(k.at == c.copyAt);
    }
}

TEST(OverlayLayout, TimeStringFontAndBox) {
    struct Case {
        int width, font, left, right;
    } cases[] = {
        {800, 12, 546, 744},    {1024, 15, 699, 952}, {640, 12, 437, 595}, // 9.6 raised to 12
        {1920, 24, 1310, 1786},                                            // 28.8 limited to 24
        {1600, 24, 1092, 1488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The font is ScaleToWidth(width, 12) kept between 12 and 24. The box runs from
        // ScaleToWidth(width, 546) to ScaleToWidth(width, 744) and is one font high; for 1920 that
        // is 1310 to 1786.
        const TimeStringPlace p = TimeStringPlaceFor(c.width);
        EXPECT_EQ(p.fontHeight, c.font);
        EXPECT_EQ(p.box.left, c.left);
        EXPECT_EQ(p.box.right, c.right);
        EXPECT_EQ(p.box.top, 0);
        EXPECT_EQ(p.box.bottom, c.font);
    }
}

TEST(OverlayLayout, ScanPictureAtTheTopCentreAndTheBulbInTheMiddle) {
    // The 128 x 64 picture is scaled by width / 800 and centred on half the width in whole pixels,
    // so 800 gives 400 - 64 = 336. The 64 x 64 bulb is centred on the screen: 400 - 32 and 300 -
    // 32.
    ScaledQuad q = ScanPictureQuad({800, 600});
    EXPECT_DOUBLE_EQ(q.left, 336);
    EXPECT_DOUBLE_EQ(q.top, 136);
    EXPECT_DOUBLE_EQ(q.width, 128);
    EXPECT_DOUBLE_EQ(q.height, 64);
    q = ScanPictureQuad({1600, 1200}); // twice the size
    EXPECT_DOUBLE_EQ(q.left, 672);
    EXPECT_DOUBLE_EQ(q.top, 272);
    EXPECT_DOUBLE_EQ(q.width, 256);
    q = ScanPictureQuad({1025, 768}); // half the width in whole pixels
    EXPECT_DOUBLE_EQ(q.left, 512 - 64 * 1025 / 800.0);
    q = ScanPictureQuad({640, 480}); // smaller screens scale down too
    EXPECT_DOUBLE_EQ(q.width, 102.4);
    q = BulbQuad({800, 600});
    EXPECT_DOUBLE_EQ(q.left, 368);
    EXPECT_DOUBLE_EQ(q.top, 268);
    EXPECT_DOUBLE_EQ(q.width, 64);
    EXPECT_DOUBLE_EQ(q.height, 64);
    q = BulbQuad({1024, 768});
    EXPECT_DOUBLE_EQ(q.left, 512 - 40.96);
    EXPECT_DOUBLE_EQ(q.height, 81.92);
}

TEST(TimeString, WithAndWithoutTheMainProgram) {
    char text[kTimeTextSize];
    // The main program's version comes first when it is given; without it the text starts at the
    // proxy's part. Hours, minutes and seconds are padded to two digits.
    FormatTimeString(text, "3.11", "2.2.1", {9, 5, 7}, "TRAD");
    EXPECT_STREQ(text, "VXTP 3.11/ZEPH 2.2.1 09:05:07 F5:TRAD");
    FormatTimeString(text, nullptr, "2.2.1", {23, 59, 0}, "");
    EXPECT_STREQ(text, "ZEPH 2.2.1 23:59:00 F5:");
    // The buffer holds 70 characters, terminator included: longer text is cut, never overrun.
    const std::string longVersion(80, 'v');
    FormatTimeString(text, longVersion.c_str(), "2.2.1", {0, 0, 0}, "AB");
    // "VXTP " plus 64 characters fill the 69 usable places, so the rest of the version and
    // everything after it is dropped.
    EXPECT_EQ(std::string(text), "VXTP " + std::string(64, 'v'));
}

// A folder of its own for the channel files, removed afterwards.
class ChannelFiles : public testing::Test {
protected:
    // Each test gets a folder under the temp directory named after the test. It is emptied first,
    // so files left by an earlier run cannot change the result. folder_ keeps a trailing slash.
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = std::filesystem::temp_directory_path() / ("zeph_channel_" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "game");
        folder_ = (root_ / "game").string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_ / "game" / relative, std::ios::binary) << bytes;
    }
    std::string Read(ChannelRead* read = nullptr) {
        char channel[kChannelTextSize];
        // The buffer is filled with 'x' first, so each read checks that the reader terminates the
        // buffer even when it finds nothing.
        std::memset(channel, 'x', sizeof channel);
        const ChannelRead r = ReadBoothChannel(folder_.c_str(), channel);
        if (read)
            *read = r;
        EXPECT_EQ(channel[kChannelTextSize - 1], 0);
        return channel;
    }

    std::filesystem::path root_;
    std::string folder_;
};

TEST_F(ChannelFiles, GoodFiles) {
    // The user file starts with an 11-byte, zero-padded name field. The name up to the first zero
    // selects <name>.chn, and only the first four bytes of that file are taken.
    Write("user.bin", std::string("Kestrel\0\0\0\0 more of the game's data", 37));
    Write("Kestrel.chn", "TRADE and the rest");
    ChannelRead r;
    EXPECT_EQ(Read(&r), "TRAD");
    EXPECT_TRUE(r.userFileRead && r.channelRead);
    EXPECT_FALSE(r.nameRefused);
    EXPECT_STREQ(r.channelFile, "Kestrel.chn");
    EXPECT_EQ(r.nameLength, 7);
    // A name of all 11 characters without a terminator.
    Write("user.bin", "ElevenChars++++");
    Write("ElevenChars.chn", "MINE");
    EXPECT_EQ(Read(&r), "MINE");
    EXPECT_EQ(r.nameLength, 11);
}

TEST_F(ChannelFiles, MissingOrShortFilesGiveAnEmptyChannel) {
    ChannelRead r;
    // If either file is missing or shorter than its fixed length (11 bytes for the name, 4 for the
    // channel), the text is empty; the flags show which file failed.
    EXPECT_EQ(Read(&r), ""); // no user.bin
    EXPECT_FALSE(r.userFileRead);
    Write("Kestrel.chn", "TRAD");
    Write("user.bin", "Kestrel"); // 7 of 11 bytes
    EXPECT_EQ(Read(&r), "");
    EXPECT_FALSE(r.userFileRead);
    Write("user.bin", std::string("Kestrel\0\0\0\0", 11));
    EXPECT_EQ(Read(), "TRAD");
    Write("Kestrel.chn", "TRA"); // 3 of 4 bytes
    EXPECT_EQ(Read(&r), "");
    EXPECT_TRUE(r.userFileRead);
    EXPECT_FALSE(r.channelRead);
    std::filesystem::remove(root_ / "game" / "Kestrel.chn");
    EXPECT_EQ(Read(&r), "");
    EXPECT_FALSE(r.channelRead);
}

// Safe form: the pilot name comes from a file and is never let reach outside the folder.
TEST_F(ChannelFiles, APilotNameThatIsAPathIsRefused) {
    Write("../evil.chn", "EVIL");
    Write("../x.chn", "EVIL");
    std::filesystem::create_directories(root_ / "game" / "sub");
    Write("sub/x.chn", "EVIL");
    // Names with a slash, a backslash, a colon or two dots anywhere are refused, even where a
    // matching .chn file exists, and the channel stays empty.
    for (const std::string name : {"../evil", "..\\evil", "sub/x", "sub\\x", "C:x", "..", "a..b"}) {
        SCOPED_TRACE(name);
        // Pads the name with zeros to the 11-byte field.
        Write("user.bin", name + std::string(11 - name.size(), '\0'));
        Write(name + ".chn", "EVIL"); // also beside it, where the name allows
        ChannelRead r;
        EXPECT_EQ(Read(&r), "");
        EXPECT_TRUE(r.nameRefused);
        EXPECT_FALSE(r.channelRead);
    }
}

TEST_F(ChannelFiles, ReadAgainOnlyOnRequestOrAfterThirtySeconds) {
    Write("user.bin", std::string("Kestrel\0\0\0\0", 11));
    Write("Kestrel.chn", "TRAD");
    BoothChannel channel;
    ChannelRead r;
    const std::uint32_t t0 = 0xFFFFF000u;                          // the tick counter wraps on the way
    // Only a request, or more than 30000 ms since the last read, triggers a new read; exactly
    // 30000 ms is not enough. The return value tells whether a read happened, and the first call
    // only records the time.
    EXPECT_FALSE(channel.Refresh(t0, false, folder_.c_str(), &r)); // the first call starts the clock
    EXPECT_STREQ(channel.text(), "");
    EXPECT_TRUE(channel.Refresh(t0 + 10, true, folder_.c_str(), &r)); // the main program asks
    EXPECT_STREQ(channel.text(), "TRAD");
    Write("Kestrel.chn", "SQAD");
    EXPECT_FALSE(channel.Refresh(t0 + 10 + 30000, false, folder_.c_str(), &r));
    EXPECT_STREQ(channel.text(), "TRAD");
    EXPECT_TRUE(channel.Refresh(t0 + 10 + 30001, false, folder_.c_str(), &r));
    EXPECT_STREQ(channel.text(), "SQAD");
    std::filesystem::remove(root_ / "game" / "user.bin");
    // A requested read that finds no user file clears the old text instead of keeping it.
    EXPECT_TRUE(channel.Refresh(t0 + 10 + 30001, true, folder_.c_str(), &r));
    EXPECT_STREQ(channel.text(), "");
    EXPECT_FALSE(r.userFileRead);
}

TEST(ScanBlink, ShownFirstThenSwitchedAfterEightHundredMilliseconds) {
    Blink blink;
    const std::uint32_t t0 = 0xFFFFFF00u;
    // The first call is visible. Each flip happens at the first call more than 800 ms after the
    // previous flip, so a late frame pushes back the next one: 801, then 1700, then 2501.
    EXPECT_TRUE(blink.Visible(t0));
    EXPECT_TRUE(blink.Visible(t0 + 800));
    EXPECT_FALSE(blink.Visible(t0 + 801));
    EXPECT_FALSE(blink.Visible(t0 + 1601));
    EXPECT_TRUE(blink.Visible(t0 + 1700)); // the change comes at the first frame after 800 ms
    EXPECT_TRUE(blink.Visible(t0 + 2500));
    EXPECT_FALSE(blink.Visible(t0 + 2501));
}

// The same row-vector product as in the matrix tests, but it always writes w out.
Vector3 Transform(const Matrix4& m, Vector3 v, float* w) {
    const float in[4] = {v.x, v.y, v.z, 1.0f};
    float out[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            out[j] += in[k] * m.m[k][j];
    *w = out[3];
    return {out[0], out[1], out[2]};
}

// Screen position (pixels, y down) of a model point through the cube's three transforms.
Vector3 ToScreen(const CubeTransforms& t, Vector3 p, float width, float height) {
    float w = 1;
    p = Transform(t.world, p, &w);
    p = Transform(t.view, p, &w);
    p = Transform(t.projection, p, &w);
    // Divides by w, maps x from -1..1 to 0..width, and flips y so that +1 is the top row.
    return {(p.x / w + 1) / 2 * width, (1 - p.y / w) / 2 * height, p.z / w};
}

TEST(ScanCube, SitsInTheUpperRightAndTurns) {
    CubeAngles angles;
    const CubeTransforms t = CubeTransformsFor(angles, 800.0f / 600.0f);
    const Vector3 centre = ToScreen(t, {0, 0, 0}, 800, 600);
    // 25.5 units right and 18 up at 50 units away through a 45-degree view.
    const float halfHeight = 50 * std::tan(3.14159265f / 8), halfWidth = halfHeight * 800 / 600;
    EXPECT_NEAR(centre.x, 400 + 400 * 25.5f / halfWidth, 0.01);
    EXPECT_NEAR(centre.y, 300 - 300 * 18 / halfHeight, 0.01);
    EXPECT_GT(centre.x, 700);
    EXPECT_LT(centre.y, 60);
    const Vector3 corner = ToScreen(t, {1, 1, -1}, 800, 600);
    EXPECT_GT(corner.x, centre.x);
    EXPECT_LT(corner.y, centre.y);

    // Each Advance adds 0.001, 0.002 and 0.003 to yaw, pitch and roll, so 100 steps give 0.1, 0.2
    // and 0.3.
    for (int i = 0; i < 100; ++i)
        angles.Advance();
    EXPECT_NEAR(angles.yaw, 0.1f, 1e-5);
    EXPECT_NEAR(angles.pitch, 0.2f, 1e-5);
    EXPECT_NEAR(angles.roll, 0.3f, 1e-5);
    const CubeTransforms turned = CubeTransformsFor(angles, 800.0f / 600.0f);
    const Vector3 moved = ToScreen(turned, {1, 1, -1}, 800, 600);
    EXPECT_GT(std::hypot(moved.x - corner.x, moved.y - corner.y), 1.0f);
    const Vector3 still = ToScreen(turned, {0, 0, 0}, 800, 600);
    EXPECT_NEAR(still.x, centre.x, 0.01); // it turns about its own centre
}

// The cube is drawn with counter-clockwise triangles culled: every face's two triangles must be
// clockwise seen from outside the cube, or the face would vanish.
TEST(ScanCube, EveryFaceIsClockwiseFromOutside) {
    // 12 triangles of 3 vertices make 36 vertices, so 864 bytes means 24 bytes per vertex, two
    // triangles for each of six faces.
    ASSERT_EQ(sizeof kCubeVertices, 864u);
    for (int tri = 0; tri < 12; ++tri) {
        SCOPED_TRACE(tri);
        const CubeVertex* v = &kCubeVertices[std::size_t(tri) * 3];
        const Vector3 a{v[0].x, v[0].y, v[0].z}, b{v[1].x, v[1].y, v[1].z}, c{v[2].x, v[2].y, v[2].z};
        const Vector3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
        // Left-handed: clockwise seen from outside means e1 x e2 points outwards.
        const Vector3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const Vector3 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        // A positive dot product of the normal with the triangle's centre means the normal points
        // away from the cube's centre at the origin.
        EXPECT_GT(n.x * centre.x + n.y * centre.y + n.z * centre.z, 0);
        // The two triangles of a face share its colour, and the texture spans 0..1.
        EXPECT_EQ(v[0].colour, kCubeVertices[std::size_t(tri / 2) * 6].colour);
        EXPECT_EQ(v[0].colour >> 24, 0u);
    }
}

} // namespace
} // namespace zeph
