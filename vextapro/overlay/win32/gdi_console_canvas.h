// The console picture drawn with GDI: a bitmap of the screen's colour depth,
// selected into a memory device context only while drawing, so that its handle can be handed to
// the comms library (which converts it with GetDIBits) at any time between drawings. The
// background is a bitmap loaded from its file.
#pragma once

#include "overlay/console_canvas.h"

#include <windows.h>

namespace vp::win32 {

// A console font as GDI describes it at the screen's resolution: what the picture draws with and
// what the font dialog starts from.
LOGFONTA ConsoleLogFont(const ConsoleFont& font);

class GdiConsoleCanvas final : public ConsoleCanvas {
public:
    GdiConsoleCanvas();
    ~GdiConsoleCanvas() override;
    GdiConsoleCanvas(const GdiConsoleCanvas&) = delete;
    GdiConsoleCanvas& operator=(const GdiConsoleCanvas&) = delete;

    void LoadBackground(const std::string& path) override;
    void FreeBackground() override;
    void SetSize(int width, int height) override;
    void CopyFromBackground(const PixelRect& source, const PixelRect& dest) override;
    void FillRect(const PixelRect& rect, ConsoleColor color) override;
    void SetFont(const ConsoleFont& font) override;
    void SetFontColor(ConsoleColor color) override;
    void TextRect(const PixelRect& clip, int x, int y, std::string_view text) override;
    int TextHeight() const override { return textHeight_; }
    bool KeepBackdrop() override;
    void RestoreBackdrop(const PixelRect& rect) override;
    void DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels) override;
    BitmapHandle Handle() override;

    // Draws the picture stretched into `dest` of `target` (the Console tab's preview); before the
    // first composition, the background as the normal console will show it.
    void Paint(HDC target, const RECT& dest);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    // The memory context with the picture selected; null when there is no picture.
    HDC Select();
    void Deselect();
    void MeasureFont();
    void FreeBackdrop();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HBITMAP background_ = nullptr;
    HDC backdropDc_ = nullptr;
    HBITMAP backdrop_ = nullptr; // a copy of the picture, as large, selected into backdropDc_
    HGDIOBJ oldBackdrop_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    ConsoleFont fontSpec_;
    ConsoleColor textColor_ = 0;
    int textHeight_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace vp::win32
