// Reading the menu texts of the data lists in one pass: what the word operations of the text
// helpers give for every word number in turn, without scanning the text once per word (a list's
// menu text can hold a hundred thousand items).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The 1-based start positions of the words of s (maximal runs of characters other than delim),
// as WordStartChar gives them for n = 1, 2, ...
std::vector<std::size_t> WordStarts(std::string_view s, char delim);
// ExtractWord(n, s, {delim}) for every n from 1 to the number of words.
std::vector<std::string> AllWords(std::string_view s, char delim);
// ExtractBetween(n, s, {open, close}) for n from 1 to `count`.
std::vector<std::string> AllBetween(std::string_view s, char open, char close, int count);
// Removes from s everything up to and including the first c; nothing when c does not occur.
void DeleteThrough(std::string& s, char c);

} // namespace vp
