// The keyboard as the program types on it: the current keyboard layout's answers (which key and
// shift state make a character, which scan code a key has), key-down and key-up events sent to
// the window that has the focus, and the processing of the messages those keys cause. The Win32
// adapter sends marked input (common/synthetic_keys.h); the test fake echoes each key back into
// the key handler when pumped, as the hook library does in the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

// What the layout needs to produce one character.
struct LayoutKey {
    int virtualKey = 0;
    bool shift = false;
};

class KeyOutput {
public:
    virtual ~KeyOutput() = default;
    // The key for character `c` in the current layout; nothing when the layout has none.
    virtual std::optional<LayoutKey> KeyForChar(unsigned char c) = 0;
    // The scan code the layout gives for a virtual key (0 when it has none).
    virtual int ScanCode(int virtualKey) = 0;
    // The layout's name of a key given as a key-message parameter (scan code in bits 16-23,
    // extended flag in bit 24); empty when the layout has none.
    virtual std::string KeyNameText(std::uint32_t keyParam) = 0;
    virtual void KeyDown(int virtualKey, int scanCode, bool extended) = 0;
    virtual void KeyUp(int virtualKey, int scanCode, bool extended) = 0;
    // Processes the messages that are waiting (handlers run re-entrantly inside).
    virtual void Pump() = 0;
};

} // namespace vp
