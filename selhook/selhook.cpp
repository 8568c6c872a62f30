// SelHook.dll, the keyboard-hook library that the tray program loads from its own folder.
//
// HookOn starts a thread of its own that installs a low-level keyboard hook and runs a message
// loop. The hook procedure only notes the event in the thread's own queue and returns at once;
// the loop then decides whether the game had the focus and posts message 0x1400 to the window
// whose handle is in "SelHookMMF" (wParam the virtual key, with the left and right modifier keys
// reported as Shift, Ctrl and Alt; lParam the flags of key_flags.h). The program's own
// synthesised keys pass the hook like the pilot's.
//
// The system removes a low-level hook without notice when its thread fails to answer within
// the hook time-out. The loop wakes at least every 100 ms; a longer gap means the thread was held
// up, and the hook is installed again (harmless when it was not removed). A hook that could not
// be installed is tried again at every beat.
//
// The test build only (SELHOOK_TEST_STALL): setting the event "SelHook.stall" makes the thread,
// after its next report, behave as a thread that stops answering — its hook is removed as the
// system would remove it (the library's own record keeps the old handle) and it sleeps past the
// time-out. The shipped library has no such event.
#include "key_flags.h"
#include "trace.h"

#include "common/hook_protocol.h"
#include "common/win32/named_mapping.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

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
#ifdef SELHOOK_TEST_STALL
        stall_ = CreateEventA(nullptr, FALSE, FALSE, kStallEventName);
#endif
        Install();
        const UINT_PTR beat = SetTimer(nullptr, 0, kBeatMs, nullptr);
        SetEvent(ready);
        DWORD lastBeat = GetTickCount();
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            const DWORD now = GetTickCount();
            if (now - lastBeat >= stallLimitMs_) {
                // Held up for longer than the time-out: the system may have dropped the hook.
                selhook::Trace("Hook thread held up for " + std::to_string(now - lastBeat) +
                               " ms; hook installed again.");
                Install();
            } else if (!hook_) {
                Install();
            }
            lastBeat = now;
            if (msg.hwnd == nullptr && msg.message == kKeyEvent) {
                Report(reinterpret_cast<HWND>(msg.wParam), static_cast<std::uint32_t>(msg.lParam));
#ifdef SELHOOK_TEST_STALL
                StallIfAsked();
#endif
            } else {
                DispatchMessageA(&msg);
            }
        }
        if (beat)
            KillTimer(nullptr, beat);
        if (hook_ && UnhookWindowsHookEx(hook_))
            selhook::Trace("Keyboard hook removed.");
#ifdef SELHOOK_TEST_STALL
        if (stall_)
            CloseHandle(stall_);
#endif
    }

private:
    // Installs a fresh hook first and then removes the old one: no key falls between the two,
    // since hook calls reach this thread only while it waits for messages.
    void Install() {
        HHOOK fresh = SetWindowsHookExA(WH_KEYBOARD_LL, LowLevelKeyboard, module_, 0);
        if (!fresh) {
            if (!installFailed_) // said once; the loop tries again at every beat
                selhook::Trace("Keyboard hook not installed, error " + std::to_string(GetLastError()) + ".");
            installFailed_ = true;
            return;
        }
        if (hook_)
            UnhookWindowsHookEx(hook_);
        else
            selhook::Trace("Keyboard hook installed.");
        hook_ = fresh;
        installFailed_ = false;
    }

    void Report(HWND foreground, std::uint32_t packed) {
        const std::uint32_t llFlags = packed >> 16 & 0xFF;
        selhook::LowLevelKey key;
        key.virtualKey = selhook::GenericVirtualKey(static_cast<int>(packed & 0xFF));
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

#ifdef SELHOOK_TEST_STALL
    // The gap shows at the next wake-up.
    void StallIfAsked() {
        if (!stall_ || WaitForSingleObject(stall_, 0) != WAIT_OBJECT_0)
            return;
        if (hook_)
            UnhookWindowsHookEx(hook_); // as the system does; hook_ keeps the stale handle
        Sleep(stallLimitMs_ + kBeatMs);
    }
    HANDLE stall_ = nullptr;
#endif

    HMODULE module_;
    DWORD stallLimitMs_;
    HHOOK hook_ = nullptr;
    bool installFailed_ = false;
    selhook::KeyFlagsTracker tracker_;
};

// `ready` is the thread's own handle of the start event: it closes it.
DWORD WINAPI HookThreadMain(void* ready) {
    // The thread holds the library loaded while it runs, even if its host frees it too early.
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&HookThreadMain),
                            &module)) {
        selhook::Trace("Keyboard hook thread could not hold the library, error " +
                       std::to_string(GetLastError()) + ".");
        CloseHandle(static_cast<HANDLE>(ready)); // HookOn sees the thread end
        return 1;
    }
    {
        HookThread thread(module);
        thread.Run(static_cast<HANDLE>(ready));
    }
    CloseHandle(static_cast<HANDLE>(ready));
    FreeLibraryAndExitThread(module, 0);
}

} // namespace

// Exported by SelHook.def under their plain names.
extern "C" {

void WINAPI HookOn() {
    if (g_library.thread)
        return;
    // The thread gets a handle of its own of the start event, so that a thread that starts late
    // never signals a handle this function has closed.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE threadReady = nullptr;
    if (!ready || !DuplicateHandle(GetCurrentProcess(), ready, GetCurrentProcess(), &threadReady, 0, FALSE,
                                   DUPLICATE_SAME_ACCESS)) {
        selhook::Trace("HookOn failed, error " + std::to_string(GetLastError()) + ".");
        if (ready)
            CloseHandle(ready);
        return;
    }
    g_library.thread = CreateThread(nullptr, 0, HookThreadMain, threadReady, 0, &g_library.threadId);
    if (!g_library.thread) {
        selhook::Trace("HookOn could not start the hook thread, error " + std::to_string(GetLastError()) +
                       ".");
        CloseHandle(threadReady);
        CloseHandle(ready);
        g_library = {};
        return;
    }
    const HANDLE both[] = {ready, g_library.thread};
    WaitForMultipleObjects(2, both, FALSE, kStartWaitMs);
    CloseHandle(ready);
}

void WINAPI HookOff() {
    if (!g_library.thread)
        return;
    // The thread's queue exists once it has started; until then the request is repeated.
    for (DWORD waited = 0; waited < kStartWaitMs; waited += kBeatMs) {
        PostThreadMessageA(g_library.threadId, WM_QUIT, 0, 0);
        if (WaitForSingleObject(g_library.thread, kBeatMs) != WAIT_TIMEOUT)
            break;
    }
    CloseHandle(g_library.thread);
    g_library = {};
}

} // extern "C"
