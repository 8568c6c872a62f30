// Which keys are held down right now (virtual-key codes).
#pragma once

namespace vp {

inline constexpr int kVkShift = 16;

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual bool IsKeyDown(int virtualKey) = 0;
};

} // namespace vp
