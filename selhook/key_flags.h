// The hook library's report of one keystroke: the flags word of the system's keyboard hook
// (repeat count 1, scan code in bits 16-23, extended key bit 24, Alt held bit 29, previous key
// state bit 30, released bit 31). A low-level hook tells neither the previous state nor the
// repeat, so the tracker remembers which keys are down.
#pragma once

#include "common/hook_protocol.h"

#include <bitset>
#include <cstdint>

namespace selhook {

inline constexpr std::uint32_t kFlagExtended = hook::kFlagExtended;
inline constexpr std::uint32_t kFlagAltDown = hook::kFlagAltDown;
inline constexpr std::uint32_t kFlagWasDown = hook::kFlagWasDown;
inline constexpr std::uint32_t kFlagReleased = hook::kFlagReleased;

// What a low-level keyboard hook sees of one key event.
struct LowLevelKey {
    int virtualKey = 0;
    int scanCode = 0;
    bool released = false;
    bool extended = false;
    bool altDown = false;
};

// The virtual key as the program's key dispatch knows it: a low-level hook tells the left and
// right Shift, Ctrl and Alt keys apart (VK_LSHIFT ... VK_RMENU), the keyboard hook the program
// expects reports them as Shift, Ctrl and Alt (16, 17, 18). Every other key is itself.
int GenericVirtualKey(int virtualKey);

class KeyFlagsTracker {
public:
    // The flags of the event; remembers whether the key is now down.
    std::uint32_t Flags(const LowLevelKey& key);

private:
    std::bitset<256> down_;
};

} // namespace selhook
