/*
 * Tests the pure geometry of the console overlay: the per-axis scale against an 800 x 600
 * reference, the scaled quad for a position and opening fraction, the frame counter that opens the
 * console, and the clipped placement of the failsafe copy. The cases are tables checked with exact
 * double or integer equality, so any change in rounding shows up here.
 */
#include "console_geometry.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

TEST(ConsoleScale, ReferenceScreenAndLargerScaleSmallerStayAtOne) {
    struct Case {
        int w, h;
        double sx, sy;
    } cases[] = {
        {800, 600, 1.0, 1.0}, {1024, 768, 1.28, 1.28}, {1600, 1200, 2.0, 2.0},
        {640, 480, 1.0, 1.0}, {1280, 600, 1.6, 1.0},   {700, 900, 1.0, 1.5},
    };
    for (const Case& c : cases) {
        const Scale s = ConsoleScale({c.w, c.h});
        EXPECT_DOUBLE_EQ(s.x, c.sx) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.y, c.sy) << c.w << "x" << c.h;
    }
}

TEST(ConsoleQuad, PlacesAndSizesTheConsole) {
    // 1024 x 768, position (2, 14), wide: (20.48, 143.36), 655.36 x 327.68.
    ConsoleQuad q = ComputeConsoleQuad({1024, 768}, 2, 14, true, 1.0);
    EXPECT_DOUBLE_EQ(q.left, 20.48);
    EXPECT_DOUBLE_EQ(q.top, 143.36);
    EXPECT_DOUBLE_EQ(q.width, 655.36);
    EXPECT_DOUBLE_EQ(q.height, 327.68);
    EXPECT_EQ(q.sourceWidth, 512);
    EXPECT_EQ(q.sourceHeight, 256);

    // Narrow console, half open, on the reference screen.
    q = ComputeConsoleQuad({800, 600}, 5, 10, false, 0.5);
    // A position unit is 8 reference pixels, so (5, 10) gives (40, 80) at scale 1. The 0.5
    // fraction halves only the width, 256 to 128; the height stays 256.
    EXPECT_DOUBLE_EQ(q.left, 40);
    EXPECT_DOUBLE_EQ(q.top, 80);
    EXPECT_DOUBLE_EQ(q.width, 128);
    EXPECT_DOUBLE_EQ(q.height, 256);
    EXPECT_EQ(q.sourceWidth, 256);

    // Position byte 255 lies far off the screen but is still computed as given.
    q = ComputeConsoleQuad({800, 600}, 255, 0, true, 1.0);
    EXPECT_DOUBLE_EQ(q.left, 2040);
}

TEST(OpeningCounter, OpensOverPopupSpeedFramesAndRestarts) {
    OpeningCounter c;
    // Each call counts one frame and returns frames / speed, capped at 1. With speed 4 this gives
    // 0.25, 0.5, 0.75, 1, and the count stops at 4.
    EXPECT_DOUBLE_EQ(c.Advance(4, false), 0.25);
    EXPECT_DOUBLE_EQ(c.Advance(4, false), 0.5);
    EXPECT_DOUBLE_EQ(c.Advance(4, false), 0.75);
    EXPECT_DOUBLE_EQ(c.Advance(4, false), 1.0);
    EXPECT_DOUBLE_EQ(c.Advance(4, false), 1.0);
    EXPECT_EQ(c.frames(), 4);
    c.Restart();
    EXPECT_DOUBLE_EQ(c.Advance(4, false), 0.25);

    // 170 frames: the 85th frame is half open.
    OpeningCounter slow;
    double f = 0;
    for (int i = 0; i < 85; ++i)
        f = slow.Advance(170, false);
    EXPECT_DOUBLE_EQ(f, 0.5);
}

TEST(OpeningCounter, SpeedZeroAndOnStationOpenAtOnceWithoutCounting) {
    OpeningCounter c;
    // Speed 0 and the on-station flag both return 1 and leave the frame count at zero.
    EXPECT_DOUBLE_EQ(c.Advance(0, false), 1.0);
    EXPECT_DOUBLE_EQ(c.Advance(170, true), 1.0);
    EXPECT_EQ(c.frames(), 0);
    // A speed lowered below the frames already counted keeps the console at full width, never wider.
    for (int i = 0; i < 10; ++i)
        c.Advance(20, false);
    EXPECT_DOUBLE_EQ(c.Advance(5, false), 1.0);
}

TEST(FailsafeCopy, ClipsToTheScreenAndSkipsAConsoleOffScreen) {
    struct Case {
        int w, h;
        int px, py;
        bool wide;
        bool visible;
        int x, y, cw, ch;
    } cases[] = {
        {800, 600, 2, 14, true, true, 16, 112, 512, 256},   {800, 600, 2, 14, false, true, 16, 112, 256, 256},
        {800, 600, 50, 50, true, true, 400, 400, 400, 200}, // clipped right and bottom
        {800, 600, 99, 0, true, true, 792, 0, 8, 256},      // one unit left
        {800, 600, 100, 0, true, false, 0, 0, 0, 0},        // corner on the right edge
        {800, 600, 255, 255, true, false, 0, 0, 0, 0},      // far outside
        {1024, 768, 2, 14, true, true, 16, 112, 512, 256},  // unscaled
    };
    for (const Case& c : cases) {
        // The copy uses 8 unscaled pixels per unit, even on 1024 x 768, and is cut to the screen.
        // At (50, 50) the 512 x 256 console keeps 800 - 400 by 600 - 400. A corner at x = 800 or
        // beyond is not visible.
        const CopyPlacement p =
            ComputeFailsafeCopy({c.w, c.h}, std::uint8_t(c.px), std::uint8_t(c.py), c.wide);
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " on " << c.w << "x" << c.h);
        EXPECT_EQ(p.visible, c.visible);
        EXPECT_EQ(p.width, c.cw);
        EXPECT_EQ(p.height, c.ch);
        if (c.visible) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
        }
    }
}

} // namespace
} // namespace zeph
