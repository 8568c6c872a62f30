// Which keys are held down (virtual-key codes).
#pragma once

#include <array>
#include <cstdint>

namespace vp {

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual bool IsKeyDown(int virtualKey) = 0;
    // The program's own keyboard state, as its messages have left it (bit 7 of each entry: the
    // key is down; mouse buttons included); false when it cannot be read.
    virtual bool ReadKeyboardState(std::array<std::uint8_t, 256>& state) = 0;
};

} // namespace vp
