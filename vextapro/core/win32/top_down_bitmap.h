// The form of a 32-bit picture in memory whose rows go from the top (0x00RRGGBB pixels, as the
// console picture, the radar picture and the browser control's drawing use them).
#pragma once

#include <windows.h>

namespace vp::win32 {

inline BITMAPINFO TopDownRgb32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace vp::win32
