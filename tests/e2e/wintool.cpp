// Drives and inspects running Windows programs for the end-to-end scripts, through the same
// messages the desktop sends (window close, menu commands, tray notifications, dialog buttons).
//   wintool wait <title> <timeout_ms>              a top-level window with the title appears (exit 0)
//   wintool gone <title> <timeout_ms>              no such window remains (exit 0)
//   wintool visible <title> yes|no <timeout_ms>    the window becomes visible / hidden (exit 0)
//   wintool command <title> <name>                 posts the main window's menu/button command
//   wintool tray <title> dblclick|menu             posts a tray icon notification
//   wintool close <title>                          posts WM_CLOSE (the close box)
//   wintool answer <title> yes|no|ok|cancel|<id>   presses a dialog button
//   wintool settext <title> <control> <text>       sets the text of a control (WM_SETTEXT)
//   wintool gettext <title> <control>              prints the text of a control
//   wintool type <title> <control> <text>          types the text into an edit, replacing its
//                                                  text (the characters as the keyboard sends them)
//   wintool choose <title> <control> <text>        picks the first item of a combo box that
//                                                  starts with the text, as a click in its list
//   wintool children <title>                       lists the windows inside the window: id,
//                                                  class and text (for finding control ids)
//   wintool items <title> <control>                prints the lines of a list box, one a line
//   wintool itemat <title> <control> <index>       prints the screen point "x y" at the middle of
//                                                  a list box line (for the mouse)
//   wintool nexttab <title>                        the Right arrow key into the window's tabs:
//                                                  the next tab is selected
//   wintool popup <timeout_ms>                     a popup menu is open (exit 0)
//   wintool status <title> <panel>                 prints the text of a panel (0-based) of the
//                                                  window's status bar (leading tabs dropped)
//   wintool status <title> <panel> <text> <timeout_ms>  the panel shows the text (exit 0); on
//                                                  a time-out the text it shows is printed
//   wintool hookkey <title> <vk> down|up [ext]     posts the hook library's report of a key
//   wintool childtext <title> <text> <timeout_ms>  a window inside the window shows the text (exit 0)
//   wintool tab <title> <index> <timeout_ms>       the window's tab control shows tab <index> (exit 0)
//   wintool items <title> <control>                prints the entries of a list box, one a line; a
//                                                  check list's with its mark first: "[x] " or "[ ] "
//   wintool item <title> <control> <entry> <timeout_ms>
//                                                  an entry of the list prints as <entry> (exit 0)
//   wintool noitem <title> <control> <text> <timeout_ms>
//                                                  no entry of the list names <text> (exit 0)
//   wintool checkitem <title> <control> <index>    Space on the entry (0-based) of a check list, as
//                                                  the keyboard toggles its mark
//   wintool capture <events> <timeout_ms>          the stand-in game started with --events <events>
//                                                  saves its next frame (exit 0 once it is written)
//   wintool setevent <name>                        sets a named event
//   wintool eventset <name>                        exit 0 when the named event is set (resets an
//                                                  auto-reset event), 1 when not
//   wintool clipboard empty|bitmap                 empties the clipboard / puts a small bitmap in it
//   wintool sendinput <title> <key>...             brings the window to the front and presses the keys
//                                                  through SendInput, as the keyboard does: F1 to F12,
//                                                  Return, BackSpace and Escape by name, any other
//                                                  argument typed character by character (with Shift
//                                                  where the layout needs it)
// <title> "dialog:<title>" names a dialog box (a message box) of that title.
// <control> is a control id, looked for among all windows inside the window, or the name of one of
// the main window's controls or menu items (its model member's name), which the window is asked
// for (core/win32/control_names.h).
// Exit code 1 when the condition was not met in time, 2 on bad use or a missing window.
#include "common/hook_protocol.h"
#include "core/win32/control_names.h"
#include "form/win32/window_messages.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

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

