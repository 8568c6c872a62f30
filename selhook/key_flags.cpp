#include "key_flags.h"

namespace selhook {

namespace {
constexpr int kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12;
constexpr int kVkLeftShift = 0xA0, kVkRightMenu = 0xA5; // LSHIFT, RSHIFT, LCONTROL, RCONTROL, LMENU, RMENU
} // namespace

int GenericVirtualKey(int virtualKey) {
    if (virtualKey < kVkLeftShift || virtualKey > kVkRightMenu)
        return virtualKey;
    constexpr int kGeneric[] = {kVkShift, kVkControl, kVkMenu};
    return kGeneric[(virtualKey - kVkLeftShift) / 2];
}

std::uint32_t KeyFlagsTracker::Flags(const LowLevelKey& key) {
    const std::size_t vk = static_cast<std::size_t>(key.virtualKey) & 0xFF;
    const bool wasDown = down_[vk];
    down_[vk] = !key.released;
    std::uint32_t flags = 1u | (static_cast<std::uint32_t>(key.scanCode) & 0xFF) << 16;
    if (key.extended)
        flags |= kFlagExtended;
    if (key.altDown)
        flags |= kFlagAltDown;
    // A release always follows a down state, as in the system's own key messages.
    if (wasDown || key.released)
        flags |= kFlagWasDown;
    if (key.released)
        flags |= kFlagReleased;
    return flags;
}

} // namespace selhook
