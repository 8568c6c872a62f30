// What passes between the keyboard-hook library (SelHook.dll) and the tray program: the message
// that reports one key event to the program's window, the flags it carries, and the two named
// blocks the program keeps for the library. The hook library, the tray program and the benchmark
// include this header, so the protocol is written down exactly once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hook {

// The report of one key event in the game, posted to the window whose handle is in the window
// block: wParam the virtual-key code, lParam the flags below.
inline constexpr unsigned kKeyMessage = 0x1400;

// The flags word, in the layout of the system's keyboard hook: repeat count 1 in bits 0-15,
// scan code in bits 16-23, then these. The tray program reads only released, repeat and
// extended.
inline constexpr std::uint32_t kFlagExtended = 1u << 24;
inline constexpr std::uint32_t kFlagAltDown = 1u << 29;
inline constexpr std::uint32_t kFlagWasDown = 1u << 30; // the key was already down: auto-repeat
inline constexpr std::uint32_t kFlagReleased = 1u << 31;

// The window-handle block: the program's main window as a 32-bit little-endian value.
inline constexpr char kWindowBlockName[] = "SelHookMMF";
inline constexpr std::size_t kWindowBlockSize = 4;

// The key configuration block: the program writes bytes 0 to 11 (byte 1 the console is shown,
// bytes 2 to 10 the low 8 bits of the mapped keys, byte 11 debug output on); the library may read
// it, and may create it before the program does.
inline constexpr char kKeyConfigBlockName[] = "vxtkeymmf";
inline constexpr std::size_t kKeyConfigBlockSize = 200;
inline constexpr std::size_t kKeyConfigWrittenBytes = 12;

// One key event as the flags tell it.
struct KeyReport {
    int virtualKey = 0;
    bool released = false;
    bool repeat = false; // pressed while already down (never set together with released)
    bool extended = false;
};

inline KeyReport DecodeKeyReport(std::uint32_t virtualKey, std::uint32_t flags) {
    const bool released = (flags & kFlagReleased) != 0;
    return {static_cast<int>(virtualKey & 0xFF), released, !released && (flags & kFlagWasDown) != 0,
            (flags & kFlagExtended) != 0};
}

} // namespace hook
