// Texts of the macros and the command list as the settings file keeps them. The system's profile
// functions trim blanks around a value, drop one pair of matching quotes around it and return at
// most 2047 characters; a line break ends the value. A text is therefore written in double quotes
// when it begins or ends with a blank or begins with a quote, so that it reads back exactly, and a
// text that would not read back whole is refused instead of being cut.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vp {

// The value to write for `text`, or nothing when the settings file cannot give it back whole
// (too long, or holding a line break or a zero byte).
std::optional<std::string> StoredText(std::string_view text);

} // namespace vp
