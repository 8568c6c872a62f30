// The console through the real zephcomms.dll: what reaches the control block "zeph1mmf" and the
// picture block "zeph2mmf" when the console is redrawn, shown and hidden; and the errors of
// binding a library that is missing or is not the comms library.
#include "common/paths.h"
#include "overlay/console_display.h"
#include "overlay/win32/gdi_console_canvas.h"
#include "overlay/win32/zephcomms_link.h"
#include "win/named_view.h"
#include "core/tests/core_fakes.h"
#include "overlay/tests/overlay_fakes.h"
#include "core/tests/win/temp_dir.h"

#include <picture_builder.h>

#include "common/paths.h"
#include "common/shared_layout.h"
#include "core/error.h"
#include "core/win32/system_services.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <string>

namespace vp {
namespace {

using testing::TempDir;

// These offsets index single bytes of the shared control block through NamedView's operator[].
constexpr std::size_t kShow = offsetof(zeph::ControlBlock, ConsoleVisible);
constexpr std::size_t kNew = offsetof(zeph::ControlBlock, NewBitmap);
constexpr std::size_t kAlpha = offsetof(zeph::ControlBlock, ColorAlpha);
constexpr std::size_t kSpeed = offsetof(zeph::ControlBlock, PopupSpeed);
constexpr std::size_t kPosX = offsetof(zeph::ControlBlock, ConsolePositionX);
constexpr std::size_t kMode = offsetof(zeph::ControlBlock, ConsoleMode);
constexpr std::size_t kVersion = offsetof(zeph::ControlBlock, VextaVersion);

// zephcomms.dll is loaded from the folder of the running test executable.
std::string ProgramDir() {
    return DirectoryOf(win32::ExecutablePath());
}

// No debug output.
struct NoTrace {
    testing::FakeDebugOutput output;
    bool off = true;
    DebugTrace trace{output, off};
};

// The real library and GDI canvas are combined with fake key output. lastSpeed starts at 129, so a
// first show with speed 128 differs from it and hands the speed over.
struct Overlay : ::testing::Test {
    win32::ZephCommsLink link;
    NoTrace noTrace;
    OverlayComms comms{link, noTrace.trace};
    win32::GdiConsoleCanvas canvas;
    testing::FakeKeyOutput keys;
    KeyTyper typer{keys, [](unsigned) {}};
    ConsoleLook look;
    int lastSpeed = 129;
    ConsoleDisplay console{
        comms, canvas, typer, lastSpeed,
        ConsoleHost{.look = [this] { return look; }, .delay = [](unsigned) {}, .setConsoleShownFlag = {}}};

