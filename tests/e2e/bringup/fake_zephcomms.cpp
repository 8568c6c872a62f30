// TEMPORARY bring-up stand-in for zephcomms.dll until the real library lands: the few exports
// the proxy tests use, writing the shared layout directly.
#include <windows.h>

#include <common/shared_layout.h>

#include <vector>

namespace {
// Handles and views of the two named mappings, kept so DllMain can unmap and close them at detach.
HANDLE g_control = nullptr, g_picture = nullptr;
zeph::ControlBlock* g_block = nullptr;
unsigned char* g_pictureView = nullptr;
std::size_t g_pictureSize = 0;
} // namespace

extern "C" {
// Each setter stores the low byte of its argument, or 0/1 for the on/off settings, in the shared
// control block, and always returns 1.
__declspec(dllexport) unsigned char WINAPI ZEPHCShowConsole(DWORD v) { g_block->ConsoleVisible = (v & 0xFF) ? 1 : 0; return 1; }
__declspec(dllexport) unsigned char WINAPI ZEPHCSetConsolePosition(DWORD x, DWORD y) { g_block->ConsolePositionX = BYTE(x); g_block->ConsolePositionY = BYTE(y); return 1; }
__declspec(dllexport) unsigned char WINAPI ZEPHCSetColorValue(DWORD a, DWORD r, DWORD g, DWORD b) { g_block->ColorAlpha = BYTE(a); g_block->ColorRed = BYTE(r); g_block->ColorGreen = BYTE(g); g_block->ColorBlue = BYTE(b); return 1; }
__declspec(dllexport) unsigned char WINAPI ZEPHCSetPopupSpeed(DWORD v) { g_block->PopupSpeed = BYTE(v); return 1; }
__declspec(dllexport) unsigned char WINAPI ZEPHCSetConsoleMode(DWORD v) { g_block->ConsoleMode = v ? 1 : 0; return 1; }
__declspec(dllexport) unsigned char WINAPI ZEPHCSetAntiAliasingFailsafeMode(DWORD v) { g_block->AntiAliasingFailsafeMode = (v & 0xFF) ? 1 : 0; return 1; }
__declspec(dllexport) unsigned char WINAPI ZEPHCGetOnStationMode(unsigned char* out) { *out = g_block->OnStationMode ? 1 : 0; return 1; }
// Copies at most 7 characters plus a terminator into a static buffer, or "n/a" when the version is
// empty; every call reuses the same buffer.
__declspec(dllexport) const char* WINAPI ZEPHCGetZEPHVersion() { static char text[8]; lstrcpynA(text, g_block->ZEPHVersion[0] ? g_block->ZEPHVersion : "n/a", 8); return text; }
// Reads the bitmap as a 32-bit DIB and writes it as a BMP (14-byte file header, 40-byte info
// header, then pixels) into the named picture mapping, then raises NewBitmap.
__declspec(dllexport) unsigned char WINAPI ZEPHCSetNewBitmap(HBITMAP bitmap) {
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return 0;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40; bi.bmiHeader.biWidth = bm.bmWidth; bi.bmiHeader.biHeight = bm.bmHeight;
    bi.bmiHeader.biPlanes = 1; bi.bmiHeader.biBitCount = 32;
    // For example, a 100 x 50 bitmap gives 20000 pixel bytes and a mapping of 20054 bytes.
    const std::size_t image = std::size_t(bm.bmWidth) * bm.bmHeight * 4;
    std::vector<unsigned char> pixels(image);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    const std::size_t size = 14 + 40 + image;
    // The mapping is created on the first call and sized to that picture. A later, larger picture
    // is not copied and NewBitmap is left untouched, though the call still returns 1.
    if (!g_picture) {
        g_picture = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(size), zeph::kPictureBlockName);
        g_pictureView = static_cast<unsigned char*>(MapViewOfFile(g_picture, FILE_MAP_ALL_ACCESS, 0, 0, size));
        g_pictureSize = size;
    }
    if (size > g_pictureSize) return 1;
    // Type, total size, two reserved zeros, and pixels at offset 54 = 14 + 40.
    zeph::PictureFileHeader fh{zeph::kBmpType, DWORD(size), 0, 0, 54};
    bi.bmiHeader.biSizeImage = DWORD(image);
    memcpy(g_pictureView, &fh, 14); memcpy(g_pictureView + 14, &bi.bmiHeader, 40); memcpy(g_pictureView + 54, pixels.data(), image);
    // The flag is set only after all the bytes are copied, so a reader that sees it finds a
    // complete picture.
    g_block->NewBitmap = 1;
    return 1;
}
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Creates the 128-byte control mapping, zeroes it and marks VextaActive.
        g_control = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 128, zeph::kControlBlockName);
        g_block = static_cast<zeph::ControlBlock*>(MapViewOfFile(g_control, FILE_MAP_ALL_ACCESS, 0, 0, 128));
        memset(g_block, 0, 128);
        g_block->VextaActive = 1;
    } else if (reason == DLL_PROCESS_DETACH) {
        // Zeroed before unmapping so that any other view of the mapping sees the block cleared.
        memset(g_block, 0, 128);
        UnmapViewOfFile(g_block); CloseHandle(g_control);
        if (g_pictureView) UnmapViewOfFile(g_pictureView);
        if (g_picture) CloseHandle(g_picture);
    }
    return TRUE;
}