// A title "dialog:<title>" names a dialog box (a message box) of that title: the program's error
// box has the application window's title.
HWND Find(const char* title) {
    constexpr char kDialog[] = "dialog:";
    if (std::strncmp(title, kDialog, sizeof kDialog - 1) == 0)
        return FindWindowA("#32770", title + sizeof kDialog - 1);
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

// The first window inside the parent (at any depth) that matches.
HWND FindChild(HWND parent, const std::function<bool(HWND)>& match) {
    struct Search {
        const std::function<bool(HWND)>& match;
        HWND found;
    } search{match, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (s->match(child))
                s->found = child;
            return s->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The window's control with the id: a direct child (a dialog's item) or, failing that, the first
// one among all windows inside it (the main window keeps its controls on tab pages).
HWND FindControl(HWND parent, int id) {
    if (!parent)
        return nullptr;
    if (HWND child = GetDlgItem(parent, id))
        return child;
    return FindChild(parent, [id](HWND child) { return GetDlgCtrlID(child) == id; });
}

// The id of the window's control or menu item of that name; 0 when it has none (or does not
// answer the question).
int NamedId(HWND window, const char* name) {
    if (!window)
        return 0;
    const UINT question = RegisterWindowMessageA(vp::win32::kControlIdMessageName);
    const ATOM atom = GlobalAddAtomA(name);
    DWORD_PTR id = 0;
    if (!SendMessageTimeoutA(window, question, atom, 0, SMTO_ABORTIFHUNG, 5000, &id))
        id = 0;
    GlobalDeleteAtom(atom);
    return static_cast<int>(id);
}

// A control id given as a number or as the name of one of the window's controls.
int ControlId(HWND window, const char* given) {
    if (given[0] >= '0' && given[0] <= '9')
        return std::atoi(given);
    return NamedId(window, given);
}

bool HasChildWithText(HWND parent, const char* text) {
    return FindChild(parent, [text](HWND child) {
               char shown[256] = "";
               GetWindowTextA(child, shown, sizeof shown);
               return std::strcmp(shown, text) == 0;
           }) != nullptr;
}

// The game makes its events once its device is up, a moment after its window shows.
int Capture(const std::string& events, DWORD timeout) {
    HANDLE capture = nullptr, captured = nullptr;
    WaitFor(
        [&] {
            if (!capture)
                capture = OpenEventA(EVENT_MODIFY_STATE, FALSE, (events + ".capture").c_str());
            if (!captured)
                captured = OpenEventA(SYNCHRONIZE, FALSE, (events + ".captured").c_str());
            return capture && captured;
        },
        timeout);
    int rc = 2;
    if (capture && captured) {
        SetEvent(capture);
        rc = WaitForSingleObject(captured, timeout) == WAIT_OBJECT_0 ? 0 : 1;
    }
    for (HANDLE h : {capture, captured})
        if (h)
            CloseHandle(h);
    return rc;
}

// A 64 x 32 bitmap of two colours, as a device-independent bitmap.
int SetClipboard(bool bitmap) {
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!OpenClipboard(owner))
        return 2;
    EmptyClipboard();
    int rc = 0;
    if (bitmap) {
        constexpr int kWidth = 64, kHeight = 32;
        const SIZE_T size = sizeof(BITMAPINFOHEADER) + kWidth * kHeight * 4;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
        header->biSize = sizeof *header;
        header->biWidth = kWidth;
        header->biHeight = kHeight;
        header->biPlanes = 1;
        header->biBitCount = 32;
        header->biCompression = BI_RGB;
        auto* pixels = reinterpret_cast<std::uint32_t*>(header + 1);
        for (int i = 0; i < kWidth * kHeight; ++i)
            pixels[i] = (i % kWidth) < kWidth / 2 ? 0x00C04020u : 0x002080E0u;
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_DIB, memory)) {
            GlobalFree(memory);
            rc = 2;
        }
    }
    CloseClipboard();
    DestroyWindow(owner);
    return rc;
}

