// The page buffer behind the console picture: the page's lines, the status line and title, the
// highlighted line, the first visible line and the horizontal offset. Whoever fills a page (the
// console menu, the add-on host, the scanner, the web list) sizes the line list to the page's
// line count + 14 and adds the lines; ConsoleDisplay draws it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// <windows.h> defines SetConsoleTitle as a macro; the page's operation keeps its name. A Windows
// file that includes <windows.h> after this header sets Title directly instead.
#ifdef SetConsoleTitle
#undef SetConsoleTitle
#endif

namespace vp {

// Colour codes of a line: the first character of its entry.
inline constexpr unsigned char kLineNormal = 5;
inline constexpr unsigned char kLineMarked = 3;
// Entries the line list carries beyond the page's lines, so the 15 rows never reach past it.
inline constexpr int kSpareConsoleLines = 14;
inline constexpr int kConsoleRows = 15;

struct ConsolePage {
    // One entry per line: a colour-code character followed by the line's text.
    std::vector<std::string> Lines;
    int LineCount = 0;        // lines added since the last clear
    int FirstVisibleLine = 0; // index of the line drawn at the top
    std::string StatusLine;   // first header line
    std::string Title;        // second header line
    int SelectedLine = -1;    // highlighted line, -1 none
    int HorizontalOffset = 0; // characters skipped at the start of each line

    // Room for `lineCount` lines and the spare entries after them.
    void SizeForLines(int lineCount) {
        Lines.resize(static_cast<std::size_t>(lineCount + kSpareConsoleLines));
    }

    void ClearConsoleLines();
    // entry[LineCount] = code + text. The caller sizes the list first; a list too small grows.
    void AddConsoleLine(std::string_view text, unsigned char colorCode);
    void SetConsoleTitle(std::string_view text) { Title = std::string(text); }
    void SetConsoleStatusLine(std::string_view text) { StatusLine = std::string(text); }
    // The selection and the first visible line it gives (the window follows from line 8 on, but
    // stays at the top while an add-on page is shown); the caller redraws.
    void Select(int index, bool addOnActive);
};

} // namespace vp
