// The overlay console end to end: a stand-in main program (this test) loads zephcomms.dll and
// hands over a known picture; the stand-in game runs with the proxy beside it and saves its back
// buffer; the pixels show where and how the console was drawn. The same game without the proxy
// gives the reference frame, so everything outside the console must match it exactly.
#include "proxy_e2e.h"

#include <common/shared_layout.h>
#include <common/win32/named_mapping.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace e2e {
namespace {

using vp::win32::NamedMapping;

class ProxyConsole : public ProxyTest {};

TEST_F(ProxyConsole, WideConsoleInFlightAtItsPlaceWithTheKeyColourTransparent) {
    StartComms(5, 10, 255, 255, 255, 255, true, 0);
    // The game resets its device on the way: the overlay's resources need nothing from a Reset.
    const Image shot = Shot(true, "--reset-at 10");
    const Image ref = Shot(false, "");
    ASSERT_EQ(shot.width(), 800);
    const int x0 = 40, y0 = 80; // 8 reference pixels a unit
    EXPECT_COLOUR(shot.At(x0, y0), kPictureLeft, 2);
    EXPECT_COLOUR(shot.At(x0 + 150, y0 + 150), kPictureLeft, 2);
    EXPECT_COLOUR(shot.At(x0 + 12, y0 + 12), kPictureMarker, 2); // top-left, not flipped
    EXPECT_COLOUR(shot.At(x0 + 400, y0 + 50), kPictureRight, 2);
    EXPECT_COLOUR(shot.At(x0 + 511, y0 + 255), kPictureRight, 2);
    // Key-coloured areas show the game's own frame.
    EXPECT_COLOUR(shot.At(x0 + 64, y0 + 64), ref.At(x0 + 64, y0 + 64), 1);
    EXPECT_COLOUR(shot.At(x0 + 330, y0 + 175), ref.At(x0 + 330, y0 + 175), 1);
    // The picture's 513th column and 257th row are not part of the console.
    EXPECT_EQ(shot.At(x0 + 512, y0 + 100), ref.At(x0 + 512, y0 + 100));
    EXPECT_EQ(shot.At(x0 + 100, y0 + 256), ref.At(x0 + 100, y0 + 256));
    EXPECT_EQ(ChangedOutside(shot, ref, {{x0, y0, x0 + 512, y0 + 256}, SignBox(800)}), 0);
    // What the proxy reports back through the control block.
    EXPECT_FALSE(comms_.OnStation());
    EXPECT_EQ(comms_.ZephVersion(), "2.2.1");
}

TEST_F(ProxyConsole, OpacityAndTintBlendTheNarrowConsoleOverTheScene) {
    const int alpha = 160, tint[3] = {255, 255, 128};
    StartComms(5, 10, alpha, tint[0], tint[1], tint[2], false, 0);
    const Image shot = Shot(true, "");
    const Image ref = Shot(false, "");
    const int x0 = 40, y0 = 80;
    for (auto [x, y] :
         {std::pair{x0 + 150, y0 + 150}, std::pair{x0 + 200, y0 + 30}, std::pair{x0 + 20, y0 + 240}}) {
        const Rgb picture = ToRgb(kPictureLeft), scene = ToRgb(ref.At(x, y));
        const int pc[3] = {picture.r, picture.g, picture.b}, sc[3] = {scene.r, scene.g, scene.b};
        std::uint32_t expected = 0;
        for (int i = 0; i < 3; ++i) {
            const double v = pc[i] * tint[i] / 255.0 * alpha / 255.0 + sc[i] * (255 - alpha) / 255.0;
            expected = expected << 8 | std::uint32_t(std::lround(v));
        }
        EXPECT_COLOUR(shot.At(x, y), expected, 3) << " at " << std::dec << x << "," << y;
    }
    EXPECT_COLOUR(shot.At(x0 + 64, y0 + 64), ref.At(x0 + 64, y0 + 64), 1);
    // Only the left 256 columns of the picture are shown.
    EXPECT_NE(shot.At(x0 + 255, y0 + 100), ref.At(x0 + 255, y0 + 100));
    EXPECT_EQ(ChangedOutside(shot, ref, {{x0, y0, x0 + 256, y0 + 256}, SignBox(800)}), 0);
}

TEST_F(ProxyConsole, OpensOverPopupSpeedFrames) {
    StartComms(5, 10, 255, 255, 255, 255, true, 20);
    const std::string prefix = Join(gameDir_, "shot");
    std::string log;
    ASSERT_EQ(RunGame(Join(gameDir_, "starlane.exe"),
                      "--frames 30 --capture-at 5 --capture-at 10 --capture-at 30 --out \"" + prefix + "\"",
                      30000, &log),
              0)
        << log;
    const int x0 = 40, row = 80 + 120; // a row of the picture without key colour
    for (auto [frame, width] : {std::pair{5, 128}, std::pair{10, 256}, std::pair{30, 512}}) {
        SCOPED_TRACE(frame);
        const auto shot = Image::Load(prefix + "_" + std::to_string(frame) + ".bmp");
        ASSERT_TRUE(shot);
        // The whole picture squeezed into `width` pixels: red, then green up to the right edge.
        EXPECT_COLOUR(shot->At(x0 + 1, row), kPictureLeft, 2);
        EXPECT_COLOUR(shot->At(x0 + width / 4, row), kPictureLeft, 2);
        EXPECT_COLOUR(shot->At(x0 + width * 3 / 4, row), kPictureRight, 2);
        EXPECT_COLOUR(shot->At(x0 + width - 2, row), kPictureRight, 2);
        EXPECT_GT(ChannelDistance(shot->At(x0 + width + 2, row), kPictureRight), 40);
    }
    // Docked (and not in the fail-safe mode) the console is drawn at its full width at once.
    const Image docked = Shot(true, "--docked", 5, 5);
    EXPECT_COLOUR(docked.At(x0 + 150, row), kPictureLeft, 2);
    EXPECT_COLOUR(docked.At(x0 + 400, row), kPictureRight, 2);
    EXPECT_COLOUR(docked.At(x0 + 511, row), kPictureRight, 2);
}

TEST_F(ProxyConsole, ScalesWithALargerScreen) {
    StartComms(2, 14, 255, 255, 255, 255, true, 0);
    const Image shot = Shot(true, "--size 1024x768");
    const Image ref = Shot(false, "--size 1024x768");
    ASSERT_EQ(shot.width(), 1024);
    // At (20.48, 143.36), 655.36 x 327.68 pixels.
    EXPECT_COLOUR(shot.At(22, 146), kPictureLeft, 2);
    EXPECT_EQ(shot.At(18, 200), ref.At(18, 200));
    EXPECT_EQ(shot.At(200, 141), ref.At(200, 141));
    EXPECT_COLOUR(shot.At(673, 300), kPictureRight, 2);
    EXPECT_EQ(shot.At(678, 300), ref.At(678, 300));
    EXPECT_COLOUR(shot.At(300, 469), kPictureLeft, 2);
    EXPECT_EQ(shot.At(300, 473), ref.At(300, 473));
    EXPECT_COLOUR(shot.At(102, 225), ref.At(102, 225), 1); // the key square, scaled
    EXPECT_EQ(ChangedOutside(shot, ref, {{20, 143, 676, 472}, SignBox(1024)}), 0);
}

TEST_F(ProxyConsole, DockedWithFailsafeTheConsoleIsCopiedOpaque) {
    StartComms(5, 10, 100, 255, 0, 0, true, 200, true);
    const Image shot = Shot(true, "--docked");
    const Image ref = Shot(false, "--docked");
    const int x0 = 40, y0 = 80;
    // No opacity, tint, transparency or opening: the picture as it is.
    EXPECT_EQ(shot.At(x0 + 150, y0 + 150), kPictureLeft);
    EXPECT_EQ(shot.At(x0 + 64, y0 + 64), kKeyColour);
    EXPECT_EQ(shot.At(x0 + 12, y0 + 12), kPictureMarker);
    EXPECT_EQ(shot.At(x0 + 511, y0 + 255), kPictureRight);
    EXPECT_EQ(shot.At(x0 + 512, y0 + 100), ref.At(x0 + 512, y0 + 100));
    EXPECT_EQ(ChangedOutside(shot, ref, {{x0, y0, x0 + 512, y0 + 256}, FailsafeSignBox(800)}), 0);
    EXPECT_TRUE(comms_.OnStation());
}

TEST_F(ProxyConsole, BothBlocksAreReleasedWhenCommsIsUnloaded) {
    StartComms(5, 10, 255, 255, 255, 255, true, 0);
    Game game;
    ASSERT_TRUE(
        game.Start(Join(gameDir_, "starlane.exe"), "--out \"" + Join(gameDir_, "shot") + "\"", events_));
    ASSERT_TRUE(game.Capture(20000)) << game.Log();
    auto before = Image::Load(Join(gameDir_, "shot_event1.bmp"));
    ASSERT_TRUE(before);
    EXPECT_COLOUR(before->At(40 + 150, 80 + 150), kPictureLeft, 2);

    comms_.Unload();
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = !NamedMapping::Open(zeph::kControlBlockName, FILE_MAP_READ) &&
               !NamedMapping::Open(zeph::kPictureBlockName, FILE_MAP_READ);
        if (!gone)
            Sleep(50);
    }
    EXPECT_TRUE(gone) << "the proxy still holds a block";

