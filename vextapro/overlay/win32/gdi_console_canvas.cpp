/*
 * Keeps the console picture as a GDI bitmap. Select puts it into the memory context `dc_` on the
 * first drawing call, and Deselect takes it out again; Handle and Paint call Deselect so the
 * bitmap is free to be handed over. SetSize must run before any drawing: until a bitmap exists,
 * Select returns null and every drawing call does nothing. A second context holds a backdrop of
 * the same size, which KeepBackdrop fills and RestoreBackdrop copies back region by region. The
 * font stays selected in `dc_` and is measured again after each change.
 */
#include "gdi_console_canvas.h"

#include "core/error.h"
#include "core/win32/system_services.h"
#include "core/win32/top_down_bitmap.h"

#include <algorithm>

namespace vp::win32 {

namespace {

RECT ToRect(const PixelRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// A memory context holding `bitmap` for the lifetime of the object.
class SelectedBitmap {
public:
    // If the context cannot be made, `dc_` stays null and the destructor does nothing.
    explicit SelectedBitmap(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_)
            old_ = SelectObject(dc_, bitmap);
    }
    ~SelectedBitmap() {
        if (dc_) {
            // The original object goes back first, because a bitmap can be selected into only one
            // context at a time and the caller may still need it.
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC Dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// A picture at the screen's colour depth. A section of the screen's depth where the screen has
// 16 or more bits a pixel: selecting it into a memory context, as every drawing and every hand-over
// does, costs next to nothing (a compatible bitmap costs a conversion each time under some
// drivers); a compatible bitmap for palette screens.
HBITMAP MakePicture(int width, int height) {
    HDC screen = GetDC(nullptr);
    // Depth is bits per pixel times planes: a 32-bit screen gives 32 × 1 = 32, and a palette
    // screen 8 × 1 = 8 takes the compatible-bitmap way.
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    HBITMAP made = nullptr;
    if (depth >= 16) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A positive height makes the section bottom-up.
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        // 16 stays 16, 24 stays 24, and anything above 24 becomes 32.
        info.bmiHeader.biBitCount = static_cast<WORD>(depth > 24 ? 32 : depth);
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        made = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (!made)
        made = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    return made;
}

} // namespace

LOGFONTA ConsoleLogFont(const ConsoleFont& font) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTA log{}; // default precision, quality and pitch
    // A negative height asks for the character height in pixels. For example, 10 points at 96 dpi
    // gives -MulDiv(10, 96, 72) = -13.
    log.lfHeight = -MulDiv(font.size, dpi, 72);
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfItalic = font.italic ? TRUE : FALSE;
    log.lfCharSet = DEFAULT_CHARSET;
    // Names longer than LF_FACESIZE - 1 characters are cut, and the copy is always
    // zero-terminated.
    lstrcpynA(log.lfFaceName, font.name.c_str(), LF_FACESIZE);
    return log;
}

GdiConsoleCanvas::GdiConsoleCanvas()
    : dc_(CreateCompatibleDC(nullptr)), backdropDc_(CreateCompatibleDC(nullptr)) {
    // No font is selected yet, so this measures the context's default font; TextHeight has a value
    // before the first SetFont.
    MeasureFont();
}

GdiConsoleCanvas::~GdiConsoleCanvas() {
    // The order matters: the picture and the font leave `dc_` before they are deleted, and the
    // backdrop leaves its context before that context is deleted.
    Deselect();
    if (oldFont_)
        SelectObject(dc_, oldFont_); // a font is deleted only when no device context holds it
    if (font_)
        DeleteObject(font_);
    if (bitmap_)
        DeleteObject(bitmap_);
    FreeBackdrop();
    if (backdropDc_)
        DeleteDC(backdropDc_);
    FreeBackground();
    if (dc_)
        DeleteDC(dc_);
}

void GdiConsoleCanvas::LoadBackground(const std::string& path) {
    // The error code is cleared first so that a failure that sets none can be told apart. Zero
    // gives the "not valid" message, and any other code gives the system's text for it.
    SetLastError(0);
    auto* loaded = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!loaded) {
        const DWORD error = GetLastError();
        throw VpError(error != 0 ? "Cannot open file \"" + path + "\". " + SystemErrorText(error)
                                 : "Bitmap image is not valid: \"" + path + "\"");
    }
    // The old background is freed only after the new one loaded, so a failed load keeps the
    // previous background.
    FreeBackground();
    background_ = loaded;
}

void GdiConsoleCanvas::FreeBackground() {
    if (background_) {
        DeleteObject(background_);
        background_ = nullptr;
    }
}

HDC GdiConsoleCanvas::Select() {
    if (!dc_ || !bitmap_)
        return nullptr;
    // `oldBitmap_` also marks that the picture is selected. Repeated calls keep the first saved
    // object, so Deselect restores the context's original one.
    if (!oldBitmap_)
        oldBitmap_ = SelectObject(dc_, bitmap_);
    return dc_;
}

void GdiConsoleCanvas::Deselect() {
    if (oldBitmap_) {
        SelectObject(dc_, oldBitmap_);
        oldBitmap_ = nullptr;
    }
}

void GdiConsoleCanvas::SetSize(int width, int height) {
    // The same size with a picture already present keeps both the content and the backdrop.
    if (bitmap_ && width == width_ && height == height_)
        return;
    HBITMAP fresh = MakePicture(width, height);
    if (!fresh)
        throw VpError("Out of system resources: the console picture cannot be created");
    {
        // Keep what still fits; a new area starts black.
        SelectedBitmap target(fresh);
        // For example, going from 400×300 to 500×200 copies the 400×200 overlap to the top left,
        // and the rest stays black. Without an old picture, Select gives null and nothing is
        // copied.
        PatBlt(target.Dc(), 0, 0, width, height, BLACKNESS);
        if (HDC old = Select())
            BitBlt(target.Dc(), 0, 0, std::min(width, width_), std::min(height, height_), old, 0, 0, SRCCOPY);
    }
    // `target` has already released `fresh` at the end of its scope. The old bitmap must leave
    // `dc_` before it is deleted.
    Deselect();
    if (bitmap_)
        DeleteObject(bitmap_);
    // The next KeepBackdrop makes a backdrop of the new size.
    FreeBackdrop(); // of the old size
    bitmap_ = fresh;
    width_ = width;
    height_ = height;
}

void GdiConsoleCanvas::CopyFromBackground(const PixelRect& s, const PixelRect& d) {
    HDC dc = Select();
    if (!dc || !background_)
        return;
    SelectedBitmap source(background_);
    // Source and destination may differ in size. COLORONCOLOR drops rows and columns when
    // shrinking instead of blending them.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, source.Dc(), s.left, s.top,
               s.right - s.left, s.bottom - s.top, SRCCOPY);
}

bool GdiConsoleCanvas::KeepBackdrop() {
    HDC dc = Select();
    if (!dc)
        return false;
    if (!backdrop_) {
        backdrop_ = MakePicture(width_, height_);
        if (!backdrop_)
            return false;
        // The backdrop stays selected until FreeBackdrop.
        oldBackdrop_ = SelectObject(backdropDc_, backdrop_); // never handed over: it stays selected
    }
    // The whole picture is copied on each call. The result is false when there is no picture, the
    // backdrop cannot be made or the copy fails.
    return BitBlt(backdropDc_, 0, 0, width_, height_, dc, 0, 0, SRCCOPY) != FALSE;
}

void GdiConsoleCanvas::RestoreBackdrop(const PixelRect& r) {
    HDC dc = Select();
    // Without an earlier KeepBackdrop, nothing is restored. The same coordinates are used in the
    // source and the destination.
    if (dc && backdrop_)
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, backdropDc_, r.left, r.top, SRCCOPY);
}

