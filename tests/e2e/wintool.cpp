// Drives and inspects running Windows programs for the end-to-end scripts, through the same
// messages the desktop sends (window close, menu commands, tray notifications, dialog buttons).
//   wintool wait <title> <timeout_ms>              a top-level window with the title appears (exit 0)
//   wintool gone <title> <timeout_ms>              no such window remains (exit 0)
//   wintool visible <title> yes|no <timeout_ms>    the window becomes visible / hidden (exit 0)
//   wintool command <title> <name>                 posts the main window's menu/button command
//   wintool tray <title> dblclick|menu             posts a tray icon notification
//   wintool close <title>                          posts WM_CLOSE (the close box)
//   wintool answer <title> yes|no|ok|cancel|<id>   presses a dialog button
//   wintool settext <title> <control id> <text>    sets the text of a dialog's control
//   wintool popup <timeout_ms>                     a popup menu is open (exit 0)
//   wintool hookkey <title> <vk> down|up [ext]     posts the hook library's report of a key
// Exit code 1 when the condition was not met in time, 2 on bad use or a missing window.
#include "core/win32/command_ids.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using vp::win32::kNamedCommands;

bool WaitFor(const std::function<bool()>& condition, DWORD timeout) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount() - start >= timeout)
            return false;
        Sleep(50);
    }
}

HWND Find(const char* title) {
    return FindWindowA(nullptr, title);
}

int Post(const char* title, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = Find(title);
    if (!hwnd) {
        std::fprintf(stderr, "wintool: no window \"%s\"\n", title);
        return 2;
    }
    return PostMessageA(hwnd, msg, wParam, lParam) ? 0 : 2;
}

bool PopupMenuOpen() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string verb = argv[1];
    if ((verb == "wait" || verb == "gone") && argc == 4) {
        const bool want = verb == "wait";
        return WaitFor([&] { return (Find(argv[2]) != nullptr) == want; }, std::strtoul(argv[3], nullptr, 10))
                   ? 0
                   : 1;
    }
    if (verb == "visible" && argc == 5) {
        const bool want = std::strcmp(argv[3], "yes") == 0;
        return WaitFor(
                   [&] {
                       HWND hwnd = Find(argv[2]);
                       return hwnd && (IsWindowVisible(hwnd) != 0) == want;
                   },
                   std::strtoul(argv[4], nullptr, 10))
                   ? 0
                   : 1;
    }
    if (verb == "command" && argc == 4) {
        for (const auto& c : kNamedCommands)
            if (std::strcmp(c.name, argv[3]) == 0)
                return Post(argv[2], WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        std::fprintf(stderr, "wintool: unknown command %s\n", argv[3]);
        return 2;
    }
    if (verb == "tray" && argc == 4) {
        const LPARAM event = std::strcmp(argv[3], "dblclick") == 0 ? WM_LBUTTONDBLCLK : WM_RBUTTONUP;
        return Post(argv[2], vp::win32::kTrayMessage, 1, event);
    }
    if (verb == "close" && argc == 3)
        return Post(argv[2], WM_CLOSE, 0, 0);
    if (verb == "answer" && argc == 4) {
        const std::string button = argv[3];
        const int id = button == "yes"      ? IDYES
                       : button == "no"     ? IDNO
                       : button == "ok"     ? IDOK
                       : button == "cancel" ? IDCANCEL
                                            : std::atoi(button.c_str());
        return Post(argv[2], WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    if (verb == "settext" && argc == 5) {
        HWND control = GetDlgItem(Find(argv[2]), std::atoi(argv[3]));
        return control && SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4])) ? 0 : 2;
    }
    if (verb == "hookkey" && (argc == 5 || argc == 6)) {
        const std::uint32_t flags =
            (std::strcmp(argv[4], "up") == 0 ? 1u << 31 : 0u) | (argc == 6 ? 1u << 24 : 0u);
        return Post(argv[2], vp::win32::kHookKeyMessage, std::strtoul(argv[3], nullptr, 10),
                    static_cast<LPARAM>(flags));
    }
    if (verb == "popup" && argc == 3)
        return WaitFor(PopupMenuOpen, std::strtoul(argv[2], nullptr, 10)) ? 0 : 1;
    std::fprintf(stderr, "wintool: bad arguments\n");
    return 2;
}