    ASSERT_TRUE(game.Capture()) << game.Log();
    auto after = Image::Load(Join(gameDir_, "shot_event2.bmp"));
    ASSERT_TRUE(after);
    EXPECT_GT(ChannelDistance(after->At(40 + 150, 80 + 150), kPictureLeft), 40) << "console still drawn";
    game.Quit();
    DWORD code = 1;
    EXPECT_TRUE(game.Wait(10000, &code));
    EXPECT_EQ(code, 0u);
}

// Safe form: the picture's length (bytes 2 to 4) is checked against the mapped view and the BMP
// headers before anything is decoded; a corrupt block is ignored and the last picture stays.
TEST_F(ProxyConsole, ACorruptPictureBlockIsIgnoredAndTheLastPictureStays) {
    StartComms(5, 10, 255, 255, 255, 255, true, 0);
    DebugOutputListener debug;
    ASSERT_TRUE(debug.Start());
    Game game;
    ASSERT_TRUE(
        game.Start(Join(gameDir_, "starlane.exe"), "--out \"" + Join(gameDir_, "shot") + "\"", events_));
    ASSERT_TRUE(game.Capture(20000)) << game.Log();

    auto controlBlock = NamedMapping::Open(zeph::kControlBlockName, FILE_MAP_ALL_ACCESS);
    auto pictureBlock = NamedMapping::Open(zeph::kPictureBlockName, FILE_MAP_ALL_ACCESS);
    ASSERT_TRUE(controlBlock.Map(FILE_MAP_ALL_ACCESS) && pictureBlock.Map(FILE_MAP_ALL_ACCESS));
    volatile unsigned char* control = controlBlock.data();
    unsigned char* picture = pictureBlock.data();
    auto waitTaken = [control] {
        for (int i = 0; i < 200 && control[1] != 0; ++i)
            Sleep(25);
        return control[1] == 0;
    };
    // Claims 8 MiB, far past the end of the block.
    picture[2] = 0x00;
    picture[3] = 0x00;
    picture[4] = 0x80;
    control[1] = 1;
    EXPECT_TRUE(waitTaken()) << "the proxy did not take the flagged picture";
    ASSERT_TRUE(game.Capture()) << game.Log();

    // A good picture afterwards is shown again.
    HBITMAP blue = MakeConsolePicture(0x2040A0);
    ASSERT_TRUE(comms_.SetNewBitmap(blue));
    DeleteObject(blue);
    EXPECT_TRUE(waitTaken());
    ASSERT_TRUE(game.Capture()) << game.Log();
    controlBlock.Reset();
    pictureBlock.Reset();
    game.Quit();
    DWORD code = 1;
    EXPECT_TRUE(game.Wait(10000, &code));

    auto kept = Image::Load(Join(gameDir_, "shot_event2.bmp"));
    auto next = Image::Load(Join(gameDir_, "shot_event3.bmp"));
    ASSERT_TRUE(kept && next);
    EXPECT_COLOUR(kept->At(40 + 150, 80 + 150), kPictureLeft, 2);
    EXPECT_COLOUR(next->At(40 + 150, 80 + 150), 0x2040A0u, 2);
    debug.Stop();
    EXPECT_NE(debug.Text().find("ZEPH:CZEPHConsole::CreateConsoleTexture: picture block is no readable BMP"),
              std::string::npos)
        << debug.Text();
}

