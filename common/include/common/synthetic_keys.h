// The mark on every keystroke the tray program synthesises (chat lines, channel keys, macros,
// screen refreshes). It travels in the extra-information field of the input (KEYBDINPUT's
// dwExtraInfo when sent; KBDLLHOOKSTRUCT's dwExtraInfo in a low-level keyboard hook,
// GetMessageExtraInfo for a posted key message), so a hook, a stand-in game or a later feature
// can tell the program's own keys from the pilot's. The pilot's keys carry 0 there.
#pragma once

#include <cstdint>

namespace vp {

// "VXTP" in ASCII; fits the 32-bit field of the i686 build.
inline constexpr std::uint32_t kSyntheticKeyMark = 0x56585450;

} // namespace vp
