#include "key_map.h"

namespace vp {

namespace {
constexpr std::size_t kKeyNameMax = 31;

std::uint8_t LowByte(int code) {
    return static_cast<std::uint8_t>(code & 0xFF);
}
} // namespace

bool IsAssignedKey(int code) {
    return LowByte(code) != 0xFF;
}

bool KeyCodeMatches(int code, int virtualKey) {
    return IsAssignedKey(code) && LowByte(code) == LowByte(virtualKey);
}

std::string KeyName(int code, KeyOutput& layout) {
    const int key = LowByte(code);
    switch (key) {
    case kVkLButton:
        return "L_Button";
    case kVkRButton:
        return "R_Button";
    case kVkMButton:
        return "M_Button";
    case kVkPause:
        return "Pause";
    default:
        break;
    }
    const auto scan = static_cast<std::uint32_t>(layout.ScanCode(key)) & 0xFF;
    const std::uint32_t extended = (code & kExtendedKeyBit) ? 1u : 0u;
    std::string name = layout.KeyNameText(scan << 16 | extended << 24);
    if (name.size() > kKeyNameMax)
        name.resize(kKeyNameMax);
    return name;
}

std::string KeyCaption(int code, KeyOutput& layout) {
    return IsAssignedKey(code) ? KeyName(code, layout) : std::string();
}

int FirstKeyDown(const std::array<std::uint8_t, 256>& state, int from) {
    for (int vk = from < 0 ? 0 : from; vk <= 255; ++vk)
        if (state[static_cast<std::size_t>(vk)] & 0x80)
            return vk;
    return kNoKey;
}

} // namespace vp
