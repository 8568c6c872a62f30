/*
 * Helpers for add-on value names and registration lists. Names compare and fold with ASCII-only
 * case folding. A registration list is text in which each name is followed by kRegListSeparator:
 * FormatRegList writes that form and ParseRegList reads it back. Parsing skips empty words, so
 * doubled or trailing separators add no names. RegListHas and IsValidAddOnName follow the same
 * rules.
 */
#include "common/addon_protocol.h"

#include <algorithm>

namespace vp::addon {

namespace {

// Only ASCII a to z are raised; every other byte, including those of 128 and above, passes
// unchanged, so the result does not depend on a locale.
char FoldChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string LineValueName(int n) {
    return "Line" + std::to_string(n);
}

bool ValueNamesEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldChar(x) == FoldChar(y); });
}

std::string FoldValueName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
    return folded;
}

bool RegListHas(std::string_view regList, std::string_view name) {
    if (name.empty())
        return false;
    const auto names = ParseRegList(regList);
    // The match is exact and case-sensitive, unlike ValueNamesEqual.
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string FormatRegList(const std::vector<std::string>& names) {
    std::string text;
    // Every name, the last included, is followed by the separator: with separator s, {"A","B"}
    // gives "AsBs".
    for (const auto& name : names)
        text += name + kRegListSeparator;
    return text;
}

std::vector<std::string> ParseRegList(std::string_view regList) {
    std::vector<std::string> names;
    while (!regList.empty()) {
        const auto comma = regList.find(kRegListSeparator);
        const auto word = regList.substr(0, comma);
        if (!word.empty())
            names.emplace_back(word);
        if (comma == std::string_view::npos)
            break;
        regList.remove_prefix(comma + 1);
    }
    return names;
}

bool IsValidAddOnName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        // A name holding the separator would split into two names when the list is parsed back.
        return c == kRegListSeparator || static_cast<unsigned char>(c) < 32;
    });
}

} // namespace vp::addon