void SendKey(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = WORD(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
    Sleep(5);
}

void PressKey(WORD vk, bool shift) {
    if (shift)
        SendKey(VK_SHIFT, false);
    SendKey(vk, false);
    SendKey(vk, true);
    if (shift)
        SendKey(VK_SHIFT, true);
}

int SendKeys(const char* title, char** keys, int count) {
    HWND hwnd = Find(title);
    if (!hwnd)
        return 2;
    SetForegroundWindow(hwnd);
    if (!WaitFor([hwnd] { return GetForegroundWindow() == hwnd; }, 3000)) {
        std::fprintf(stderr, "wintool: \"%s\" did not come to the front\n", title);
        return 1;
    }
    static const struct {
        const char* name;
        WORD vk;
    } kNamed[] = {{"Return", VK_RETURN}, {"BackSpace", VK_BACK}, {"Escape", VK_ESCAPE}};
    for (int i = 0; i < count; ++i) {
        const std::string key = keys[i];
        WORD vk = 0;
        for (const auto& n : kNamed)
            if (key == n.name)
                vk = n.vk;
        if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && std::atoi(key.c_str() + 1) >= 1 &&
            std::atoi(key.c_str() + 1) <= 12)
            vk = WORD(VK_F1 + std::atoi(key.c_str() + 1) - 1);
        if (vk) {
            PressKey(vk, false);
            continue;
        }
        for (char c : key) {
            const SHORT scan = VkKeyScanA(c);
            if (scan == -1)
                return 2;
            PressKey(WORD(scan & 0xFF), (scan >> 8 & 1) != 0);
        }
    }
    return 0;
}

// The entries of a list box as `items` prints them: a check list (owner-drawn, its marks as the
// entries' item data) with "[x] " or "[ ] " before each.
std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> entries;
    const bool checks = (GetWindowLongA(list, GWL_STYLE) & LBS_OWNERDRAWFIXED) != 0;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Asked in UTF-16: the system hands a list's text to another process as such.
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length == LB_ERR)
            break;
        std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide.data()));
        char text[512] = "";
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text, sizeof text, nullptr, nullptr);
        const bool checked = checks && SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) != 0;
        entries.push_back(std::string(checks ? (checked ? "[x] " : "[ ] ") : "") + text);
    }
    return entries;
}

HWND NamedControl(const char* title, const char* control) {
    return FindControl(Find(title), ControlId(Find(title), control));
}

