// The console picture of a list move on an items page of 200 lines, timed inside one process with
// the real pieces: the GDI console picture, the background crest.bmp and zephcomms.dll. Prints the
// medians of the redraw with its hand-over for a list move within the window (two rows redrawn),
// one that scrolls it (every row) and the whole page drawn afresh, and of the hand-over alone.
//   console_redraw_bench <folder with zephcomms.dll> <crest.bmp> [rounds]
#include "overlay/console_display.h"
#include "overlay/win32/gdi_console_canvas.h"
#include "overlay/win32/zephcomms_link.h"

#include <windows.h>
#undef SetConsoleTitle

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

struct NoDebug : vp::DebugOutput {
    void Write(std::string_view) override {}
};
struct NoKeys : vp::KeyOutput {
    std::optional<vp::LayoutKey> KeyForChar(unsigned char) override { return std::nullopt; }
    int ScanCode(int) override { return 0; }
    std::string KeyNameText(std::uint32_t) override { return {}; }
    void KeyDown(int, int, bool) override {}
    void KeyUp(int, int, bool) override {}
    void Pump() override {}
};

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / frequency;
}

double Median(const std::function<void(int)>& step, int rounds) {
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        const double start = Now();
        step(r);
        ms.push_back(Now() - start);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 400;
    NoDebug debugOutput;
    bool debugOff = true;
    vp::win32::ZephCommsLink link;
    vp::OverlayComms comms(link, vp::DebugTrace(debugOutput, debugOff));
    comms.LoadOverlayComms(std::string(argv[1]) + "\\");
    vp::win32::GdiConsoleCanvas canvas;
    NoKeys keys;
    vp::KeyTyper typer(keys, [](unsigned) {});
    int speed = 129;
    vp::ConsoleDisplay console(
        comms, canvas, typer, speed,
        {.look = [] { return vp::ConsoleLook{}; }, .delay = [](unsigned) {}, .setConsoleShownFlag = {}});
    console.LoadConsoleBackground(argv[2], "3.11");
    console.SizeConsoleLines(200);
    for (int i = 0; i < 200; ++i)
        console.AddConsoleLine(std::to_string(i) + ".5 " + std::to_string(i % 7) + ".0 -" +
                                   std::to_string(i % 13) + ".25 WayPoint " + std::to_string(i + 1),
                               5);
    console.SetConsoleTitle("[Bench Sector/Field]");
    console.SetConsoleStatusLine(" (DFLR ---)");
    console.Shown = true;
    console.SetConsoleSelection(0);

    const double within = Median([&](int r) { console.SetConsoleSelection(r % 2); }, rounds);
    const double scrolling = Median([&](int r) { console.SetConsoleSelection(8 + r % 150); }, rounds);
    const double full = Median(
        [&](int r) {
            console.Canvas(); // as after a picture drawn elsewhere: the whole page is drawn
            console.SetConsoleSelection(r % 2);
        },
        rounds);
    const double handOver =
        Median([&](int) { comms.ZEPHCSetNewBitmap(canvas.Handle(), vp::kNoTrace); }, rounds);
    std::printf("list move within the window (select and hand over): median %6.3f ms\n", within);
    std::printf("list move scrolling the window:                     median %6.3f ms\n", scrolling);
    std::printf("the page drawn afresh:                              median %6.3f ms\n", full);
    std::printf("the hand-over alone (ZEPHCSetNewBitmap):            median %6.3f ms\n", handOver);
    comms.UnloadOverlayComms();
    return 0;
}
