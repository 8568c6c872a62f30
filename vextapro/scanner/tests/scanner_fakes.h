// Fakes of the scanner's outside world: a screen painted by the test that records which
// rectangles are read, an alarm player that counts its sounds, a scripted sound-file dialog, and a
// console that records its page operations.
#pragma once

#include "scanner/alarm_sound.h"
#include "scanner/screen_capture.h"

#include "core/console_pages.h"
#include "core/error.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vp::testing {

// A screen of one colour with single pixels of others; every read is recorded.
struct FakeScreen : ScreenCapture {
    ScreenSize PrimaryScreenSize() override { return size; }
    void Capture(const RadarRect& rect, RadarPicture& image) override {
        reads.push_back(rect);
        if (fails)
            throw VpError("Cannot read the screen (copy): access denied");
        image.Resize(rect.Width(), rect.Height());
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x) {
                const auto dot = dots.find({rect.left + x, rect.top + y});
                image.pixels[static_cast<std::size_t>(y * rect.Width() + x)] =
                    dot == dots.end() ? background : dot->second;
            }
    }
    // A pixel of the screen.
    void Dot(int x, int y, RadarPixel colour) { dots[{x, y}] = colour; }

    ScreenSize size{1024, 768};
    RadarPixel background = 0x203040;
    std::map<std::pair<int, int>, RadarPixel> dots;
    bool fails = false;
    std::vector<RadarRect> reads;
};

struct FakeAlarmSound : AlarmSound {
    void Load(const std::string& path) override {
        if (unreadable.count(path))
            throw VpError("Cannot load the alarm sound " + path + ": it is not a WAV file");
        loaded = path;
    }
    void Play() override { plays.push_back(loaded); }

    std::set<std::string> unreadable;
    std::string loaded; // empty: the system's sound
    std::vector<std::string> plays;
};

struct FakeScannerDialogs : ScannerDialogs {
    std::optional<std::string> PickAlarmSound(const std::string& initialDir) override {
        asked.push_back(initialDir);
        return answer;
    }
    std::optional<std::string> answer;
    std::vector<std::string> asked; // the folders the dialog started in
};

// The console's page operations as text ("Title(Targetable Object Found!)", "Show"), and the page.
struct ScannerConsole : ConsolePages {
    void SizeConsoleLines(int lineCount) override {
        calls.push_back("Size(" + std::to_string(lineCount) + ")");
    }
    void ClearConsoleLines() override {
        calls.push_back("Clear");
        lines.clear();
    }
    void AddConsoleLine(std::string_view text, unsigned char colorCode) override {
        lines.push_back(std::to_string(colorCode) + " " + std::string(text));
    }
    void SetConsoleTitle(std::string_view text) override {
        calls.push_back("Title(" + std::string(text) + ")");
        title = text;
    }
    void SetConsoleStatusLine(std::string_view text) override {
        calls.push_back("Status(" + std::string(text) + ")");
    }
    void SetConsoleSelection(int index) override {
        calls.push_back("Select(" + std::to_string(index) + ")");
        selection = index;
    }
    int ConsoleLineCount() const override { return static_cast<int>(lines.size()); }
    std::string ConsoleLineText(int) const override { return {}; }
    void SetHorizontalOffset(int) override {}
    void RedrawConsole() override { calls.push_back("Redraw"); }
    void ShowConsole() override {
        calls.push_back("Show");
        shown = true;
    }
    void HideConsole() override {
        calls.push_back("Hide");
        shown = false;
    }
    bool ConsoleShown() const override { return shown; }
    void SendConsolePicture() override { calls.push_back("SendPicture"); }
    void RefreshGameScreen() override { calls.push_back("Refresh"); }

    std::vector<std::string> calls;
    std::vector<std::string> lines; // "5 Radar Scanning: OFF"
    std::string title;
    int selection = -1;
    bool shown = false;
};

} // namespace vp::testing
