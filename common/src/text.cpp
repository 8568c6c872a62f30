/*
 * Small string helpers that take views and return new strings: filtering to printable ASCII,
 * trimming and collapsing spaces, expanding tabs, padding, cutting at a character, and word and
 * field extraction over a CharSet of delimiters. Word numbers and positions are 1-based, and
 * WordStart is the core that WordStartChar, ExtractWord and ExtractBetween build on; its 0 means
 * no such word. The detail functions fold only ASCII A to Z, so the comparison and its key builder
 * agree.
 */
#include "common/text.h"

#include <algorithm>

namespace vp {

std::string StripNonPrintable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Keeps bytes 32 to 126 only, dropping tabs, newlines, DEL and every byte above 127.
        if (b >= 32 && b <= 126)
            out += c;
    }
    return out;
}

bool AllCharsIn(std::string_view s, const CharSet& d) {
    return std::all_of(s.begin(), s.end(), [&](char c) { return d.Contains(c); });
}

std::string DeleteChar(std::string_view s, char c) {
    std::string out;
    out.reserve(s.size());
    for (char x : s)
        if (x != c)
            out += x;
    return out;
}

std::string TrimLeadingSpaces(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string TrimTrailingSpaces(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string TrimSpaces(std::string_view s) {
    return TrimLeadingSpaces(TrimTrailingSpaces(s));
}

std::string CollapseSpaces(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (!(c == ' ' && !out.empty() && out.back() == ' '))
            out += c;
    return out;
}

std::string ExpandTabs(std::string_view s, int n) {
    // The width is clamped to 0..255 and each tab becomes that many spaces with no column
    // alignment: "a\tb" with n = 4 gives "a    b".
    const std::string spaces(static_cast<std::size_t>(std::clamp(n, 0, 255)), ' ');
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\t')
            out += spaces;
        else
            out += c;
    }
    return out;
}

std::string RepeatChar(char c, int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string();
}

std::string PadRight(char c, std::string_view s, int n) {
    std::string out(s);
    if (n > 0 && out.size() < static_cast<std::size_t>(n))
        out.append(static_cast<std::size_t>(n) - out.size(), c);
    return out;
}

std::string CopyUpTo(std::string_view s, char c) {
    const auto at = s.find(c);
    return std::string(at == std::string_view::npos ? s : s.substr(0, at));
}

std::string CutUpTo(std::string& s, char c) {
    const auto at = s.find(c);
    if (at == std::string::npos) {
        // Without c the whole string is returned and s is emptied; otherwise s loses the head and
        // the c, so cutting "ab cd" at a space returns "ab" and leaves "cd".
        std::string all = std::move(s);
        s.clear();
        return all;
    }
    std::string head = s.substr(0, at);
    s.erase(0, at + 1);
    return head;
}

std::string CopyUpToSpace(std::string_view s) {
    return CopyUpTo(s, ' ');
}

std::string CutUpToSpace(std::string& s) {
    return CutUpTo(s, ' ');
}

int WordCount(std::string_view s, const CharSet& d) {
    int count = 0;
    std::size_t i = 0;
    // Each pass skips delimiters, counts a word if anything remains, then skips that word: " a,,b
    // " with space and comma as delimiters counts 2.
    while (i < s.size()) {
        while (i < s.size() && d.Contains(s[i]))
            ++i;
        if (i < s.size())
            ++count;
        while (i < s.size() && !d.Contains(s[i]))
            ++i;
    }
    return count;
}

int WordStart(int n, std::string_view s, const CharSet& d) {
    if (n < 1)
        return 0;
    int count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && d.Contains(s[i]))
            ++i;
        if (i < s.size() && ++count == n)
            return static_cast<int>(i) + 1;
        while (i < s.size() && !d.Contains(s[i]))
            ++i;
    }
    return 0;
}

int WordStartChar(int n, std::string_view s, char c) {
    return WordStart(n, s, CharSet{c});
}

std::string ExtractWord(int n, std::string_view s, const CharSet& d) {
    const int start = WordStart(n, s, d);
    if (start == 0)
        return {};
    std::size_t end = static_cast<std::size_t>(start) - 1;
    while (end < s.size() && !d.Contains(s[end]))
        ++end;
    return std::string(
        s.substr(static_cast<std::size_t>(start) - 1, end - (static_cast<std::size_t>(start) - 1)));
}

std::string ExtractBetween(int n, std::string_view s, std::string_view p) {
    if (p.empty())
        return {};
    // Words here are runs between p[0] characters. With p "()" and n = 2, "a(b)c" gives the word
    // at 3, rest "b)c", and copying up to ')' yields "b"; a one-character p returns everything
    // from that word's start to the end of s.
    const int start = WordStartChar(n, s, p[0]);
    if (start == 0)
        return {};
    const std::string_view rest = s.substr(static_cast<std::size_t>(start) - 1);
    if (p.size() < 2)
        return std::string(rest);
    return CopyUpTo(rest, p[1]);
}

std::string ExtractField(int n, std::string_view s, const CharSet& d) {
    std::string out;
    if (n < 1)
        return out;
    // Every delimiter counts, so empty fields exist: with a comma, field 2 of "a,,b" is empty and
    // field 3 is "b".
    int delimiters = 0;
    for (char c : s) {
        if (d.Contains(c)) {
            if (++delimiters == n)
                break;
        } else if (delimiters == n - 1) {
            out += c;
        }
    }
    return out;
}

std::string BoolText(bool b) {
    return b ? "true" : "false";
}

namespace detail {
namespace {
unsigned char FoldAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    return static_cast<unsigned char>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
}
} // namespace

int CompareNoCaseAscii(std::string_view a, std::string_view b) {
    const auto fold = FoldAscii;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void AppendCompareNoCaseAsciiKey(std::string& keys, std::string_view s) {
    for (char c : s)
        keys += static_cast<char>(FoldAscii(c));
}
} // namespace detail

} // namespace vp
