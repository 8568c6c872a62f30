// The console picture composed with GDI and read back pixel by pixel: the background's place in
// the normal and the wide console, the key-colour areas, the colours of the lines and the clip
// rectangle; and the background file's errors.
#include "overlay/console_compose.h"
#include "overlay/console_display.h"
#include "overlay/tests/overlay_fakes.h"
#include "core/tests/core_fakes.h"
#include "overlay/win32/gdi_console_canvas.h"
#include "core/tests/win/temp_dir.h"

#include <picture_builder.h>

#include "core/error.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::TempDir;
using win32::GdiConsoleCanvas;

// The background: column x has the colour RGB(x, 60, 90), so every pixel tells where it came from.
constexpr ConsoleColor Background(int x) {
    return static_cast<ConsoleColor>(x) | 60u << 8 | 90u << 16;
}
constexpr ConsoleColor kText = 0xFFFFFF, kHigh = 0x00FFFF, kMark = 0x0000FF;

// A 256 x 256 24-bit bitmap file of that background.
std::string BackgroundFile(const TempDir& dir) {
    const auto image =
        zeph::testing::MakePictureBlock(zeph::testing::MakePackedBitmap(256, 256, 24, [](int x, int) {
            const ConsoleColor c = Background(x); // 0x00BBGGRR to 0x00RRGGBB
            return std::uint32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
        }));
    const std::string path = dir.Path() + "background.bmp";
    TempDir::WriteFile(path, std::string(image.begin(), image.end()));
    return path;
}

// The picture's pixels as 0x00BBGGRR, read with GetDIBits as the comms library reads them.
class Pixels {
public:
    explicit Pixels(GdiConsoleCanvas& canvas) : width_(canvas.Width()), height_(canvas.Height()) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width_;
        bi.bmiHeader.biHeight = -height_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        data_.resize(static_cast<std::size_t>(width_) * height_);
        HDC screen = GetDC(nullptr);
        lines_ = GetDIBits(screen, static_cast<HBITMAP>(canvas.Handle()), 0, height_, data_.data(), &bi,
                           DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    int Lines() const { return lines_; }
    ConsoleColor At(int x, int y) const {
        const std::uint32_t bgra = data_[static_cast<std::size_t>(y) * width_ + x];
        return (bgra >> 16 & 0xFF) | (bgra & 0xFF00) | (bgra & 0xFF) << 16;
    }
    // Pixels of exactly `color` within [x0, x1) x [y0, y1).
    int Count(ConsoleColor color, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }

private:
    int width_, height_, lines_ = 0;
    std::vector<std::uint32_t> data_;
};

struct Picture : ::testing::Test {
    TempDir dir;
    GdiConsoleCanvas canvas;
    ConsolePage page;
    ConsoleLook look;

    void SetUp() override {
        canvas.LoadBackground(BackgroundFile(dir));
        look.font = {"Tahoma", 8, true, false};
        look.textColor = kText;
        look.highlightColor = kHigh;
        look.markColor = kMark;
        page.SizeForLines(3);
        page.AddConsoleLine(std::string(60, 'W'), kLineNormal);
        page.AddConsoleLine("MARKED LINE", kLineMarked);
        page.AddConsoleLine("SELECTED LINE", kLineNormal);
        page.SelectedLine = 2;
        page.StatusLine = "STATUS";
        page.Title = "TITLE";
    }
    Pixels Compose(bool wide) {
        look.wide = wide;
        DrawConsoleBackground(canvas, wide, look.font);
        DrawConsolePage(canvas, page, look);
        return Pixels(canvas);
    }
};

TEST_F(Picture, NormalConsoleShowsTheBackgroundOnTheLeftAndKeyColourElsewhere) {
    const Pixels p = Compose(false);
    ASSERT_EQ(p.Lines(), 257);
    EXPECT_EQ(p.Count(kKeyColor, 256, 0, 513, 257), 257 * 257);
    EXPECT_EQ(p.Count(kKeyColor, 0, 256, 513, 257), 513);
    for (const int x : {0, 5, 127, 128, 200, 255})
        EXPECT_EQ(p.At(x, 250), Background(x)) << x;
    EXPECT_EQ(p.Count(kKeyColor, 0, 0, 256, 256), 0);
}

TEST_F(Picture, WideConsoleRepeatsTheStripAndKeysOnlyTheLastColumnAndRow) {
    const Pixels p = Compose(true);
    EXPECT_EQ(p.Count(kKeyColor, 512, 0, 513, 257), 257);
    EXPECT_EQ(p.Count(kKeyColor, 0, 256, 513, 257), 513);
    EXPECT_EQ(p.Count(kKeyColor, 0, 0, 512, 256), 0);
    for (int x = 0; x < 128; ++x)
        ASSERT_EQ(p.At(x, 252), Background(x)) << x;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 32; ++j)
            ASSERT_EQ(p.At(128 + 32 * i + j, 252), Background(96 + j)) << i << " " << j;
    // 129 source columns squeezed into 128: both ends arrive, the middle stays in order.
    EXPECT_EQ(p.At(384, 252), Background(127));
    EXPECT_EQ(p.At(511, 252), Background(255));
    int previous = 126;
    for (int x = 384; x < 512; ++x) {
        const int source = static_cast<int>(p.At(x, 252) & 0xFF);
        ASSERT_GT(source, previous) << x;
        previous = source;
    }
}

