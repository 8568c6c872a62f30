// The console picture as the composition draws it: a bitmap of the screen's colour depth with a
// font, a text colour and a transparent brush, plus the background picture it copies from. The
// GDI canvas draws for real (win32/gdi_console_canvas.h); tests use a recording canvas.
#pragma once

#include "overlay_link.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

// (left, top, right, bottom); right and bottom are not included.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A colour as the settings keep it: 0x00BBGGRR.
using ConsoleColor = std::uint32_t;
// The colour the overlay shows as transparent: RGB(1,1,1).
inline constexpr ConsoleColor kKeyColor = 0x010101;

struct ConsoleFont {
    std::string name = "OCR A Extended";
    int size = 8; // points
    bool bold = false;
    bool italic = false;
    friend bool operator==(const ConsoleFont&, const ConsoleFont&) = default;
};

class ConsoleCanvas {
public:
    virtual ~ConsoleCanvas() = default;

    // Loads the background picture from a bitmap file, replacing the one before. Raises VpError
    // with the system's message when the file cannot be read; the earlier picture then stays.
    virtual void LoadBackground(const std::string& path) = 0;
    virtual void FreeBackground() = 0;

    // Sizes the console picture (its content is kept where it still fits).
    virtual void SetSize(int width, int height) = 0;
    // Copies a rectangle of the background into the picture, stretching when the sizes differ.
    // Without a background nothing is copied.
    virtual void CopyFromBackground(const PixelRect& source, const PixelRect& dest) = 0;
    virtual void FillRect(const PixelRect& rect, ConsoleColor color) = 0;
    virtual void SetFont(const ConsoleFont& font) = 0;
    virtual void SetFontColor(ConsoleColor color) = 0;
    // Draws a text with its top-left at (x, y), without background, clipped to `clip`.
    virtual void TextRect(const PixelRect& clip, int x, int y, std::string_view text) = 0;
    // The height of a line of text in the current font, in pixels (ascent and descent).
    virtual int TextHeight() const = 0;
    // Keeps a copy of the picture as it is now (its background, before any text); false when the
    // copy cannot be made.
    virtual bool KeepBackdrop() = 0;
    // Copies the rectangle of the kept copy back into the picture.
    virtual void RestoreBackdrop(const PixelRect& rect) = 0;
    // Copies a width x height picture of 0x00RRGGBB pixels (rows from the top) into the picture
    // with its top-left corner at (x, y).
    virtual void DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels) = 0;

    // The picture's bitmap, free to be handed over (selected into no device context).
    virtual BitmapHandle Handle() = 0;
};

} // namespace vp
