// SelHook.dll, the stand-in for the outside keyboard-hook library (tests and demo only).
//
// HookOn starts a thread of its own that installs a low-level keyboard hook and runs a message
// loop. The hook procedure only notes the event in the thread's own queue and returns at once;
// the loop then decides whether the game had the focus and posts message 0x1400 to the window
// whose handle is in "SelHookMMF" (wParam the virtual key, lParam the flags of key_flags.h). The
// program's own synthesised keys pass the hook like the pilot's.
//
// The system removes a low-level hook without notice when its thread fails to answer within
// the hook time-out. The loop wakes at least every 100 ms; a longer gap means the thread was held
// up, and the hook is installed again (harmless when it was not removed).
//
// For the tests: setting the event "SelHook.stall" makes the thread, after its next report,
// behave as a thread that stops answering — its hook is removed as the system would remove it
// (the library's own record keeps the old handle) and it sleeps past the time-out.
#include "key_flags.h"

#include "common/hook_protocol.h"
#include "common/win32/named_mapping.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

constexpr UINT kHookKeyMessage = hook::kKeyMessage;
constexpr UINT kKeyEvent = WM_APP + 1; // from the hook procedure to the loop of the same thread
constexpr const char* kWindowBlockName = hook::kWindowBlockName;
constexpr wchar_t kGameTitle[] = L"Starlane";
constexpr char kStallEventName[] = "SelHook.stall";
constexpr UINT kBeatMs = 100;
constexpr DWORD kDefaultHookTimeoutMs = 300;
constexpr DWORD kMinStallMs = 200;
constexpr DWORD kMaxHookTimeoutMs = 1000;
constexpr DWORD kStartWaitMs = 5000;

struct Library {
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HANDLE ready = nullptr;
};
Library g_library; // touched only by HookOn and HookOff, on the caller's thread

// ---- the hook thread ------------------------------------------------------------------------

LRESULT CALLBACK LowLevelKeyboard(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const auto packed = static_cast<LPARAM>((event->vkCode & 0xFF) | (event->scanCode & 0xFF) << 8 |
                                                (event->flags & 0xFF) << 16);
        PostThreadMessageA(GetCurrentThreadId(), kKeyEvent, reinterpret_cast<WPARAM>(GetForegroundWindow()),
                           packed);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook time-out the system applies (HKCU\Control Panel\Desktop\LowLevelHooksTimeout, at
// most one second on current systems). A stall at least this long may have cost the hook.
DWORD StallLimitMs() {
    DWORD timeout = kDefaultHookTimeoutMs;
    char text[32] = {};
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        if (RegQueryValueExA(key, "LowLevelHooksTimeout", nullptr, &type, reinterpret_cast<BYTE*>(text),
                             &size) == ERROR_SUCCESS) {
            if (type == REG_DWORD && size == sizeof(DWORD))
                std::memcpy(&timeout, text, sizeof timeout);
            else if (type == REG_SZ)
                timeout = static_cast<DWORD>(std::strtoul(text, nullptr, 10));
        }
        RegCloseKey(key);
    }
    if (timeout > kMaxHookTimeoutMs)
        timeout = kMaxHookTimeoutMs;
    return timeout < kMinStallMs ? kMinStallMs : timeout;
}

bool IsGameWindow(HWND window) {
    // The internal text: never a message to the window (whose thread may be busy).
    wchar_t title[16] = {};
    return window && InternalGetWindowText(window, title, 16) == static_cast<int>(std::wcslen(kGameTitle)) &&
           std::wcscmp(title, kGameTitle) == 0;
}

// The main window of the program, as it stored it: a 32-bit handle value.
HWND TargetWindow() {
    auto block = vp::win32::NamedMapping::Open(kWindowBlockName, FILE_MAP_READ);
    std::int32_t value = 0;
    if (block.Map(FILE_MAP_READ, sizeof value))
        std::memcpy(&value, block.data(), sizeof value);
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(value)); // handles are sign-extended
}

class HookThread {
public:
    explicit HookThread(HMODULE module) : module_(module), stallLimitMs_(StallLimitMs()) {}