// The test build of the proxy counts heap allocations and created resources; once the overlays
// are up, a frame needs neither: with every overlay on at once (the console, the time string, the
// turning cube and the headlight), and again with the logo sign and the blinking scan picture.
TEST_F(ProxyConsole, ASteadyFrameAllocatesAndCreatesNothing) {
    ASSERT_FALSE(g_paths.countingProxy.empty()) << "no --counting-proxy given";
    const std::string folder = Join(dir_, "counting");
    ASSERT_TRUE(FreshFolder(folder) && CopyInto(g_paths.game, folder) &&
                CopyInto(g_paths.countingProxy, folder, "d3d8.dll"));
    StartComms(5, 10, 230, 255, 255, 255, true, 10);
    ASSERT_TRUE(comms_.SetHeadlightMode(true));
    for (const auto& [timeString, scanMode] : {std::pair{true, 2}, std::pair{false, 1}}) {
        SCOPED_TRACE(scanMode);
        ASSERT_TRUE(comms_.SetShowTimeString(timeString) && comms_.SetScanMode(scanMode));
        DebugOutputListener debug;
        ASSERT_TRUE(debug.Start());
        std::string log;
        EXPECT_EQ(RunGame(Join(folder, "starlane.exe"), "--frames 90", 30000, &log), 0) << log;
        debug.Stop();
        const std::string trace = debug.Text();
        const std::string stats =
            "ZEPH:stats: frames 90, after frame 30: heap allocations 0, resources created 0";
        const std::size_t at = trace.find(stats);
        ASSERT_NE(at, std::string::npos) << trace;
        // The time string's text is drawn again when it changes (each second), not every frame.
        unsigned long redrawn = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + stats.size(), ", text redrawn %lu", &redrawn), 1) << trace;
        if (timeString)
            EXPECT_LT(redrawn, 30u) << "of 60 frames";
        else
            EXPECT_EQ(redrawn, 0u);
        const char* drawn = scanMode == 2 ? "ZEPH:CZEPHScan::Create3DTexture called"
                                          : "ZEPH:CZEPHScan::CreateScanTexture called";
        EXPECT_NE(trace.find(drawn), std::string::npos) << trace;
        EXPECT_NE(trace.find("ZEPH:CZEPHHeadlights::CreateBulbTexture called"), std::string::npos);
    }
}

TEST(ProxyProcess, AProgramOfAnotherNameIsEndedWithExitCodeZero) {
    const std::string folder = Join(g_paths.work, "ProcessName");
    ASSERT_TRUE(FreshFolder(folder));
    ASSERT_TRUE(CopyInto(g_paths.proxy, folder) && CopyInto(g_paths.game, folder, "pilot_tool.exe") &&
                CopyInto(g_paths.game, folder, "StarLane.EXE"));
    std::string log;
    EXPECT_EQ(RunGame(Join(folder, "pilot_tool.exe"),
                      "--frames 3 --capture-at 1 --out \"" + Join(folder, "other") + "\"", 30000, &log),
              0);
    EXPECT_FALSE(FileExists(Join(folder, "other_1.bmp"))) << "the other program ran: " << log;
    EXPECT_EQ(log.find("starlane:"), std::string::npos) << log;
    // The game's name in other letter case is the game.
    EXPECT_EQ(RunGame(Join(folder, "StarLane.EXE"),
                      "--frames 3 --capture-at 3 --out \"" + Join(folder, "game") + "\"", 30000, &log),
              0)
        << log;
    EXPECT_TRUE(FileExists(Join(folder, "game_3.bmp"))) << log;
}

} // namespace
} // namespace e2e
