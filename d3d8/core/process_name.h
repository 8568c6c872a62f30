// The proxy runs only inside the game: its executable is "starlane.exe" in any letter case.
#pragma once

#include <string_view>

namespace zeph {

inline constexpr std::string_view kGameExecutable = "starlane.exe";

// True when the executable at `path` is the game.
bool IsGameExecutable(std::string_view path);

} // namespace zeph