// The text of a panel of the window's status bar. The bar belongs to another process, so the
// text is fetched into memory of that process and read from there.
bool StatusPanelText(const char* title, int panel, std::string& text) {
    HWND status = FindChild(Find(title), [](HWND child) {
        char name[64] = "";
        GetClassNameA(child, name, sizeof name);
        return _stricmp(name, STATUSCLASSNAMEA) == 0;
    });
    if (!status)
        return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(status, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return false;
    DWORD_PTR length = 0;
    bool ok = SendMessageTimeoutA(status, SB_GETTEXTLENGTHA, panel, 0, SMTO_ABORTIFHUNG, 5000, &length) != 0;
    length &= 0xFFFF;
    void* remote = ok ? VirtualAllocEx(process, nullptr, length + 1, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    std::string got(length + 1, '\0');
    DWORD_PTR ignored = 0;
    ok = remote &&
         SendMessageTimeoutA(status, SB_GETTEXTA, panel, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                             5000, &ignored) &&
         ReadProcessMemory(process, remote, got.data(), length + 1, nullptr);
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!ok)
        return false;
    got.resize(std::strlen(got.c_str()));
    text = got.substr(got.find_first_not_of('\t') == std::string::npos ? got.size()
                                                                       : got.find_first_not_of('\t'));
    return true;
}

int Status(int argc, char** argv) {
    const int panel = std::atoi(argv[3]);
    std::string text;
    if (argc == 4) {
        if (!StatusPanelText(argv[2], panel, text))
            return 2;
        std::printf("%s\n", text.c_str());
        return 0;
    }
    const bool shown = WaitFor([&] { return StatusPanelText(argv[2], panel, text) && text == argv[4]; },
                               std::strtoul(argv[5], nullptr, 10));
    if (!shown)
        std::printf("%s\n", text.c_str());
    return shown ? 0 : 1;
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
        const int id = NamedId(Find(argv[2]), argv[3]);
        if (id == 0) {
            std::fprintf(stderr, "wintool: unknown command %s\n", argv[3]);
            return 2;
        }
        return Post(argv[2], WM_COMMAND, MAKEWPARAM(id, 0), 0);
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
        HWND control = FindControl(Find(argv[2]), ControlId(Find(argv[2]), argv[3]));
        return control && SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4])) ? 0 : 2;
    }
    if (verb == "choose" && argc == 5) {
        // The system dialogs keep their lists in UTF-16: the text is looked up as such.
        HWND control = FindControl(Find(argv[2]), ControlId(Find(argv[2]), argv[3]));
        wchar_t text[256] = L"";
        MultiByteToWideChar(CP_ACP, 0, argv[4], -1, text, 256);
        if (!control || SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text)) == CB_ERR)
            return 2;
        return PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(control))
                   ? 0
                   : 2;
    }
    if (verb == "gettext" && argc == 4) {
        HWND control = FindControl(Find(argv[2]), ControlId(Find(argv[2]), argv[3]));
        char text[512] = "";
        if (!control)
            return 2;
        SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        std::printf("%s\n", text);
        return 0;
    }
    if (verb == "nexttab" && argc == 3) {
        HWND tabs = FindWindowExA(Find(argv[2]), nullptr, WC_TABCONTROLA, nullptr);
        return tabs && PostMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 1) &&
                       PostMessageA(tabs, WM_KEYUP, VK_RIGHT, 1u << 31 | 1u << 30 | 1)
                   ? 0
                   : 2;
    }
    if (verb == "type" && argc == 5) {
        HWND control = FindControl(Find(argv[2]), ControlId(Find(argv[2]), argv[3]));
        if (!control)
            return 2;
        // Select all, so that the typed text replaces it, then the characters as the keyboard
        // sends them to the control.
        PostMessageA(control, EM_SETSEL, 0, -1);
        for (const char* c = argv[4]; *c; ++c)
            PostMessageA(control, WM_CHAR, static_cast<unsigned char>(*c), 1);
        return 0;
    }
    if (verb == "items" && argc == 4) {
        HWND control = FindControl(Find(argv[2]), ControlId(Find(argv[2]), argv[3]));
        if (!control)
            return 2;
        // Asked for in UTF-16: Wine hands another process's lines over in that form only.
        const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t wide[512] = L"";
            char text[1024] = "";
            if (SendMessageW(control, LB_GETTEXTLEN, i, 0) < 512)
                SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
            WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
            std::printf("%s\n", text);
        }
        return 0;
    }
    if (verb == "itemat" && argc == 5) {
        HWND control = FindControl(Find(argv[2]), ControlId(Find(argv[2]), argv[3]));
        RECT r{};
        if (!control ||
            SendMessageA(control, LB_GETITEMRECT, std::atoi(argv[4]), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
            return 2;
        POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(control, &middle);
        std::printf("%ld %ld\n", long(middle.x), long(middle.y));
        return 0;
    }
    if (verb == "children" && argc == 3) {
        HWND hwnd = Find(argv[2]);
        if (!hwnd)
            return 2;
        EnumChildWindows(
            hwnd,
            [](HWND child, LPARAM) -> BOOL {
                char cls[64] = "", text[128] = "";
                GetClassNameA(child, cls, sizeof cls);
                SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
                std::printf("%d %s \"%s\"%s\n", GetDlgCtrlID(child), cls, text,
                            IsWindowVisible(child) ? "" : " (hidden)");
                return TRUE;
            },
            0);
        return 0;
    }
    if (verb == "hookkey" && (argc == 5 || argc == 6)) {
        const std::uint32_t flags = (std::strcmp(argv[4], "up") == 0 ? hook::kFlagReleased : 0u) |
                                    (argc == 6 ? hook::kFlagExtended : 0u);
        return Post(argv[2], hook::kKeyMessage, std::strtoul(argv[3], nullptr, 10),
                    static_cast<LPARAM>(flags));
    }
    if (verb == "childtext" && argc == 5)
        return WaitFor(
                   [&] {
                       HWND hwnd = Find(argv[2]);
                       return hwnd && HasChildWithText(hwnd, argv[3]);
                   },
                   std::strtoul(argv[4], nullptr, 10))
                   ? 0
                   : 1;
    if (verb == "tab" && argc == 5) {
        const auto want = static_cast<LRESULT>(std::atoi(argv[3]));
        return WaitFor(
                   [&] {
                       HWND tabs = FindWindowExA(Find(argv[2]), nullptr, WC_TABCONTROLA, nullptr);
                       return tabs && SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == want;
                   },
                   std::strtoul(argv[4], nullptr, 10))
                   ? 0
                   : 1;
    }
    if (verb == "items" && argc == 4) {
        HWND list = NamedControl(argv[2], argv[3]);
        if (!list)
            return 2;
        for (const std::string& entry : ListEntries(list))
            std::printf("%s\n", entry.c_str());
        return 0;
    }
    if ((verb == "item" || verb == "noitem") && argc == 6) {
        const bool wanted = verb == "item";
        return WaitFor(
                   [&] {
                       HWND list = NamedControl(argv[2], argv[3]);
                       if (!list)
                           return false;
                       bool found = false;
                       for (const std::string& entry : ListEntries(list)) {
                           const bool checks = (GetWindowLongA(list, GWL_STYLE) & LBS_OWNERDRAWFIXED) != 0;
                           found = found || (wanted ? entry == argv[4]
                                                    : (checks ? entry.substr(4) : entry) == argv[4]);
                       }
                       return found == wanted;
                   },
                   std::strtoul(argv[5], nullptr, 10))
                   ? 0
                   : 1;
    }
    if (verb == "checkitem" && argc == 5) {
        HWND list = NamedControl(argv[2], argv[3]);
        if (!list || SendMessageA(list, LB_SETCURSEL, std::strtoul(argv[4], nullptr, 10), 0) == LB_ERR)
            return 2;
        return PostMessageA(list, WM_KEYDOWN, VK_SPACE, 1) ? 0 : 2;
    }
    if (verb == "capture" && argc == 4)
        return Capture(argv[2], std::strtoul(argv[3], nullptr, 10));
    if ((verb == "setevent" || verb == "eventset") && argc == 3) {
        HANDLE event = OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, argv[2]);
        if (!event)
            return 2;
        const int rc = verb == "setevent" ? (SetEvent(event) ? 0 : 2)
                                          : (WaitForSingleObject(event, 0) == WAIT_OBJECT_0 ? 0 : 1);
        CloseHandle(event);
        return rc;
    }
    if (verb == "clipboard" && argc == 3)
        return SetClipboard(std::strcmp(argv[2], "bitmap") == 0);
    if (verb == "sendinput" && argc >= 4)
        return SendKeys(argv[2], argv + 3, argc - 3);
    if (verb == "status" && (argc == 4 || argc == 6))
        return Status(argc, argv);
    if (verb == "popup" && argc == 3)
        return WaitFor(PopupMenuOpen, std::strtoul(argv[2], nullptr, 10)) ? 0 : 1;
    std::fprintf(stderr, "wintool: bad arguments\n");
    return 2;
}
