// One radar tick of the scanner as the program runs it: the copy of the radar's rectangle from the
// screen and the search of its pixels for the target class, timed over many rounds; beside it the
// same for the whole screen, which the scanner never reads (for comparison). The radar ticks run
// in two blocks, before and after the whole-screen copies, which show whether the machine's load
// changed meanwhile. The whole-screen picture is freed before the second block: while a process
// holds one, every copy from the screen takes several ms more under Wine, which no scan meets.
//   radar_tick [rounds]
#include "scanner/radar.h"
#include "scanner/win32/scanner_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

double Now() {
    static LARGE_INTEGER frequency{};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    try {
        vp::win32::GdiScreenCapture radarCapture;
        const vp::ScreenSize screen = radarCapture.PrimaryScreenSize();
        const vp::RadarRect radar = vp::RadarRectFor(screen.width, screen.height);
        const vp::RadarRect whole{0, 0, screen.width, screen.height};
        vp::RadarPicture radarPicture;
        bool radarHit = false, screenHit = false;
        const auto radarTicks = [&](int n) {
            std::vector<double> ms;
            for (int i = 0; i < n; ++i) {
                const double t = Now();
                radarCapture.Capture(radar, radarPicture);
                radarHit = vp::ImageHasTarget(radarPicture, vp::kFlux);
                ms.push_back(Now() - t);
            }
            return ms;
        };
        radarTicks(10); // warm-up
        const std::vector<double> before = radarTicks(rounds);
        std::vector<double> screenMs;
        const int screenRounds = std::max(10, rounds / 10);
        {
            // Gone before the second block: the scanner never holds a picture of the whole screen.
            vp::win32::GdiScreenCapture screenCapture;
            vp::RadarPicture screenPicture;
            for (int i = 0; i < screenRounds; ++i) {
                const double t = Now();
                screenCapture.Capture(whole, screenPicture);
                screenHit = vp::ImageHasTarget(screenPicture, vp::kFlux);
                screenMs.push_back(Now() - t);
            }
        }
        const std::vector<double> after = radarTicks(rounds);
        std::vector<double> radarMs = before;
        radarMs.insert(radarMs.end(), after.begin(), after.end());
        const double radarMedian = Percentile(radarMs, 0.5), screenMedian = Percentile(screenMs, 0.5);
        std::printf("screen %d x %d, radar rectangle (%d, %d)-(%d, %d), %d radar ticks before and %d after "
                    "%d whole-screen copies\n",
                    screen.width, screen.height, radar.left, radar.top, radar.right, radar.bottom, rounds,
                    rounds, screenRounds);
        std::printf(
            "radar tick   (%3d x %3d, copy + classification): median %.3f ms, 90th %.3f ms, max %.3f ms, "
            "flux %s\n",
            radar.Width(), radar.Height(), radarMedian, Percentile(radarMs, 0.9), Percentile(radarMs, 1.0),
            radarHit ? "found" : "not found");
        std::printf("  (median of the ticks before the whole-screen copies %.3f ms, after them %.3f ms)\n",
                    Percentile(before, 0.5), Percentile(after, 0.5));
        std::printf("whole screen (%d x %d, copy + classification): median %.3f ms, 90th %.3f ms, flux %s\n",
                    screen.width, screen.height, screenMedian, Percentile(screenMs, 0.9),
                    screenHit ? "found" : "not found");
        std::printf("whole screen / radar tick: %.1f x\n", screenMedian / std::max(radarMedian, 1e-6));
        std::printf("target: radar tick median at most 1 ms: %s\n", radarMedian <= 1.0 ? "met" : "NOT met");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "radar_tick: %s\n", e.what());
        return 1;
    }
    return 0;
}
