// Times the tray program's handling of the hook library's key message (0x1400) up to the new
// console picture in the control block, from outside, as the hook library reaches it:
//   hook_latency <window title> <rounds>            the console shown
//   hook_latency <window title> <rounds> listmove   a list move on the page the console shows
// Each round of the first posts the Toggle Display key (Insert) with the console hidden and
// waits, polling, until NewBitmap is set in "zeph1mmf" (the picture composed, packed and copied);
// then hides the console again. Beside it, the cost of the message alone: a key that no function
// uses, sent and answered. The second shows the console once, then each round posts Down List and
// waits for the new picture, and times the message alone beside it. Prints the medians and
// spreads in milliseconds.
#include "common/hook_protocol.h"
#include "common/shared_layout.h"
#include "win/named_view.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kHookKeyMessage = hook::kKeyMessage;
constexpr WPARAM kInsert = 45;
constexpr WPARAM kDown = 40;
constexpr WPARAM kUnusedKey = 'Q';
constexpr LPARAM kExtended = hook::kFlagExtended;
constexpr LPARAM kReleased = LPARAM(hook::kFlagReleased | hook::kFlagWasDown);
constexpr std::size_t kVisible = offsetof(zeph::ControlBlock, ConsoleVisible);
constexpr std::size_t kNew = offsetof(zeph::ControlBlock, NewBitmap);
constexpr double kWaitMs = 5000;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Polls the byte until it has the value; the time it took, or -1 after kWaitMs.
double WaitFor(NamedView& block, std::size_t at, unsigned char value, double start) {
    for (;;) {
        const double now = Now();
        if (block[at] == value)
            return now - start;
        if (now - start > kWaitMs)
            return -1;
        YieldProcessor();
    }
}

void Print(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1) + 0.5)]; };
    std::printf("%-52s median %7.3f ms   p10 %7.3f   p90 %7.3f   max %7.3f   (%zu)\n", what, at(0.5), at(0.1),
                at(0.9), ms.back(), ms.size());
}

// Posts a key's press and release as the hook library reports them; with `wait`, waits for the
// new picture the press leads to. The time it took, or -1.
double PostKey(HWND window, NamedView& control, WPARAM key, bool wait) {
    control[kNew] = 0; // as the proxy does when it takes a picture
    const double start = Now();
    PostMessageA(window, kHookKeyMessage, key, kExtended);
    const double took = wait ? WaitFor(control, kNew, 1, start) : 0;
    PostMessageA(window, kHookKeyMessage, key, kExtended | kReleased);
    return took;
}

// The time a key message takes to be sent and answered when no function uses the key.
double MessageAlone(HWND window) {
    DWORD_PTR ignored = 0;
    const double sent = Now();
    SendMessageTimeoutA(window, kHookKeyMessage, kUnusedKey, 0, SMTO_NORMAL, 5000, &ignored);
    const double took = Now() - sent;
    SendMessageTimeoutA(window, kHookKeyMessage, kUnusedKey, kReleased, SMTO_NORMAL, 5000, &ignored);
    return took;
}

int ListMoves(HWND window, NamedView& control, int rounds) {
    if (PostKey(window, control, kInsert, true) < 0) {
        std::fprintf(stderr, "hook_latency: Insert gave no new picture within %.0f ms\n", kWaitMs);
        return 4;
    }
    std::vector<double> move, message;
    for (int r = 0; r < rounds; ++r) {
        const double took = PostKey(window, control, kDown, true);
        if (took < 0) {
            std::fprintf(stderr, "hook_latency: Down List gave no new picture within %.0f ms\n", kWaitMs);
            return 4;
        }
        move.push_back(took);
        Sleep(2);
        message.push_back(MessageAlone(window));
        Sleep(3);
    }
    Print("hook message -> NewBitmap (list move):", move);
    Print("hook message alone (an unused key, sent and answered):", message);
    std::sort(move.begin(), move.end());
    std::sort(message.begin(), message.end());
    std::printf("list move beyond the message alone (medians): %.3f ms\n",
                move[move.size() / 2] - message[message.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4)
        return 2;
    HWND window = FindWindowA(nullptr, argv[1]);
    NamedView control(zeph::kControlBlockName);
    if (!window || !control) {
        std::fprintf(stderr, "hook_latency: no window \"%s\" or no control block\n", argv[1]);
        return 3;
    }
    const int rounds = std::atoi(argv[2]);
    if (argc == 4)
        return std::strcmp(argv[3], "listmove") == 0 ? ListMoves(window, control, rounds) : 2;
    std::vector<double> show, message;
    for (int r = 0; r < rounds; ++r) {
        control[kNew] = 0; // as the proxy does when it takes a picture
        const double start = Now();
        PostMessageA(window, kHookKeyMessage, kInsert, kExtended);
        const double took = WaitFor(control, kNew, 1, start);
        if (took < 0) {
            std::fprintf(stderr, "hook_latency: no new picture within %.0f ms\n", kWaitMs);
            return 4;
        }
        show.push_back(took);
        PostMessageA(window, kHookKeyMessage, kInsert, kExtended | kReleased);
        PostMessageA(window, kHookKeyMessage, kInsert, kExtended); // hides
        PostMessageA(window, kHookKeyMessage, kInsert, kExtended | kReleased);
        if (WaitFor(control, kVisible, 0, Now()) < 0)
            return 4;

        message.push_back(MessageAlone(window));
        Sleep(20);
    }
    Print("hook message -> NewBitmap (show):", show);
    Print("hook message alone (an unused key, sent and answered):", message);
    return 0;
}
