// TypeKeys under Wine, typing into a window of this test that has the focus: the characters it
// receives, the key messages with their scan codes and extended flags, the program's mark on
// each key, held modifiers and HoldKeys.
#include "core/key_typing.h"
#include "core/win32/send_input_keys.h"
#include "core/win32/system_services.h"

#include "common/synthetic_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vp {
namespace {

struct KeyMessage {
    UINT msg;
    int vk;
    int scan;
    bool extended;
    ULONG_PTR extra;
};

// What the window received.
struct Received {
    std::string chars;
    std::vector<KeyMessage> keys;
    std::vector<ULONG_PTR> hookExtra; // the low-level hook's view
};
Received* g_received = nullptr;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_received) {
        if (msg == WM_CHAR || msg == WM_SYSCHAR) {
            g_received->chars += static_cast<char>(wParam);
            return 0;
        }
        if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) {
            g_received->keys.push_back({msg, static_cast<int>(wParam), static_cast<int>(lParam >> 16 & 0xFF),
                                        (lParam >> 24 & 1) != 0,
                                        static_cast<ULONG_PTR>(GetMessageExtraInfo())});
            if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP)
                return 0; // no system menu for Alt and F10
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK LowLevelHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_received)
        g_received->hookExtra.push_back(reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->dwExtraInfo);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct TypingWin : ::testing::Test {
    HWND window = nullptr;
    HHOOK hook = nullptr;
    Received received;
    win32::ThreadMessagePump pump;
    win32::SendInputKeyOutput keys{pump};
    KeyTyper typer{keys, [this](unsigned ms) { Wait(ms); }};

    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TargetProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VpTypingTarget";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "Typing target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                                 10, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        SetFocus(window);
        Wait(200);
        ASSERT_EQ(GetForegroundWindow(), window);
        hook = SetWindowsHookExA(WH_KEYBOARD_LL, LowLevelHook, GetModuleHandleA(nullptr), 0);
        g_received = &received;
    }
    void TearDown() override {
        g_received = nullptr;
        if (hook)
            UnhookWindowsHookEx(hook);
        DestroyWindow(window);
    }
    void Wait(unsigned ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            pump.ProcessMessages();
            Sleep(5);
        }
    }
    // Types `text` and waits until its messages have arrived.
    void Type(const std::string& text) {
        received = {};
        typer.TypeKeys(text);
        Wait(100);
    }
    std::vector<int> Downs() const {
        std::vector<int> v;
        for (const auto& k : received.keys)
            if (k.msg == WM_KEYDOWN || k.msg == WM_SYSKEYDOWN)
                v.push_back(k.vk);
        return v;
    }
};

TEST_F(TypingWin, PlainAndShiftedCharactersArriveMarkedAndWithScanCodes) {
    Type("/selvane 12.5 -3 Abc!?");
    EXPECT_EQ(received.chars, "/selvane 12.5 -3 Abc!?");
    ASSERT_FALSE(received.keys.empty());
    for (const auto& k : received.keys) {
        EXPECT_NE(k.scan, 0) << k.vk;
        EXPECT_EQ(k.extra, kSyntheticKeyMark) << k.vk;
        EXPECT_FALSE(k.extended) << k.vk;
    }
    ASSERT_FALSE(received.hookExtra.empty());
    for (const auto extra : received.hookExtra)
        EXPECT_EQ(extra, kSyntheticKeyMark);
    // Shift goes down once around each capital or shifted sign, and is up afterwards.
    const std::vector<int> downs = Downs();
    EXPECT_EQ(std::count(downs.begin(), downs.end(), VK_SHIFT), 3);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(TypingWin, ControlCodesAreTheirVirtualKeys) {
    std::string text;
    for (int code = 1; code < 32; ++code)
        if (code != 18) // Alt is tested on its own
            text += static_cast<char>(code);
    Type(text);
    std::vector<int> expected;
    for (int code = 1; code < 32; ++code)
        if (code != 18 && MapVirtualKeyA(code, MAPVK_VK_TO_VSC) != 0)
            expected.push_back(code);
    std::vector<int> downs = Downs();
    for (const int vk : expected)
        EXPECT_NE(std::find(downs.begin(), downs.end(), vk), downs.end()) << vk;
    for (const int vk : {8, 9, 13, 16, 17, 27})
        EXPECT_NE(std::find(downs.begin(), downs.end(), vk), downs.end()) << vk;
    EXPECT_NE(received.chars.find('\b'), std::string::npos);
    EXPECT_NE(received.chars.find('\r'), std::string::npos);
    EXPECT_NE(received.chars.find('\x1b'), std::string::npos);
}

TEST_F(TypingWin, FunctionNavigationAndModifierCodes) {
    std::string text;
    for (int code = 228; code <= 249; ++code)
        text += static_cast<char>(code);
    const DWORD start = GetTickCount();
    Type(text);
    EXPECT_GE(GetTickCount() - start, 12u * 100u); // a pause after each function key
    std::vector<int> expected;
    for (int f = 0; f < 12; ++f)
        expected.push_back(VK_F1 + f);
    for (const int vk :
         {VK_HOME, VK_END, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_INSERT, VK_DELETE})
        expected.push_back(vk);
    EXPECT_EQ(Downs(), expected);
    for (const auto& k : received.keys)
        EXPECT_EQ(k.extended, k.vk < VK_F1) << k.vk; // the navigation block is extended

    // Shift held by the text, no automatic Shift. (Wine re-reads the Shift state from the X
    // display between the two keys, so the character is not checked here.)
    Type("\xfa"
         "A\xfb");
    EXPECT_EQ(Downs(), (std::vector<int>{VK_SHIFT, 'A'}));
    Type("\xfc"
         "A\xfd");
    EXPECT_EQ(received.chars, "\x01"); // Ctrl+A, and no automatic Shift while Ctrl is held
    EXPECT_EQ(Downs(), (std::vector<int>{VK_CONTROL, 'A'}));
    Type("\xfe\xff");
    EXPECT_EQ(Downs(), (std::vector<int>{VK_MENU}));
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(TypingWin, HoldKeysLeavesAltDownUntilItIsTypedAgain) {
    typer.HoldKeys = true;
    Type("\x12");
    EXPECT_TRUE(GetKeyState(VK_MENU) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_MENU) & 0x8000);
    typer.HoldKeys = false;
    Type("\r\x12");
    // Enter arrives with Alt held (a system key), then Alt goes down again and up.
    ASSERT_GE(received.keys.size(), 2u);
    EXPECT_EQ(received.keys[0].msg, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(received.keys[0].vk, VK_RETURN);
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_MENU) & 0x8000);
}

} // namespace
} // namespace vp
