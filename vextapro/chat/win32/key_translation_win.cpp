#include "key_translation_win.h"

#include <windows.h>

#include <array>

namespace vp::win32 {

std::string ToAsciiKeyTranslation::CharactersOf(int virtualKey, bool shiftHeld) {
    if (virtualKey <= 0 || virtualKey > 0xFF)
        return {};
    std::array<BYTE, 256> state{};
    if (!GetKeyboardState(state.data()))
        state.fill(0);
    constexpr BYTE kDown = 0x80;
    state[VK_SHIFT] = shiftHeld ? kDown : 0;
    state[VK_LSHIFT] = shiftHeld ? kDown : 0;
    state[VK_RSHIFT] = 0;
    state[VK_SCROLL] = 0;
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
    // ToAscii writes its characters as bytes into the buffer (two at most).
    WORD buffer[2] = {};
    const int n = ToAscii(static_cast<UINT>(virtualKey), scan, state.data(), buffer, 0);
    if (n <= 0) // none, or a dead key waiting for the next one
        return {};
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n > 2 ? 2 : n));
}

} // namespace vp::win32
