// Draws a console page the way the tray program composes it (normal console, the settings'
// default font and colours), or a web page the way its own renderer draws it, and saves the
// picture as a 24-bit BMP file: the reference the end-to-end scripts compare the picture block
// with.
//   console_picture [--selected N] <out.bmp> <background.bmp> <title> [line ...]
//   console_picture --web [--narrow] [--scroll Y] [--status N] <out.bmp> <address> [<page.html>]
// --selected highlights line N (0-based), as a menu page highlights the pilot's position.
// --web draws the page file as it came from <address> (--status: the address answered with that
// HTTP status instead), scrolled Y pixels down, laid out for the wide console (--narrow: the
// normal one).
// Exit codes: 0 written, 1 the picture could not be drawn or written, 2 bad use.
#include "form/web_picture.h"
#include "overlay/console_compose.h"
#include "overlay/console_page.h"
#include "overlay/win32/gdi_console_canvas.h"
#include "web/web_browser.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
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

int WebPicture(int argc, char** argv) {
    int width = vp::kPageWidth, scroll = 0, status = 0;
    for (; argc > 1 && argv[0][0] == '-' && argv[0][1] == '-'; --argc, ++argv) {
        const std::string option = argv[0];
        if (option == "--narrow")
            width = vp::kPageHeight;
        else if (option == "--scroll" || option == "--status") {
            (option == "--scroll" ? scroll : status) = std::atoi(argv[1]);
            --argc;
            ++argv;
        } else
            break;
    }
    if (argc < 2 || (status == 0 && argc < 3)) {
        std::fprintf(stderr, "usage: console_picture --web [--narrow] [--scroll Y] [--status N] <out.bmp> "
                             "<address> [<page.html>]\n");
        return 2;
    }
    vp::HttpResult reply;
    reply.status = status ? status : 200;
    reply.ok = status == 0;
    reply.error = status ? "HTTP " + std::to_string(status) : std::string();
    reply.contentType = "text/html";
    if (status == 0) {
        std::ifstream file(argv[2], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "console_picture: cannot read %s\n", argv[2]);
            return 1;
        }
        reply.body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const vp::PageText page = vp::LayOutReply(argv[1], reply, vp::PageColumns(width));
    vp::win32::GdiConsoleCanvas canvas;
    vp::PaintWebPicture(canvas, [&](vp::PagePainter& painter) {
        vp::PaintPage(page, 0, scroll, width, vp::kPageHeight, painter);
    });
    if (!SaveBmp(static_cast<HBITMAP>(canvas.Handle()), canvas.Width(), canvas.Height(), argv[0])) {
        std::fprintf(stderr, "console_picture: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--web") == 0)
        return WebPicture(argc - 2, argv + 2);
    int selected = -1;
    if (argc > 2 && std::strcmp(argv[1], "--selected") == 0) {
        selected = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: console_picture [--selected N] <out.bmp> <background.bmp> <title> [line ...]\n");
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
        page.SelectedLine = selected;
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
