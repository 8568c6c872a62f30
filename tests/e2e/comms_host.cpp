// comms_host.exe: a stand-in for the main program's overlay side, for the benchmark. Loads zephcomms.dll,
// hands over the test console picture, shows the console, runs the given command (the game) and unloads the
// library when it has ended.
//
//   comms_host --comms=PATH [--position X,Y] [--colour A,R,G,B] [--narrow] [--speed N] [--failsafe]
//              [--hidden] [--time-string] [--scan MODE] [--headlight] [--blink MS] -- PROGRAM [ARGS...]
// --time-string shows the time string in place of the logo sign, --scan 1 or 2 the blinking scan
// picture or the turning cube, --headlight the headlight. --blink hides and shows the console in
// turn every MS milliseconds while the program runs, each time printing
// "comms_host: console shown|hidden at T ms" (T: milliseconds of the performance counter, the
// clock the stand-in game's --frame-times use), so that the benchmark compares frames with and
// without the console in one run of the game.
#include "comms_link.h"
#include "e2e_support.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string comms, command;
    int x = 5, y = 10, a = 230, r = 255, g = 255, b = 255, speed = 0, scan = 0, blink = 0;
    bool wide = true, failsafe = false, shown = true, timeString = false, headlight = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--") {
            ++i;
            break;
        }
        if (s.rfind("--comms=", 0) == 0)
            comms = e2e::WindowsPath(s.substr(8));
        else if (s == "--position" && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d", &x, &y);
        else if (s == "--colour" && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d,%d,%d", &a, &r, &g, &b);
        else if (s == "--speed" && i + 1 < argc)
            speed = std::atoi(argv[++i]);
        else if (s == "--narrow")
            wide = false;
        else if (s == "--failsafe")
            failsafe = true;
        else if (s == "--hidden")
            shown = false;
        else if (s == "--time-string")
            timeString = true;
        else if (s == "--scan" && i + 1 < argc)
            scan = std::atoi(argv[++i]);
        else if (s == "--headlight")
            headlight = true;
        else if (s == "--blink" && i + 1 < argc)
            blink = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "comms_host: unknown option %s\n", s.c_str());
            return 2;
        }
    }
    for (; i < argc; ++i) {
        if (!command.empty())
            command.push_back(' ');
        command.push_back('"');
        command.append(command.size() == 1 ? e2e::WindowsPath(argv[i]) : std::string(argv[i]));
        command.push_back('"');
    }
    if (comms.empty() || command.empty()) {
        std::fprintf(stderr, "usage: comms_host --comms=PATH [options] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    e2e::CommsLink link;
    std::string error;
    if (!link.Load(comms, &error)) {
        std::fprintf(stderr, "comms_host: %s\n", error.c_str());
        return 3;
    }
    HBITMAP picture = e2e::MakeConsolePicture();
    const bool ok = link.SetConsolePosition(x, y) && link.SetColorValue(a, r, g, b) &&
                    link.SetConsoleMode(wide) && link.SetPopupSpeed(speed) &&
                    link.SetFailsafeMode(failsafe) && link.SetShowTimeString(timeString) &&
                    link.SetScanMode(scan) && link.SetHeadlightMode(headlight) &&
                    link.SetNewBitmap(picture) && link.ShowConsole(shown);
    DeleteObject(picture);
    if (!ok) {
        std::fprintf(stderr, "comms_host: the comms library refused a setting\n");
        return 3;
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "comms_host: cannot start %s\n", command.c_str());
        return 3;
    }
    if (blink > 0) {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        while (WaitForSingleObject(pi.hProcess, DWORD(blink)) == WAIT_TIMEOUT) {
            shown = !shown;
            link.ShowConsole(shown);
            LARGE_INTEGER now;
            QueryPerformanceCounter(&now);
            std::printf("comms_host: console %s at %.3f ms\n", shown ? "shown" : "hidden",
                        double(now.QuadPart) * 1000.0 / double(frequency.QuadPart));
            std::fflush(stdout);
        }
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    link.Unload();
    return int(code);
}
