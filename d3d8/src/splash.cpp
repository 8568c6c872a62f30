/*
 * Draws a bitmap resource from the proxy's own module onto the middle of the screen DC, holds it
 * there for kSplashMs, then puts back and frees every GDI object it made. A line of text can be
 * drawn over the bitmap. The two public functions log that they were reached and choose the
 * resource id and the text. Both need gl_hThisInstance to be set first, because the shared helper
 * returns at once without it.
 */
#include "splash.h"

#include "log.h"
#include "proxy_globals.h"

#include <common/shared_layout.h>

namespace zeph {

namespace {

// The blit copies this fixed 200 x 100 region of the bitmap and centres it on the primary screen;
// on 1024 x 768 it starts at (412, 334).
constexpr int kSplashWidth = 200;
constexpr int kSplashHeight = 100;
constexpr DWORD kSplashMs = 3000;

void ShowSplash(int bitmapId, const char* text) {
    if (!gl_hThisInstance)
        return;
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    HBITMAP bitmap = LoadBitmapA(gl_hThisInstance, MAKEINTRESOURCEA(bitmapId));
    HFONT font = nullptr;
    if (memory && bitmap) {
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        HGDIOBJ oldFont = nullptr;
        if (text) {
            // A negative height asks for a character height of 20 points in device pixels: at 96
            // dpi, MulDiv(20, 96, 72) rounds 26.67 to 27, giving -27.
            const int height = -MulDiv(20, GetDeviceCaps(screen, LOGPIXELSY), 72);
            font =
                CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, nullptr);
            if (font)
                oldFont = SelectObject(memory, font);
            SetTextColor(memory, RGB(255, 255, 255));
            SetBkMode(memory, TRANSPARENT);
            TextOutA(memory, 10, 68, text, lstrlenA(text));
        }
        BitBlt(screen, GetSystemMetrics(SM_CXSCREEN) / 2 - kSplashWidth / 2,
               GetSystemMetrics(SM_CYSCREEN) / 2 - kSplashHeight / 2, kSplashWidth, kSplashHeight, memory, 0,
               0, SRCCOPY);
        // Blocks the calling thread for the whole splash. The old objects are selected back before
        // the new ones are deleted, because GDI objects should not be deleted while a DC still
        // holds them.
        Sleep(kSplashMs);
        if (oldFont)
            SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
    }
    if (font)
        DeleteObject(font);
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    if (screen)
        ReleaseDC(nullptr, screen);
}

} // namespace

void ShowDllInitScreen() {
    ZephLog("ZEPH:DLL: ShowDllInitScreen reached\r\n");
    ShowSplash(109, kProxyVersion);
}

void ShowDllNotFoundScreen() {
    ZephLog("ZEPH:DLL: ShowDllNotFoundScreen reached\r\n");
    ShowSplash(128, nullptr);
}

} // namespace zeph
