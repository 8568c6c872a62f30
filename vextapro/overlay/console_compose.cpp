/*
 * Builds the console picture in two stages: DrawConsoleBackground lays the background and the
 * key-colour border onto the canvas, and ComposeConsoleTexts turns a page into a fixed array of
 * placed, coloured texts that the Draw functions then paint one by one. Keeping the texts apart
 * from their drawing lets a caller compare two arrays and repaint only the entries that differ.
 * Nothing here keeps state; each function only calls the canvas.
 */
#include "console_compose.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vp {

namespace {
constexpr int kMaxLineChars = 255;
constexpr int kTextLeft = 6;
constexpr int kStatusTop = 3;
constexpr int kTitleTop = 16;
constexpr int kFirstRowTop = 40;
} // namespace

PixelRect ConsoleClipRect(bool wide) {
    // For the 513 x 257 picture this is (6, 6, 505, 249) wide and (6, 6, 249, 249) normal, so text
    // stays inside the console's frame.
    return {6, 6, wide ? kPictureWidth - 8 : kPictureHeight - 8, kPictureHeight - 8};
}

void DrawConsoleBackground(ConsoleCanvas& canvas, bool wide, const ConsoleFont& font) {
    canvas.SetSize(kPictureWidth, kPictureHeight);
    // The left half of the background is always copied unscaled.
    canvas.CopyFromBackground({0, 0, 128, 256}, {0, 0, 128, 256});
    if (wide) {
        for (int i = 0; i < 8; ++i)
            canvas.CopyFromBackground({96, 0, 128, 256}, {128 + 32 * i, 0, 160 + 32 * i, 256});
        canvas.CopyFromBackground({127, 0, 256, 256}, {384, 0, 512, 256}); // 129 columns into 128
        // The column past the console and the bottom row take the key colour, so the overlay shows
        // them as transparent.
        canvas.FillRect({512, 0, 513, 257}, kKeyColor);
    } else {
        canvas.CopyFromBackground({128, 0, 256, 256}, {128, 0, 256, 256});
        canvas.FillRect({256, 0, 513, 257}, kKeyColor);
    }
    canvas.FillRect({0, 256, 513, 257}, kKeyColor);
    canvas.SetFont(font);
}

ConsoleTexts ComposeConsoleTexts(const ConsolePage& page, const ConsoleLook& look) {
    ConsoleTexts texts;
    const auto put = [](ConsoleText& at, int top, ConsoleColor color, std::string_view text) {
        at.top = top;
        at.text = std::string(text);
        // An empty text gets colour 0, so two empty texts compare equal whatever colour was
        // current and an unchanged blank row is not redrawn.
        at.color = at.text.empty() ? 0 : color;
    };
    put(texts[0], kStatusTop, look.textColor, page.StatusLine);
    put(texts[1], kTitleTop, look.textColor, page.Title);

    // Entry[0] is the colour code, so one more character is skipped; a negative offset counts as
    // 0. With offset 2 the row shows the entry from its character 3 on.
    const std::size_t skip = static_cast<std::size_t>(std::max(page.HorizontalOffset, 0)) + 1;
    ConsoleColor color = look.textColor;
    for (int k = 0; k < kConsoleRows; ++k) {
        const int i = page.FirstVisibleLine + k;
        // Rows outside the list (a caller's mistake) are empty.
        const std::string_view entry = i >= 0 && static_cast<std::size_t>(i) < page.Lines.size()
                                           ? std::string_view(page.Lines[static_cast<std::size_t>(i)])
                                           : std::string_view();
        // The selection wins over the marking; an empty entry leaves `color` as the row before set
        // it.
        if (i == page.SelectedLine)
            color = look.highlightColor;
        else if (!entry.empty())
            color = static_cast<unsigned char>(entry[0]) == kLineMarked ? look.markColor : look.textColor;
        // An entry no longer than `skip` shows nothing; otherwise at most 255 characters are
        // taken.
        put(texts[static_cast<std::size_t>(2 + k)], kFirstRowTop + kConsoleRowHeight * k, color,
            entry.size() > skip ? entry.substr(skip, kMaxLineChars) : std::string_view());
    }
    return texts;
}

void DrawConsoleText(ConsoleCanvas& canvas, const ConsoleText& text, bool wide) {
    if (text.text.empty())
        return;
    canvas.SetFontColor(text.color);
    canvas.TextRect(ConsoleClipRect(wide), kTextLeft, text.top, text.text);
}

void DrawConsoleTexts(ConsoleCanvas& canvas, const ConsoleTexts& texts, bool wide) {
    for (const ConsoleText& text : texts)
        DrawConsoleText(canvas, text, wide);
}

void DrawConsolePage(ConsoleCanvas& canvas, const ConsolePage& page, const ConsoleLook& look) {
    DrawConsoleTexts(canvas, ComposeConsoleTexts(page, look), look.wide);
}

} // namespace vp
