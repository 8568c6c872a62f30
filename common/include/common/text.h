// Text operations on 8-bit strings, shared by the tray program and the inventory add-on.
//
// Positions and word/field numbers are 1-based. Texts may hold any byte; nothing here treats a
// zero byte specially. Every operation returns a new value and leaves its input alone, except the
// two cut operations, which also shorten the text they are given.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vp {

// A set of byte values (a 256-bit mask). Used as the delimiter set of the word and field
// operations: CharSet{' '}, CharSet{':'}, CharSet::Range('0', '9'), CharSet{'[', ']'}.
class CharSet {
public:
    constexpr CharSet() = default;
    constexpr CharSet(std::initializer_list<char> chars) {
        for (char c : chars)
            Add(c);
    }
    static constexpr CharSet Range(char first, char last) {
        CharSet set;
        for (int c = static_cast<unsigned char>(first); c <= static_cast<unsigned char>(last); ++c)
            set.Add(static_cast<char>(c));
        return set;
    }
    constexpr void Add(char c) {
        const auto b = static_cast<unsigned char>(c);
        bits_[b >> 6] |= std::uint64_t{1} << (b & 63);
    }
    constexpr bool Contains(char c) const {
        const auto b = static_cast<unsigned char>(c);
        return (bits_[b >> 6] >> (b & 63)) & 1;
    }

private:
    std::uint64_t bits_[4]{};
};

inline constexpr CharSet kSpaceSet{' '};

// The characters of s with codes 32 to 126, in order; everything else is dropped.
std::string StripNonPrintable(std::string_view s);
// True when every character of s is in d (true for an empty s).
bool AllCharsIn(std::string_view s, const CharSet& d);
// s with every occurrence of c removed.
std::string DeleteChar(std::string_view s, char c);
// Leading / trailing / both kinds of space characters (code 32 only) removed.
std::string TrimLeadingSpaces(std::string_view s);
std::string TrimTrailingSpaces(std::string_view s);
std::string TrimSpaces(std::string_view s);
// Every run of spaces reduced to one space.
std::string CollapseSpaces(std::string_view s);
// Each tab replaced by n spaces (n is taken from 0 to 255).
std::string ExpandTabs(std::string_view s, int n);
// n copies of c; empty when n is 0 or negative.
std::string RepeatChar(char c, int n);
// s followed by copies of c up to length n; s itself when already n or longer.
std::string PadRight(char c, std::string_view s, int n);
// -1, 0 or +1: a case-blind comparison in string-sort order (hyphen and apostrophe are ordinary
// characters). On Windows this is the system's locale comparison under the calling thread's
// locale; elsewhere a byte-wise comparison with ASCII letters folded.
int CompareNoCase(std::string_view a, std::string_view b);
// A key whose plain byte order (std::string's comparison) is CompareNoCase's order, for sorting
// many texts with one system call each instead of one per comparison. Appended to `keys`.
void AppendCompareNoCaseKey(std::string& keys, std::string_view s);
// The part of s before the first c; all of s when c does not occur.
std::string CopyUpTo(std::string_view s, char c);
// Returns CopyUpTo(s, c) and removes that part and the delimiter after it from s; s becomes empty
// when c does not occur.
std::string CutUpTo(std::string& s, char c);
std::string CopyUpToSpace(std::string_view s);
std::string CutUpToSpace(std::string& s);
// Number of words in s, a word being a maximal run of characters not in d.
int WordCount(std::string_view s, const CharSet& d);
// Position of the first character of word n; 0 when s has fewer than n words.
int WordStart(int n, std::string_view s, const CharSet& d);
int WordStartChar(int n, std::string_view s, char c);
// Word n of s; empty when there are fewer than n words.
std::string ExtractWord(int n, std::string_view s, const CharSet& d);
// From word n of s (words delimited by p[0]) up to, not including, the next p[1] (or the end).
std::string ExtractBetween(int n, std::string_view s, std::string_view p);
// Field n of s, where every character of d ends a field (adjacent delimiters give empty fields).
std::string ExtractField(int n, std::string_view s, const CharSet& d);
// "true" or "false".
std::string BoolText(bool b);

namespace detail {
// The portable fallback of CompareNoCase, also used when the system comparison fails.
int CompareNoCaseAscii(std::string_view a, std::string_view b);
void AppendCompareNoCaseAsciiKey(std::string& keys, std::string_view s);
} // namespace detail

} // namespace vp
