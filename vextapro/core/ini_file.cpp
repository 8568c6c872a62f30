#include "ini_file.h"

#include "error.h"

#include <cstdint>
#include <limits>

namespace vp {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;
    // Hexadecimal covers the whole 32-bit pattern ($FFFFFFFF is -1); decimal must fit the range.
    std::uint64_t value = 0;
    const std::uint64_t limit =
        hex ? 0xFFFFFFFFull : std::uint64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    for (; i < text.size(); ++i) {
        const int d = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        if (value > limit)
            return std::nullopt;
    }
    std::int64_t result =
        hex ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value)) : static_cast<std::int64_t>(value);
    if (negative)
        result = -result;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(result);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    std::string value = store_.Read(section, key, fallback);
    if (value.size() > kMaxProfileText)
        value.resize(kMaxProfileText);
    return value;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const std::string text = store_.Read(section, key, "");
    return text.empty() ? fallback : ParseProfileInt(text, fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSectionKeys(std::string_view section) const {
    return store_.Keys(section);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!store_.Write(section, key, value))
        throw VpError("Unable to write to " + store_.Path());
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    return store_.DeleteKey(section, key);
}

} // namespace vp
