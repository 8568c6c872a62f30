// The keyboard layout's translation of a key through ToAscii.
#pragma once

#include "chat/key_translation.h"

namespace vp::win32 {

// ToAscii with the thread's keyboard state (GetKeyboardState), in which Shift is set to the held
// state the game's key events give and Scroll Lock (the default Macro HotKey) is off.
class ToAsciiKeyTranslation final : public KeyTranslation {
public:
    std::string CharactersOf(int virtualKey, bool shiftHeld) override;
};

} // namespace vp::win32
