// The scanner's Windows adapters: the screen copy of one rectangle (read from a window of the
// test painted at a known place) and the alarm sound's loading.
#include "core/error.h"
#include "core/tests/win/temp_dir.h"
#include "scanner/win32/scanner_win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vp::win32 {
namespace {

constexpr COLORREF kGround = RGB(30, 40, 60);
constexpr COLORREF kFuchsia = RGB(255, 0, 255);
constexpr COLORREF kLime = RGB(0, 255, 0);
// The window's place on the screen and the blocks painted in it (client coordinates).
constexpr RECT kWindow{100, 100, 340, 260};
constexpr RECT kFuchsiaBlock{50, 40, 54, 44};
constexpr RECT kLimeBlock{5, 5, 9, 9};

LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all{0, 0, kWindow.right - kWindow.left, kWindow.bottom - kWindow.top};
    const auto fill = [dc](const RECT& r, COLORREF c) {
        HBRUSH brush = CreateSolidBrush(c);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    };
    fill(all, kGround);
    fill(kFuchsiaBlock, kFuchsia);
    fill(kLimeBlock, kLime);
    EndPaint(hwnd, &ps);
    return 0;
}

// A borderless topmost window painted with the blocks, shown until the end of the test.
class PaintedWindow {
public:
    PaintedWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PaintProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScannerTestScreen";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE,
                                kWindow.left, kWindow.top, kWindow.right - kWindow.left,
                                kWindow.bottom - kWindow.top, nullptr, nullptr, wc.hInstance, nullptr);
        UpdateWindow(hwnd_);
        // Until the window's pixels are on the screen (the display may show them a little later).
        for (int i = 0; i < 100 && !Shown(); ++i) {
            Pump();
            Sleep(20);
        }
    }
    ~PaintedWindow() { DestroyWindow(hwnd_); }
    PaintedWindow(const PaintedWindow&) = delete;
    PaintedWindow& operator=(const PaintedWindow&) = delete;

    static RadarPixel ScreenPixel(int x, int y) {
        HDC screen = GetDC(nullptr);
        const COLORREF c = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return static_cast<RadarPixel>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
    }

private:
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    static bool Shown() {
        return ScreenPixel(kWindow.left + kFuchsiaBlock.left, kWindow.top + kFuchsiaBlock.top) == 0xFF00FF;
    }
    HWND hwnd_;
};

TEST(GdiScreenCapture, CopiesOnlyTheRectangleAsTheScreenShowsIt) {
    PaintedWindow window;
    GdiScreenCapture capture;
    const ScreenSize size = capture.PrimaryScreenSize();
    EXPECT_EQ(size.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(size.height, GetSystemMetrics(SM_CYSCREEN));

    // The fuchsia block lies inside, the lime one just outside (left of and above) the rectangle.
    const RadarRect rect{kWindow.left + 10, kWindow.top + 10, kWindow.left + 160, kWindow.top + 85};
    RadarPicture picture;
    capture.Capture(rect, picture);
    ASSERT_EQ(picture.width, 150);
    ASSERT_EQ(picture.height, 75);
    ASSERT_EQ(picture.pixels.size(), 150u * 75u);
    EXPECT_EQ(picture.At(0, 0), 0x1E283Cu);
    const int fx = kFuchsiaBlock.left - 10, fy = kFuchsiaBlock.top - 10;
    EXPECT_EQ(picture.At(fx, fy), 0xFF00FFu);
    EXPECT_EQ(picture.At(fx + 3, fy + 3), 0xFF00FFu);
    EXPECT_EQ(picture.At(fx + 4, fy), 0x1E283Cu);
    EXPECT_EQ(picture.At(149, 74), 0x1E283Cu);
    EXPECT_TRUE(ImageHasTarget(picture, kFlux));
    EXPECT_FALSE(ImageHasTarget(picture, kQuan)); // the lime block is outside

    // A rectangle of another size takes a new picture; the same size reuses it.
    capture.Capture({kWindow.left, kWindow.top, kWindow.left + 20, kWindow.top + 20}, picture);
    ASSERT_EQ(picture.pixels.size(), 400u);
    EXPECT_TRUE(ImageHasTarget(picture, kQuan));
    EXPECT_FALSE(ImageHasTarget(picture, kFlux));
    EXPECT_THROW(capture.Capture({10, 10, 10, 50}, picture), VpError);
}

std::string Wave(std::uint32_t samples) {
    std::string w = "RIFF";
    const auto u32 = [&w](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto u16 = [&w](std::uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    w.append(samples, static_cast<char>(128));
    return w;
}

TEST(WaveAlarmSound, LoadsAWaveFileAndRefusesOthersWithTheReason) {
    testing::TempDir dir;
    const std::string good = dir.Path() + "alarm.wav", text = dir.Path() + "notes.wav";
    testing::TempDir::WriteFile(good, Wave(80));
    testing::TempDir::WriteFile(text, "not a sound at all");
    WaveAlarmSound sound;
    sound.Play(); // none loaded: the system's sound
    EXPECT_NO_THROW(sound.Load(good));
    sound.Play();
    try {
        sound.Load(text);
        FAIL() << "a text file was taken for a sound";
    } catch (const VpError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot load the alarm sound " + text + ": it is not a WAV file");
    }
    try {
        sound.Load(dir.Path() + "gone.wav");
        FAIL() << "a missing file was taken for a sound";
    } catch (const VpError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos) << e.what();
    }
    sound.Play(); // still the good one
}

} // namespace
} // namespace vp::win32
