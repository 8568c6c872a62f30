// The tray program's own HTML renderer: a page's text laid out in fixed-width character cells
// for the console picture, the way a text browser shows it. Paragraphs, headings, lists (bullets
// and numbers, indented by their nesting), line breaks, preformatted blocks, table rows and rules
// become lines; headings, bold text and links carry a style (links are drawn underlined); entities
// and UTF-8 are decoded to the 8-bit character set the console font draws; scripts, styles and
// comments are skipped. Broken markup never fails: an unterminated tag or comment ends the text,
// a stray "<" is text. Words longer than a line are split at the line's end; preformatted lines
// run on past it (up to 255 characters), for the sideways scroll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// One style byte per character of a line.
enum PageStyle : unsigned char {
    kPagePlain = 0,
    kPageBold = 1, // headings, <b>, <strong>, <th>
    kPageLink = 2, // inside <a href>: underlined
};

struct PageLine {
    std::string text;
    std::string style; // one PageStyle (or of them) per character of text
    friend bool operator==(const PageLine&, const PageLine&) = default;
};

struct PageText {
    std::string title; // the <title>, whitespace collapsed
    std::vector<PageLine> lines;
};

// Lays the page out in lines of at most `columns` characters (at least 8).
PageText RenderHtml(std::string_view html, int columns);

// The character of a Unicode code point in the console font's 8-bit set (Windows-1252): Latin-1
// as it is, the usual typographic marks as their 1252 or ASCII forms, anything else "?".
std::string CodePointText(unsigned codePoint);

// ---- Drawing the laid-out page into the console picture ------------------------------------------

// Character cell and margin of the page in pixels.
inline constexpr int kPageCellWidth = 6;
inline constexpr int kPageLineHeight = 11;
inline constexpr int kPageMargin = 4;

inline constexpr unsigned kPageBackground = 0xFFFFFF; // 0x00BBGGRR: white
inline constexpr unsigned kPageTextColor = 0x202020;  // dark grey: never the key colour at 16 bits
inline constexpr unsigned kPageLinkColor = 0xC02000;  // blue
inline constexpr unsigned kPageBoldColor = 0x601010;  // navy

// The columns of a page drawn `width` pixels wide.
int PageColumns(int width);
// The pixel height of the laid-out page.
int PageHeight(const PageText& page);

// A picture of 0x00RRGGBB pixels, rows from the top (a page as the browser control draws it).
struct PagePixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// What draws the page: filled rectangles and single characters at pixel positions, or a whole
// picture.
class PagePainter {
public:
    virtual ~PagePainter() = default;
    virtual void Fill(int left, int top, int right, int bottom, unsigned color) = 0;
    // One character cell's text (a run of one character) at its top-left corner.
    virtual void Text(int x, int y, std::string_view text, bool bold, unsigned color) = 0;
    // The picture with its top-left corner at (x, y).
    virtual void Picture(int x, int y, const PagePixels& picture) = 0;
};

// Draws the part of the page seen through a `width` x `height` window scrolled by (scrollX,
// scrollY) pixels: the background, then each visible character in its cell and a line under
// every link character.
void PaintPage(const PageText& page, int scrollX, int scrollY, int width, int height, PagePainter& painter);

} // namespace vp
