// Typed access to the settings file: the value rules the program relies on, whatever store is
// behind it.
//   - text: at most 2047 characters are returned; anything longer is cut;
//   - integer: written in decimal; read as text, "0x"/"0X" (with digits after it) or "$" means
//     hexadecimal, and anything that does not convert gives the default;
//   - boolean: written "1"/"0", read as an integer, non-zero meaning true;
//   - a missing key gives the default.
// A refused write raises VpError "Unable to write to <path>"; earlier writes stay.
#pragma once

#include "profile_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

inline constexpr std::size_t kMaxProfileText = 2047;

// A whole number as the program reads one: optional leading blanks and sign, then decimal digits,
// or hexadecimal digits after "$" or "0x"/"0X"; nothing else may follow. Nothing when the text
// does not convert or leaves the 32-bit range (hexadecimal covers the whole 32-bit pattern).
std::optional<int> ParseWholeNumber(std::string_view text);
// The integer rule above: `fallback` for anything that is not a whole number.
inline int ParseProfileInt(std::string_view text, int fallback) {
    return ParseWholeNumber(text).value_or(fallback);
}

class IniFile {
public:
    explicit IniFile(ProfileStore& store) : store_(store) {}

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    std::vector<std::string> ReadSectionKeys(std::string_view section) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // False when the key could not be removed; a missing key counts as removed.
    bool DeleteKey(std::string_view section, std::string_view key);

private:
    ProfileStore& store_;
};

} // namespace vp
