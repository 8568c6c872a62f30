/*
 * Computes, in one scan each, the 1-based word starts of a delimited text, then cuts every word or
 * every open-to-close span from those starts; DeleteThrough trims a prefix in place.
 */
#include "menu_text.h"

namespace vp {

// Skips delimiter runs, records i + 1 as the 1-based start, then jumps to the next delimiter; for
// "\a\bc" with "\" the starts are 2 and 4.
std::vector<std::size_t> WordStarts(std::string_view s, char delim) {
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == delim)
            ++i;
        if (i == s.size())
            break;
        starts.push_back(i + 1);
        const std::size_t next = s.find(delim, i);
        i = next == std::string_view::npos ? s.size() : next;
    }
    return starts;
}

std::vector<std::string> AllWords(std::string_view s, char delim) {
    std::vector<std::string> words;
    for (const std::size_t start : WordStarts(s, delim)) {
        const std::size_t from = start - 1;
        const std::size_t end = s.find(delim, from);
        words.emplace_back(
            s.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    }
    return words;
}

std::vector<std::string> AllBetween(std::string_view s, char open, char close, int count) {
    std::vector<std::string> out;
    const std::vector<std::size_t> starts = WordStarts(s, open);
    // Always yields exactly `count` entries: numbers beyond the open characters found give empty
    // strings.
    for (int n = 1; n <= count; ++n) {
        if (static_cast<std::size_t>(n) > starts.size()) {
            out.emplace_back();
            continue;
        }
        // The 1-based start minus one is the first character after the open character, so "(Sel
        // Data)" with "(" and ")" gives "Sel Data".
        const std::size_t from = starts[static_cast<std::size_t>(n) - 1] - 1;
        const std::size_t end = s.find(close, from);
        out.emplace_back(s.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    }
    return out;
}

void DeleteThrough(std::string& s, char c) {
    const std::size_t at = s.find(c);
    if (at != std::string::npos)
        s.erase(0, at + 1);
}

} // namespace vp