void GdiConsoleCanvas::FreeBackdrop() {
    if (!backdrop_)
        return;
    SelectObject(backdropDc_, oldBackdrop_);
    DeleteObject(backdrop_);
    backdrop_ = nullptr;
}

void GdiConsoleCanvas::FillRect(const PixelRect& rect, ConsoleColor color) {
    HDC dc = Select();
    if (!dc)
        return;
    // A brush is made and deleted on each call.
    HBRUSH brush = CreateSolidBrush(color);
    const RECT r = ToRect(rect);
    ::FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void GdiConsoleCanvas::SetFont(const ConsoleFont& font) {
    // A change is recognised only through ConsoleFont's equality with the last spec that
    // succeeded.
    if (font_ && font == fontSpec_)
        return;
    const LOGFONTA log = ConsoleLogFont(font);
    HFONT made = CreateFontIndirectA(&log);
    // A failure also keeps the old spec and text height, so the next call with this font tries
    // again.
    if (!made)
        return; // the previous font stays
    // The previous font leaves `dc_` before it is deleted. After this, the selection at 375 saves
    // the context's original font again.
    if (oldFont_) {
        SelectObject(dc_, oldFont_);
        oldFont_ = nullptr;
    }
    if (font_)
        DeleteObject(font_);
    font_ = made;
    fontSpec_ = font;
    oldFont_ = SelectObject(dc_, font_);
    MeasureFont();
}

void GdiConsoleCanvas::MeasureFont() {
    TEXTMETRICA metrics{};
    // Unknown is as high as the picture: nobody relies on a line's band then.
    textHeight_ = dc_ && GetTextMetricsA(dc_, &metrics) ? static_cast<int>(metrics.tmHeight) : 1 << 16;
}

void GdiConsoleCanvas::SetFontColor(ConsoleColor color) {
    textColor_ = color;
}

void GdiConsoleCanvas::TextRect(const PixelRect& clip, int x, int y, std::string_view text) {
    HDC dc = Select();
    if (!dc)
        return;
    const RECT r = ToRect(clip);
    // Transparent mode lets the picture show between glyphs. TA_TOP makes (x, y) the top left of
    // the text, and ETO_CLIPPED cuts it to `clip`.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor_);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // The length is passed, so the text needs no terminating zero.
    ExtTextOutA(dc, x, y, ETO_CLIPPED, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void GdiConsoleCanvas::DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels) {
    HDC dc = Select();
    // Empty or negative sizes return before any header is built.
    if (!dc || width <= 0 || height <= 0)
        return;
    const BITMAPINFO info = TopDownRgb32(width, height);
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
}

BitmapHandle GdiConsoleCanvas::Handle() {
    // The picture leaves `dc_` before its handle goes out; the next drawing call selects it again.
    Deselect();
    return bitmap_;
}

void GdiConsoleCanvas::Paint(HDC target, const RECT& dest) {
    // HALFTONE needs the brush origin set after the mode is chosen.
    SetStretchBltMode(target, HALFTONE);
    SetBrushOrgEx(target, 0, 0, nullptr);
    HDC dc = Select();
    // No bitmap exists yet, because SetSize has not run.
    if (!dc) {
        // Nothing composed yet: the background where the normal console will show it.
        HBRUSH key = CreateSolidBrush(kKeyColor);
        ::FillRect(target, &dest, key);
        DeleteObject(key);
        if (background_) {
            // For a 320×160 preview, the background gets MulDiv(320, 256, 513) = 160 by
            // MulDiv(160, 256, 257) = 159 pixels at the top left.
            const int w = dest.right - dest.left, h = dest.bottom - dest.top;
            SelectedBitmap source(background_);
            BITMAP info{};
            // The bitmap's own size is read so that all of it is stretched into that area.
            GetObjectA(background_, sizeof info, &info);
            StretchBlt(target, dest.left, dest.top, MulDiv(w, 256, 513), MulDiv(h, 256, 257), source.Dc(), 0,
                       0, info.bmWidth, info.bmHeight, SRCCOPY);
        }
        return;
    }
    // The whole picture is stretched into `dest`. Deselect then leaves the bitmap free between
    // paints.
    StretchBlt(target, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, dc, 0, 0, width_,
               height_, SRCCOPY);
    Deselect();
}

} // namespace vp::win32
