// Draws a console page the way the tray program composes it (normal console, the settings'
// default font and colours) and saves the picture as a 24-bit BMP file: the reference the
// end-to-end scripts compare the picture block with.
//   console_picture <out.bmp> <background.bmp> <title> [line ...]
// Exit codes: 0 written, 1 the picture could not be drawn or written, 2 bad use.
#include "overlay/console_compose.h"
#include "overlay/console_page.h"
#include "overlay/win32/gdi_console_canvas.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <vector>

namespace {

bool SaveBmp(HBITMAP bitmap, int width, int height, const char* path) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // rows from the bottom, as a BMP file keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<unsigned char> pixels(stride * static_cast<DWORD>(height));
    HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height)
        return false;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    info.bmiHeader.biSizeImage = static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                    std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: console_picture <out.bmp> <background.bmp> <title> [line ...]\n");
        return 2;
    }
    try {
        vp::win32::GdiConsoleCanvas canvas;
        canvas.LoadBackground(argv[2]);
        vp::ConsolePage page;
        page.SizeForLines(argc - 4);
        for (int i = 4; i < argc; ++i)
            page.AddConsoleLine(argv[i], vp::kLineNormal);
        page.Title = argv[3]; // (<windows.h> renames SetConsoleTitle)
        const vp::ConsoleLook look;
        vp::DrawConsoleBackground(canvas, look.wide, look.font);
        vp::DrawConsolePage(canvas, page, look);
        if (!SaveBmp(static_cast<HBITMAP>(canvas.Handle()), canvas.Width(), canvas.Height(), argv[1])) {
            std::fprintf(stderr, "console_picture: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "console_picture: %s\n", e.what());
        return 1;
    }
    return 0;
}
