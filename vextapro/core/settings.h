// The settings file "vextapro.ini" beside the program: its sections. Each feature keeps the keys
// it reads and writes, with their defaults, next to its Load and Save; TForm1's LoadSettings and
// Save...Settings call those in the settings file's order.
#pragma once

#include <string_view>

namespace vp::settings {

inline constexpr std::string_view kSetup = "Setup";
inline constexpr std::string_view kDataList = "DataList";
inline constexpr std::string_view kConsole = "Console";
inline constexpr std::string_view kScanner = "Scanner";
inline constexpr std::string_view kKeyMap = "KeyMap";
inline constexpr std::string_view kMacros = "Macros";
inline constexpr std::string_view kCommands = "Commands";
inline constexpr std::string_view kAddOnStartup = "AddOnStartup";

} // namespace vp::settings
