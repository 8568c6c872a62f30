// The keyboard layout's translation of a key into the characters it types, as the chat capture
// needs it: the keys the pilot presses in the game reach the program as virtual keys, and the
// program keeps its own copy of the chat line from their characters. The Win32 adapter asks the
// system (ToAscii); the tests' fake knows a US layout.
#pragma once

#include <string>

namespace vp {

class KeyTranslation {
public:
    virtual ~KeyTranslation() = default;
    // The characters (none, one or two) that the current keyboard layout produces for the
    // virtual key in the current keyboard state, with Shift taken as down when `shiftHeld` and
    // as up otherwise, and Scroll Lock taken as off. Keys without a character give nothing.
    virtual std::string CharactersOf(int virtualKey, bool shiftHeld) = 0;
};

} // namespace vp
