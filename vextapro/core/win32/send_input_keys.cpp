#include "send_input_keys.h"

#include "common/synthetic_keys.h"

#include <windows.h>

namespace vp::win32 {

namespace {

void Send(int virtualKey, int scanCode, bool extended, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey & 0xFF);
    input.ki.wScan = static_cast<WORD>(scanCode & 0xFF);
    input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    input.ki.dwExtraInfo = kSyntheticKeyMark;
    SendInput(1, &input, sizeof input);
}

} // namespace

std::optional<LayoutKey> SendInputKeyOutput::KeyForChar(unsigned char c) {
    const SHORT key = VkKeyScanA(static_cast<CHAR>(c));
    if (key == -1 || LOBYTE(key) == 0xFF)
        return std::nullopt;
    return LayoutKey{LOBYTE(key), (HIBYTE(key) & 1) != 0};
}

int SendInputKeyOutput::ScanCode(int virtualKey) {
    return static_cast<int>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
}

std::string SendInputKeyOutput::KeyNameText(std::uint32_t keyParam) {
    char name[32] = {};
    const int n = GetKeyNameTextA(static_cast<LONG>(keyParam), name, sizeof name);
    return n > 0 ? std::string(name, static_cast<std::size_t>(n)) : std::string();
}

void SendInputKeyOutput::KeyDown(int virtualKey, int scanCode, bool extended) {
    Send(virtualKey, scanCode, extended, false);
}

void SendInputKeyOutput::KeyUp(int virtualKey, int scanCode, bool extended) {
    Send(virtualKey, scanCode, extended, true);
}

} // namespace vp::win32