    void Run(HANDLE ready) {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists from here on
        stall_ = CreateEventA(nullptr, FALSE, FALSE, kStallEventName);
        Install();
        SetTimer(nullptr, 0, kBeatMs, nullptr);
        SetEvent(ready);
        DWORD lastBeat = GetTickCount();
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            const DWORD now = GetTickCount();
            if (now - lastBeat >= stallLimitMs_)
                Install(); // held up for longer than the time-out: the system may have dropped us
            lastBeat = now;
            if (msg.hwnd == nullptr && msg.message == kKeyEvent) {
                Report(reinterpret_cast<HWND>(msg.wParam), static_cast<std::uint32_t>(msg.lParam));
                StallIfAsked();
            } else {
                DispatchMessageA(&msg);
            }
        }
        if (hook_)
            UnhookWindowsHookEx(hook_);
        if (stall_)
            CloseHandle(stall_);
    }

private:
    // Installs a fresh hook first and then removes the old one: no key falls between the two,
    // since hook calls reach this thread only while it waits for messages.
    void Install() {
        HHOOK fresh = SetWindowsHookExA(WH_KEYBOARD_LL, LowLevelKeyboard, module_, 0);
        if (!fresh)
            return;
        if (hook_)
            UnhookWindowsHookEx(hook_);
        hook_ = fresh;
    }

    void Report(HWND foreground, std::uint32_t packed) {
        const std::uint32_t llFlags = packed >> 16 & 0xFF;
        selhook::LowLevelKey key;
        key.virtualKey = static_cast<int>(packed & 0xFF);
        key.scanCode = static_cast<int>(packed >> 8 & 0xFF);
        key.released = (llFlags & LLKHF_UP) != 0;
        key.extended = (llFlags & LLKHF_EXTENDED) != 0;
        key.altDown = (llFlags & LLKHF_ALTDOWN) != 0;
        const std::uint32_t flags = tracker_.Flags(key); // every key, so that the state stays right
        if (!IsGameWindow(foreground))
            return;
        if (HWND target = TargetWindow())
            PostMessageA(target, kHookKeyMessage, static_cast<WPARAM>(key.virtualKey),
                         static_cast<LPARAM>(flags));
    }

    // The gap shows at the next wake-up.
    void StallIfAsked() {
        if (!stall_ || WaitForSingleObject(stall_, 0) != WAIT_OBJECT_0)
            return;
        if (hook_)
            UnhookWindowsHookEx(hook_); // as the system does; hook_ keeps the stale handle
        Sleep(stallLimitMs_ + kBeatMs);
    }

    HMODULE module_;
    DWORD stallLimitMs_;
    HHOOK hook_ = nullptr;
    HANDLE stall_ = nullptr;
    selhook::KeyFlagsTracker tracker_;
};

DWORD WINAPI HookThreadMain(void* ready) {
    // The thread holds the library loaded while it runs, even if its host frees it too early.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&HookThreadMain),
                       &module);
    {
        HookThread thread(module);
        thread.Run(static_cast<HANDLE>(ready));
    }
    FreeLibraryAndExitThread(module, 0);
}

} // namespace

// Exported by SelHook.def under their plain names.
extern "C" {

void WINAPI HookOn() {
    if (g_library.thread)
        return;
    g_library.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!g_library.ready)
        return;
    g_library.thread = CreateThread(nullptr, 0, HookThreadMain, g_library.ready, 0, &g_library.threadId);
    if (!g_library.thread) {
        CloseHandle(g_library.ready);
        g_library = {};
        return;
    }
    const HANDLE both[] = {g_library.ready, g_library.thread};
    WaitForMultipleObjects(2, both, FALSE, kStartWaitMs);
}

void WINAPI HookOff() {
    if (!g_library.thread)
        return;
    PostThreadMessageA(g_library.threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(g_library.thread, kStartWaitMs);
    CloseHandle(g_library.thread);
    CloseHandle(g_library.ready);
    g_library = {};
}

} // extern "C"
