// SelHook.dll under Wine, loaded as the tray program loads it: keys typed (SendInput passes the
// low-level hook like the pilot's keys) while a window titled "Starlane" is the foreground reach
// the window whose handle is in "SelHookMMF" as message 0x1400 with the flags of the keyboard
// hook; keys in another window do not; HookOff ends the thread and leaves no handle behind; the
// debug byte of "vxtkeymmf" turns the library's debugger output on.
#include "e2e_support.h"

#include "common/win32/named_mapping.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr UINT kHookKeyMessage = 0x1400;
constexpr DWORD kReportWaitMs = 5000;

struct Report {
    unsigned key;
    std::uint32_t flags;
    bool operator==(const Report&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Report& r) {
    char text[32];
    std::snprintf(text, sizeof text, "{%u, %08X}", r.key, r.flags);
    return out << text;
}

std::vector<Report> g_reports;

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kHookKeyMessage) {
        g_reports.push_back({static_cast<unsigned>(wParam), static_cast<std::uint32_t>(lParam)});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string BinDir() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/") + 1);
}

// Processes this thread's messages until `n` reports arrived or the time is up.
bool WaitForReports(std::size_t n) {
    const DWORD start = GetTickCount();
    while (g_reports.size() < n && GetTickCount() - start < kReportWaitMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (g_reports.size() < n)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return g_reports.size() >= n;
}

// One key event typed into whatever has the focus.
void Type(WORD vk, WORD scan, bool extended, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = scan;
    input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &input, sizeof input);
}
void Press(WORD vk, WORD scan) {
    Type(vk, scan, false, false);
    Type(vk, scan, false, true);
}

int ThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

class SelHookDll : public ::testing::Test {
protected:
    void SetUp() override {
        g_reports.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SelHookTestWindow";
        RegisterClassA(&wc);
        receiver_ = CreateWindowExA(0, wc.lpszClassName, "receiver", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);
        game_ = TopLevel("Starlane");
        other_ = TopLevel("Starlane notes"); // a title that merely starts like the game's
        ASSERT_TRUE(receiver_ && game_ && other_);

        // The two blocks as the tray program makes them.
        windowBlock_ = vp::win32::NamedMapping::Create("SelHookMMF", 4, nullptr);
        ASSERT_TRUE(windowBlock_.Map(FILE_MAP_WRITE, 4));
        const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(receiver_));
        std::memcpy(windowBlock_.data(), &handle, sizeof handle);
        keyBlock_ = vp::win32::NamedMapping::Create("vxtkeymmf", 200, nullptr);
        ASSERT_TRUE(keyBlock_.Map(FILE_MAP_WRITE, 200));

        Focus(game_);
    }

    void TearDown() override {
        if (library_) {
            HookOff();
            FreeLibrary(library_);
        }
        for (HWND w : {receiver_, game_, other_})
            if (w)
                DestroyWindow(w);
    }

    static HWND TopLevel(const char* title) {
        return CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
    }
    static void Focus(HWND window) {
        SetForegroundWindow(window);
        ASSERT_EQ(GetForegroundWindow(), window);
    }

    void Load() {
        library_ = LoadLibraryA((BinDir() + "SelHook.dll").c_str());
        ASSERT_NE(library_, nullptr);
        hookOn_ = reinterpret_cast<void(WINAPI*)()>(GetProcAddress(library_, "HookOn"));
        hookOff_ = reinterpret_cast<void(WINAPI*)()>(GetProcAddress(library_, "HookOff"));
        ASSERT_TRUE(hookOn_ && hookOff_);
    }
    void HookOn() { hookOn_(); }
    void HookOff() { hookOff_(); }

    HWND receiver_ = nullptr, game_ = nullptr, other_ = nullptr;
    vp::win32::NamedMapping windowBlock_, keyBlock_;
    HMODULE library_ = nullptr;
    void(WINAPI* hookOn_)() = nullptr;
    void(WINAPI* hookOff_)() = nullptr;
};

TEST_F(SelHookDll, KeysInTheGameReachTheWindowInTheBlockWithTheFlagsOfTheKeyboardHook) {
    Load();
    HookOn();
    Type(VK_INSERT, 0x52, true, false); // the navigation block's Insert
    Type(VK_INSERT, 0x52, true, true);
    Type(VK_INSERT, 0x52, false, false); // the keypad's
    Type(VK_INSERT, 0x52, false, true);
    Type('A', 0x1E, false, false);
    Type('A', 0x1E, false, false); // held: a repeat
    Type('A', 0x1E, false, true);
    ASSERT_TRUE(WaitForReports(7)) << g_reports.size() << " reports";
    EXPECT_EQ(g_reports, (std::vector<Report>{{45, 0x01520001},
                                              {45, 0xC1520001},
                                              {45, 0x00520001},
                                              {45, 0xC0520001},
                                              {65, 0x001E0001},
                                              {65, 0x401E0001},
                                              {65, 0xC01E0001}}));
}

TEST_F(SelHookDll, KeysInAnotherWindowAreNotReported) {
    Load();
    HookOn();
    Focus(other_);
    Press('A', 0x1E);
    Focus(game_);
    Press('B', 0x30);
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(g_reports[0].key, unsigned('B'));
    EXPECT_EQ(g_reports[1].key, unsigned('B'));
}

// The values of the next handles the process gets. Wine gives the lowest free slots (and does
// not count handles), so a handle left open by the library shows among them.
std::vector<HANDLE> NextHandles() {
    std::vector<HANDLE> probes(32);
    for (HANDLE& h : probes)
        h = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    for (HANDLE h : probes)
        CloseHandle(h);
    return probes;
}

TEST_F(SelHookDll, HookOffEndsTheThreadAndLeavesNothingBehind) {
    const int threads = ThreadsOfThisProcess();
    DWORD handles = 0;
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &handles));
    const std::vector<HANDLE> next = NextHandles();
    Load();
    for (int i = 0; i < 3; ++i) {
        HookOn();
        HookOn(); // a second call changes nothing
        EXPECT_EQ(ThreadsOfThisProcess(), threads + 1);
        HookOff();
        HookOff();
        EXPECT_EQ(ThreadsOfThisProcess(), threads);
    }
    Press('C', 0x2E); // no hook: not reported
    HookOn();
    Press('D', 0x20);
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(g_reports[0].key, unsigned('D'));
    HookOff();

    // The thread held the library while it ran; it lets go as it ends.
    FreeLibrary(library_);
    library_ = nullptr;
    EXPECT_EQ(GetModuleHandleA("SelHook.dll"), nullptr);
    DWORD after = 0;
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
    EXPECT_EQ(after, handles);
    EXPECT_EQ(NextHandles(), next);
}

TEST_F(SelHookDll, TheDebugByteOfTheKeyBlockTurnsTheDebuggerOutputOn) {
    e2e::DebugOutputListener debug;
    ASSERT_TRUE(debug.Start());
    Load();
    HookOn();
    HookOff();
    EXPECT_EQ(debug.Text().find("SelHook: "), std::string::npos) << debug.Text();

    keyBlock_.data()[11] = 1; // the "DebugOutput" box checked
    HookOn();
    HookOff();
    debug.Stop();
    EXPECT_NE(debug.Text().find("SelHook: Keyboard hook installed."), std::string::npos) << debug.Text();
    EXPECT_NE(debug.Text().find("SelHook: Keyboard hook removed."), std::string::npos) << debug.Text();
}

} // namespace
