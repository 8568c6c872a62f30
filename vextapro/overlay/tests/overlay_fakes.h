// Fakes of the console's outside world: the comms library (records every call), a canvas that
// records what is drawn, and scripted Console tab dialogs.
#pragma once

#include "overlay/console_canvas.h"
#include "overlay/console_dialogs.h"
#include "overlay/overlay_link.h"

#include "core/error.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vp::testing {

// The comms library: every call as text ("ShowConsole(1)", "SetColorValue(170,255,255,255)").
class FakeOverlayLink : public OverlayLink {
public:
    // The path is recorded either way, and opening fails only when openFails is set.
    bool Open(const std::string& path) override {
        openedPath = path;
        return !openFails;
    }
    // Binding succeeds for any export not listed in missing.
    bool Bind(ZephExport e) override { return missing.count(e) == 0; }
    void Close() override { calls.push_back("Close"); }

    void SetShowTimeString(bool show) override { Call("SetShowTimeString", show); }
    // The handle is left out of the call text and kept in bitmaps, where a test can compare it
    // with the canvas's Handle().
    void SetNewBitmap(BitmapHandle bitmap) override {
        calls.push_back("SetNewBitmap");
        bitmaps.push_back(bitmap);
    }
    void SetConsolePosition(int x, int y) override { Call("SetConsolePosition", x, y); }
    void SetColorValue(int a, int r, int g, int b) override { Call("SetColorValue", a, r, g, b); }
    void ShowConsole(bool show) override { Call("ShowConsole", show); }
    void SetVextaVersion(const std::string& text) override {
        calls.push_back("SetVextaVersion(" + text + ")");
    }
    void SetPopupSpeed(int speed) override { Call("SetPopupSpeed", speed); }
    void SetScanMode(int mode) override { Call("SetScanMode", mode); }
    void SetAntiAliasingFailsafeMode(bool on) override { Call("SetAntiAliasingFailsafeMode", on); }
    void SetHeadlightMode(bool on) override { Call("SetHeadlightMode", on); }
    // The station state is returned through the out-parameter from onStation.
    void GetOnStationMode(bool& on) override {
        calls.push_back("GetOnStationMode");
        on = onStation;
    }
    void SetConsoleMode(int mode) override { Call("SetConsoleMode", mode); }
    void ChannelF5Active() override { calls.push_back("ChannelF5Active"); }
    void SetDebugMode(bool on) override { Call("SetDebugMode", on); }

    // The calls whose text starts with `prefix`.
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }

    bool openFails = false;
    bool onStation = false; // in flight, as a game starts
    std::string openedPath;
    std::set<ZephExport> missing;
    std::vector<std::string> calls;
    std::vector<BitmapHandle> bitmaps;

private:
    // Each argument is cast to int and joined with commas by the fold expression, so a bool prints
    // as 0 or 1. For example, Call("SetColorValue", 170, 255, 255, 255) gives
    // "SetColorValue(170,255,255,255)".
    template <typename... A>
    void Call(const char* name, A... args) {
        std::string text = std::string(name) + "(";
        bool first = true;
        ((text += (first ? "" : ",") + std::to_string(static_cast<int>(args)), first = false), ...);
        calls.push_back(text + ")");
    }
};

// What was drawn, in order.
class RecordingCanvas : public ConsoleCanvas {
public:
    struct Text {
        PixelRect clip;
        int x, y;
        ConsoleColor color;
        std::string text;
    };
    struct Copy {
        PixelRect source, dest;
    };
    struct Fill {
        PixelRect rect;
        ConsoleColor color;
    };
    struct Pixels {
        int x, y, width, height;
        std::vector<std::uint32_t> pixels;
    };

    // The error is thrown before background is assigned, so the previous background stays
    // recorded.
    void LoadBackground(const std::string& path) override {
        if (unreadable.count(path))
            throw VpError("Cannot open file \"" + path + "\". The system cannot find the file specified");
        background = path;
    }
    void FreeBackground() override { background.reset(); }
    // A new size begins a new composition, so every drawing record is cleared and only the latest
    // picture's drawing remains.
    void SetSize(int w, int h) override {
        width = w;
        height = h;
        texts.clear(); // a new composition starts here
        copies.clear();
        fills.clear();
        restores.clear();
        pictures.clear();
    }
    // Copies are recorded only while a background is loaded, matching a canvas that has nothing to
    // copy from otherwise.
    void CopyFromBackground(const PixelRect& s, const PixelRect& d) override {
        if (background)
            copies.push_back({s, d});
    }
    void FillRect(const PixelRect& r, ConsoleColor c) override { fills.push_back({r, c}); }
    void SetFont(const ConsoleFont& f) override { font = f; }
    void SetFontColor(ConsoleColor c) override { color = c; }
    // Each text is stored with the font colour set before it, which is how tests check each row's
    // colour.
    void TextRect(const PixelRect& clip, int x, int y, std::string_view text) override {
        texts.push_back({clip, x, y, color, std::string(text)});
    }
    int TextHeight() const override { return textHeight; }
    // Every call counts a kept backdrop and always reports success.
    bool KeepBackdrop() override {
        ++backdropsKept;
        return true;
    }
    void RestoreBackdrop(const PixelRect& r) override { restores.push_back(r); }
    void DrawPixels(int x, int y, int w, int h, const std::uint32_t* p) override {
        // The pixel count w * h is computed in ptrdiff_t before it is used as the end pointer's
        // offset.
        pictures.push_back(
            {x, y, w, h, std::vector<std::uint32_t>(p, p + static_cast<std::ptrdiff_t>(w) * h)});
    }
    // The address of the width field is fixed for the canvas's lifetime, so it serves as a handle
    // that tests can compare.
    BitmapHandle Handle() override { return &width; }

    // The text drawn last at row y, if any.
    const Text* At(int y) const {
        // The search runs from the end of the list, so when a row was drawn more than once the
        // latest text is returned.
        for (auto t = texts.rbegin(); t != texts.rend(); ++t)
            if (t->y == y)
                return &*t;
        return nullptr;
    }

    std::optional<std::string> background;
    std::set<std::string> unreadable;
    int width = 0, height = 0;
    ConsoleFont font;
    ConsoleColor color = 0;
    // The default height of 12 fits a 13-pixel console row; a test sets 14 to exceed it.
    int textHeight = 12;
    int backdropsKept = 0;
    std::vector<PixelRect> restores; // from the kept backdrop
    std::vector<Text> texts;
    std::vector<Copy> copies;
    std::vector<Fill> fills;
    std::vector<Pixels> pictures;
};

// Each dialog returns its scripted optional, and an empty value acts as a cancelled dialog.
struct FakeConsoleDialogs : ConsoleDialogs {
    std::optional<ConsoleFont> PickFont(const ConsoleFont&) override { return font; }
    std::optional<ConsoleColor> PickColor(ConsoleColor current) override {
        // The colour the dialog was opened with is recorded, so a test can check which colour
        // setting it edits.
        colorShownWith = current;
        return color;
    }
    std::optional<std::string> PickConsoleBitmap(const std::string& initialDir) override {
        bitmapDirs.push_back(initialDir);
        return bitmap;
    }
    std::optional<ConsoleFont> font;
    std::optional<ConsoleColor> color;
    std::optional<std::string> bitmap;
    std::optional<ConsoleColor> colorShownWith;
    std::vector<std::string> bitmapDirs;
};

} // namespace vp::testing