TEST_F(Picture, LinesTakeTheirColoursAndTextStaysInsideTheClipRectangle) {
    for (const bool wide : {false, true}) {
        const Pixels p = Compose(wide);
        const int right = wide ? 505 : 249;
        const auto row = [](int k) { return 40 + 13 * k; };
        // Each line shows its own colour, and none of the others.
        EXPECT_GT(p.Count(kText, 6, row(0), right, row(0) + 13), 20) << wide;
        EXPECT_GT(p.Count(kMark, 6, row(1), right, row(1) + 13), 20) << wide;
        EXPECT_EQ(p.Count(kText, 6, row(1), right, row(1) + 13), 0) << wide;
        EXPECT_GT(p.Count(kHigh, 6, row(2), right, row(2) + 13), 20) << wide;
        EXPECT_EQ(p.Count(kMark, 6, row(2), right, row(2) + 13), 0) << wide;
        EXPECT_GT(p.Count(kText, 6, 6, right, 30), 20) << wide; // status and title
        // The line of W's runs past the clip rectangle: cut at its right edge.
        EXPECT_GT(p.Count(kText, right - 20, row(0), right, row(0) + 13), 0) << wide;
        for (const ConsoleColor c : {kText, kHigh, kMark}) {
            EXPECT_EQ(p.Count(c, right, 0, 513, 257), 0) << wide;
            EXPECT_EQ(p.Count(c, 0, 0, 513, 6), 0) << wide; // the status line's top rows
            EXPECT_EQ(p.Count(c, 0, 0, 6, 257), 0) << wide;
            EXPECT_EQ(p.Count(c, 0, 249, 513, 257), 0) << wide;
        }
    }
}

// The console redraws only the texts a change touched, each on its band of the backdrop it kept
// (or the whole picture from that backdrop): after any run of changes its picture is, pixel for
// pixel, the picture composed afresh from the background.
TEST_F(Picture, ARedrawOfTheChangedTextsGivesTheWholePicturePixelForPixel) {
    testing::FakeOverlayLink link;
    testing::FakeDebugOutput output;
    bool debugOff = true;
    OverlayComms comms(link, DebugTrace{output, debugOff});
    testing::FakeKeyOutput keys;
    KeyTyper typer(keys, [](unsigned) {});
    int lastSpeed = 0;
    ConsoleDisplay console(
        comms, canvas, typer, lastSpeed,
        ConsoleHost{.look = [this] { return look; }, .delay = {}, .setConsoleShownFlag = {}});
    ConsolePage& shown = console.Page;
    shown.SizeForLines(30);
    for (int i = 0; i < 30; ++i) // descenders reach a row's last pixel lines
        shown.AddConsoleLine("Waypoint " + std::to_string(i) + " gjpqy",
                             i % 5 == 4 ? kLineMarked : kLineNormal);
    shown.StatusLine = " (DFLR ---)";
    shown.Title = "Bench Sector";
    const std::function<void()> changes[] = {
        [&] { console.SetConsoleSelection(1); },
        [&] { console.SetConsoleSelection(2); },
        [&] {
            console.SetConsoleStatusLine(" (DFLR 1234.5k)");
            console.SetConsoleSelection(4);
        },
        [&] {
            console.SetConsoleStatusLine("");
            console.SetConsoleSelection(3);
        },
        [&] { console.SetConsoleSelection(9); }, // the window scrolls
        [&] { // a picture drawn elsewhere: the whole picture again, from the backdrop
            console.Canvas().FillRect({0, 0, kPictureWidth, kPictureHeight}, 0x123456);
            console.SendConsolePicture();
            console.SetConsoleSelection(10);
        },
        [&] {
            console.Page.Title = "Another Title"; // <windows.h> renames SetConsoleTitle
            console.SetConsoleSelection(8);
        },
    };
    for (const bool wide : {false, true}) {
        look.wide = wide;
        console.Page.SelectedLine = 0;
        console.Page.FirstVisibleLine = 0;
        console.RedrawConsole();
        // The font keeps within a row: the console takes the band-by-band way.
        ASSERT_LE(canvas.TextHeight(), kConsoleRowHeight);
        for (std::size_t n = 0; n < std::size(changes); ++n) {
            changes[n]();
            GdiConsoleCanvas whole;
            whole.LoadBackground(BackgroundFile(dir));
            DrawConsoleBackground(whole, wide, look.font);
            DrawConsolePage(whole, console.Page, look);
            const Pixels expected(whole), got(canvas);
            int differing = 0;
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x)
                    differing += got.At(x, y) != expected.At(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << "wide " << wide << ", change " << n;
        }
    }
}

TEST_F(Picture, AnUnreadableBackgroundIsReportedAndThePreviousOneStays) {
    const std::string missing = dir.Path() + "missing.bmp";
    try {
        canvas.LoadBackground(missing);
        FAIL() << "no error";
    } catch (const VpError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    const std::string junk = dir.Path() + "junk.bmp";
    TempDir::WriteFile(junk, "BM this is not a bitmap at all");
    EXPECT_THROW(canvas.LoadBackground(junk), VpError);
    const Pixels p = Compose(false);
    EXPECT_EQ(p.At(100, 250), Background(100));
}

} // namespace
} // namespace vp