    void SetUp() override {
        comms.LoadOverlayComms(ProgramDir());
        console.Page.SizeForLines(1);
        console.Page.AddConsoleLine("hello", kLineNormal);
    }
    // The console is hidden through the library first, because the call needs the library still
    // bound before the unload.
    void TearDown() override {
        comms.ZEPHCShowConsole(false);
        console.FreeBackground();
        comms.UnloadOverlayComms();
    }
};

TEST_F(Overlay, ThePictureReachesThePictureBlockOnlyWhileShown) {
    look.positionX = 7;
    console.Opacity = 99;
    console.RedrawConsole();
    // The control block is opened by name after the redraw, and each kX offset reads one of its
    // bytes.
    NamedView control(zeph::kControlBlockName);
    ASSERT_TRUE(control);
    EXPECT_EQ(control[kMode], 1);
    EXPECT_EQ(control[kPosX], 7);
    EXPECT_EQ(control[kAlpha], 99);
    EXPECT_EQ(control[kNew], 0);
    // The picture block does not exist until the first picture is handed over.
    EXPECT_FALSE(NamedView(zeph::kPictureBlockName)); // nothing handed over yet

    console.ShowConsole();
    EXPECT_EQ(control[kShow], 1);
    EXPECT_EQ(control[kNew], 1);
    {
        NamedView picture(zeph::kPictureBlockName);
        ASSERT_TRUE(picture);
        // CheckPicture validates the block and reports the bitmap's size, which is the full 513 x
        // 257 console picture.
        const auto checked = zeph::CheckPicture(picture.view, picture.size);
        ASSERT_TRUE(checked);
        EXPECT_EQ(checked->info.Width, 513);
        EXPECT_EQ(checked->info.Height, 257);
    }

    control[kNew] = 0; // the proxy took the picture
    console.HideConsole();
    EXPECT_EQ(control[kShow], 0);
    console.RedrawConsole();
    EXPECT_EQ(control[kNew], 0); // hidden: not handed over
    // A selection change while hidden hands nothing over either.
    console.SetConsoleSelection(0);
    EXPECT_EQ(control[kNew], 0);
    console.ShowConsole();
    EXPECT_EQ(control[kNew], 1);
    control[kNew] = 0;
    console.SetConsoleSelection(0);
    // Shown again, a selection change sets NewBitmap once more.
    EXPECT_EQ(control[kNew], 1);
}

TEST_F(Overlay, TheOpeningSpeedIsHandedOverFirstAndThenOnlyWhenChanged) {
    look.openingSpeed = 128;
    console.ShowConsole();
    NamedView control(zeph::kControlBlockName);
    ASSERT_TRUE(control);
    EXPECT_EQ(control[kSpeed], 128);
    control[kSpeed] = 0; // a hand-over would show here
    console.HideConsole();
    console.ShowConsole();
    // The speed is unchanged at 128, so a later show leaves the cleared byte alone.
    EXPECT_EQ(control[kSpeed], 0);
    console.HideConsole();
    look.openingSpeed = 40;
    console.ShowConsole();
    EXPECT_EQ(control[kSpeed], 40);
}

TEST_F(Overlay, TheBackgroundLoadPublishesTheVersion) {
    TempDir dir;
    const std::string path = dir.Path() + "crest.bmp";
    // The smallest bitmap file: 1 x 1, 24 bits.
    const auto bmp = zeph::testing::MakePictureBlock(
        zeph::testing::MakePackedBitmap(1, 1, 24, [](int, int) { return std::uint32_t(0x030201); }));
    TempDir::WriteFile(path, std::string(bmp.begin(), bmp.end()));
    // Loading the background also publishes the version string and sets the ChannelF5Active byte.
    console.LoadConsoleBackground(path, "3.11");
    NamedView control(zeph::kControlBlockName);
    ASSERT_TRUE(control);
    // The version is read as a NUL-terminated string starting at its offset in the block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(control.view + kVersion)), "3.11");
    EXPECT_EQ(control[offsetof(zeph::ControlBlock, ChannelF5Active)], 1);
}

TEST(OverlayBindingWin, AMissingLibraryOrOneWithoutTheExportsIsReported) {
    TempDir dir;
    win32::ZephCommsLink link;
    NoTrace noTrace;
    OverlayComms comms(link, noTrace.trace);
    try {
        // The folder is empty, so loading fails before any export is looked up.
        comms.LoadOverlayComms(dir.Path());
        FAIL() << "no error";
    } catch (const VpError& e) {
        EXPECT_STREQ(e.what(), "Can not load DLL");
    }
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    // The system's version.dll is copied under the comms library's name; it loads but lacks the
    // exports, so the first one looked up is named in the error.
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\version.dll").c_str(),
                          (dir.Path() + "zephcomms.dll").c_str(), FALSE));
    try {
        comms.LoadOverlayComms(dir.Path());
        FAIL() << "no error";
    } catch (const VpError& e) {
        EXPECT_STREQ(e.what(), "Cannot find the required DLL procedure ZEPHCSetShowTimeString");
    }
    comms.ZEPHCShowConsole(true); // not bound: skipped
    // Unloading after the failed loads must not throw.
    comms.UnloadOverlayComms();
}

} // namespace
} // namespace vp
