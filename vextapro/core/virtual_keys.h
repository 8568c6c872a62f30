// The virtual-key codes the program names (the values of the Windows keyboard), for the portable
// code that does not include <windows.h>: the key map, the hook's key dispatch, the typing into
// the game and the keyboard state.
#pragma once

namespace vp {

inline constexpr int kVkLButton = 1;
inline constexpr int kVkRButton = 2;
inline constexpr int kVkMButton = 4;
inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18; // Alt
inline constexpr int kVkPause = 19;
inline constexpr int kVkEscape = 27;
// The navigation block (extended keys).
inline constexpr int kVkPrior = 33; // Page Up
inline constexpr int kVkNext = 34;  // Page Down
inline constexpr int kVkEnd = 35;
inline constexpr int kVkHome = 36;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkSnapshot = 44; // Print Screen
inline constexpr int kVkInsert = 45;
inline constexpr int kVkDelete = 46;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkF12 = 123;

} // namespace vp
