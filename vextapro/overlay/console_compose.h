// Composition of the console picture (513 x 257): the background, stretched into the normal
// (256 x 256) or wide (512 x 256) console, the key-colour border, then the status line, the title
// and up to 15 lines of the page in the user's font and colours. Pure drawing on a canvas.
#pragma once

#include "console_canvas.h"
#include "console_page.h"

#include "common/shared_layout.h"

#include <array>
#include <string>

namespace vp {

inline constexpr int kPictureWidth = zeph::kConsolePictureWidth;
inline constexpr int kPictureHeight = zeph::kConsolePictureHeight;
// The distance between two text rows: each text owns the band of this height from its top down.
inline constexpr int kConsoleRowHeight = 13;

// What the Console tab decides about the picture and its showing.
struct ConsoleLook {
    ConsoleFont font;
    ConsoleColor textColor = 0xFFFFFF;      // white
    ConsoleColor highlightColor = 0x00FFFF; // yellow
    ConsoleColor markColor = 0x0000FF;      // red
    bool wide = false;
    int positionX = 2; // units of 8 pixels of the 800 x 600 reference screen
    int positionY = 14;
    int openingSpeed = 128; // the opening-speed box
    bool escRefresh = false;
};

// The rectangle every text is clipped to.
PixelRect ConsoleClipRect(bool wide);

// Sizes the picture, copies the background into it (the wide console repeats the background's
// strip of columns 96 to 127 eight times between its halves), fills the invisible part with the
// key colour and selects the font.
void DrawConsoleBackground(ConsoleCanvas& canvas, bool wide, const ConsoleFont& font);

// One text of the picture: its top, its colour and what it shows (an empty text draws nothing
// and has colour 0).
struct ConsoleText {
    int top = 0;
    ConsoleColor color = 0;
    std::string text;
    friend bool operator==(const ConsoleText&, const ConsoleText&) = default;
};
// The status line, the title and the 15 rows, in drawing order.
using ConsoleTexts = std::array<ConsoleText, 2 + kConsoleRows>;

// What a page shows: the status line at (6, 3), the title at (6, 16) and the 15 rows from the
// first visible line at (6, 40 + 13 k): the highlighted line in the highlight colour, a line whose
// code is 3 in the marking colour, others in the text colour (an empty entry keeps the colour
// before it), each from its character HorizontalOffset + 1 on, at most 255 characters.
ConsoleTexts ComposeConsoleTexts(const ConsolePage& page, const ConsoleLook& look);
// Draws one text at (6, top) in its colour, clipped to the console's rectangle.
void DrawConsoleText(ConsoleCanvas& canvas, const ConsoleText& text, bool wide);
// Draws the texts in their order.
void DrawConsoleTexts(ConsoleCanvas& canvas, const ConsoleTexts& texts, bool wide);
// Draws the page's texts onto the background.
void DrawConsolePage(ConsoleCanvas& canvas, const ConsolePage& page, const ConsoleLook& look);

} // namespace vp
