/*
 * Sets up the proxy's end-to-end tests. main reads the build's paths into g_paths. Each ProxyTest
 * gets two fresh folders named after the test: one holds the game with the proxy, the other the
 * game alone. StartComms or StartCommsQuiet loads comms before Shot runs a game copy and loads the
 * frame it saved. ChangedOutside and the sign boxes then compare that frame with the plain
 * reference outside the places the overlays draw.
 */
#include "proxy_e2e.h"

#include <cstdio>

namespace e2e {

Paths g_paths;

void ProxyTest::SetUp() {
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Folders and event names carry the test's name, so tests never share game copies, captures or
    // events.
    dir_ = Join(g_paths.work, name);
    gameDir_ = Join(dir_, "game");
    plainDir_ = Join(dir_, "plain");
    ASSERT_TRUE(FreshFolder(gameDir_) && FreshFolder(plainDir_));
    ASSERT_TRUE(CopyInto(g_paths.game, gameDir_) && CopyInto(g_paths.proxy, gameDir_) &&
                CopyInto(g_paths.game, plainDir_));
    events_ = "E2E." + name;
}

void ProxyTest::StartComms(int x, int y, int alpha, int red, int green, int blue, bool wide, int speed,
                           bool failsafe) {
    std::string error;
    ASSERT_TRUE(comms_.Load(g_paths.comms, &error)) << error;
    ASSERT_TRUE(comms_.SetConsolePosition(x, y));
    ASSERT_TRUE(comms_.SetColorValue(alpha, red, green, blue));
    ASSERT_TRUE(comms_.SetConsoleMode(wide));
    ASSERT_TRUE(comms_.SetPopupSpeed(speed));
    ASSERT_TRUE(comms_.SetFailsafeMode(failsafe));
    // The bitmap is deleted right after SetNewBitmap returns, so the test holds it only for that
    // call.
    HBITMAP picture = MakeConsolePicture();
    ASSERT_TRUE(comms_.SetNewBitmap(picture));
    DeleteObject(picture);
    // The console is shown last, after its place, colour, mode, speed and picture are set.
    ASSERT_TRUE(comms_.ShowConsole(true));
}

void ProxyTest::StartCommsQuiet() {
    std::string error;
    ASSERT_TRUE(comms_.Load(g_paths.comms, &error)) << error;
}

Image ProxyTest::Shot(bool withProxy, const std::string& extra, int frame, int frames) {
    const std::string folder = withProxy ? gameDir_ : plainDir_;
    const std::string prefix = Join(folder, "shot");
    const std::string args = "--frames " + std::to_string(frames) + " --capture-at " + std::to_string(frame) +
                             " --out \"" + prefix + "\" " + extra;
    std::string log;
    EXPECT_EQ(RunGame(Join(folder, "starlane.exe"), args, 30000, &log), 0) << log;
    // With the defaults, frame and frames are both kFrames (30), so the capture is of the last
    // frame, saved as shot_30.bmp.
    auto image = Image::Load(prefix + "_" + std::to_string(frame) + ".bmp");
    EXPECT_TRUE(image.has_value()) << log;
    // A failed load gives a 0 x 0 Image, and the failure is already recorded by the EXPECT above.
    return image ? *image : Image();
}

int ChangedOutside(const Image& shot, const Image& reference, std::initializer_list<Box> boxes) {
    int changed = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            bool inBand = false;
            for (const Box& b : boxes)
                inBand = inBand || (x >= b.left - 1 && x <= b.right && y >= b.top - 1 && y <= b.bottom);
            if (!inBand && shot.At(x, y) != reference.At(x, y))
                ++changed;
        }
    return changed;
}

// The places of the sign on the screens the tests use (other widths draw the 800 one).
Box SignBox(int screenWidth) {
    // Any width other than 1024 gets the 800 box.
    return screenWidth == 1024 ? Box{760, 2, 888, 18} : Box{580, 0, 708, 16};
}
Box FailsafeSignBox(int screenWidth) {
    return screenWidth == 1024 ? Box{0, 192, 11, 364} : Box{0, 150, 10, 303};
}

} // namespace e2e

int main(int argc, char** argv) {
    // InitGoogleTest takes its own flags out of argv first, so the loop sees only the path keys.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const struct {
            const char* key;
            std::string* value;
        } keys[] = {{"--game=", &e2e::g_paths.game},
                    {"--proxy=", &e2e::g_paths.proxy},
                    {"--counting-proxy=", &e2e::g_paths.countingProxy},
                    {"--comms=", &e2e::g_paths.comms},
                    {"--work=", &e2e::g_paths.work},
                    {"--resources=", &e2e::g_paths.resources}};
        for (const auto& k : keys)
            if (a.rfind(k.key, 0) == 0)
                *k.value = e2e::WindowsPath(a.substr(std::string(k.key).size()));
    }
    // The counting proxy and resources are optional; the tests that use them check for them
    // themselves.
    if (e2e::g_paths.game.empty() || e2e::g_paths.proxy.empty() || e2e::g_paths.comms.empty() ||
        e2e::g_paths.work.empty()) {
        std::fprintf(stderr,
                     "usage: %s --game=PATH --proxy=PATH --comms=PATH --work=DIR [--counting-proxy=PATH] "
                     "[--resources=DIR]\n",
                     argv[0]);
        return 2;
    }
    return RUN_ALL_TESTS();
}
