#include "comms_link.h"

namespace e2e {

template <typename F>
bool CommsLink::Bind(F& f, const char* name, std::string* error) {
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    if (!f)
        *error = std::string("zephcomms.dll has no export ") + name;
    return f != nullptr;
}

bool CommsLink::Load(const std::string& dllPath, std::string* error) {
    module_ = LoadLibraryA(dllPath.c_str());
    if (!module_) {
        *error = "cannot load " + dllPath;
        return false;
    }
    if (!Bind(showConsole_, "ZEPHCShowConsole", error) || !Bind(setNewBitmap_, "ZEPHCSetNewBitmap", error) ||
        !Bind(setConsolePosition_, "ZEPHCSetConsolePosition", error) ||
        !Bind(setColorValue_, "ZEPHCSetColorValue", error) ||
        !Bind(setPopupSpeed_, "ZEPHCSetPopupSpeed", error) ||
        !Bind(setConsoleMode_, "ZEPHCSetConsoleMode", error) ||
        !Bind(setFailsafe_, "ZEPHCSetAntiAliasingFailsafeMode", error) ||
        !Bind(getOnStation_, "ZEPHCGetOnStationMode", error) ||
        !Bind(getZephVersion_, "ZEPHCGetZEPHVersion", error)) {
        Unload();
        return false;
    }
    return true;
}

void CommsLink::Unload() {
    if (module_)
        FreeLibrary(module_);
    module_ = nullptr;
}

bool CommsLink::ShowConsole(bool show) {
    return showConsole_(show ? 1 : 0) != 0;
}
bool CommsLink::SetNewBitmap(HBITMAP bitmap) {
    return setNewBitmap_(bitmap) != 0;
}
bool CommsLink::SetConsolePosition(int x, int y) {
    return setConsolePosition_(x, y) != 0;
}
bool CommsLink::SetColorValue(int alpha, int red, int green, int blue) {
    return setColorValue_(alpha, red, green, blue) != 0;
}
bool CommsLink::SetPopupSpeed(int frames) {
    return setPopupSpeed_(frames) != 0;
}
bool CommsLink::SetConsoleMode(bool wide) {
    return setConsoleMode_(wide ? 1 : 0) != 0;
}
bool CommsLink::SetFailsafeMode(bool on) {
    return setFailsafe_(on ? 1 : 0) != 0;
}

bool CommsLink::OnStation() {
    std::uint8_t value = 0;
    getOnStation_(&value);
    return value != 0;
}

std::string CommsLink::ZephVersion() {
    const char* text = getZephVersion_();
    return text ? text : "";
}

HBITMAP MakeConsolePicture(std::uint32_t left) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 513, 257);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto fill = [dc](Box b, std::uint32_t rgb) {
        HBRUSH brush = CreateSolidBrush(RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        RECT r = {b.left, b.top, b.right, b.bottom};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    };
    fill({0, 0, 513, 257}, kPictureEdge);
    fill({0, 0, 256, 256}, left);
    fill({256, 0, 512, 256}, kPictureRight);
    fill({8, 8, 16, 16}, kPictureMarker);
    fill(kKeyLeft, kKeyColour);
    fill(kKeyRight, kKeyColour);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HBITMAP MakeDemoPicture() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 513, 257);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto fill = [dc](RECT r, COLORREF c) {
        HBRUSH brush = CreateSolidBrush(c);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    };
    fill({0, 0, 513, 257}, RGB(1, 1, 1)); // transparent around the rounded panel
    fill({6, 0, 506, 256}, RGB(16, 28, 60));
    fill({0, 6, 512, 250}, RGB(16, 28, 60));
    fill({0, 0, 512, 26}, RGB(40, 70, 140));
    fill({10, 84, 502, 104}, RGB(70, 110, 200));
    SetBkMode(dc, TRANSPARENT);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 240, 200));
    TextOutA(dc, 12, 5, "Roid positions - Sector 7", 25);
    const char* lines[] = {"Helix belt      412.0 -87.5 1203", "Cinder ring     -33.8 240.1  877",
                           "Old quarry     1020.4  11.9 -402", "Pale drift      -511.0 -64.2  90",
                           "Vantage rocks    73.3 905.7 1456", "Slag field     -260.6 -301.0 640",
                           "Blue cliffs     388.8 118.4 -777"};
    int y = 40;
    for (const char* line : lines) {
        SetTextColor(dc, y == 88 ? RGB(255, 255, 255) : RGB(170, 200, 255));
        TextOutA(dc, 16, y, line, lstrlenA(line));
        y += 24;
    }
    SetTextColor(dc, RGB(140, 160, 200));
    TextOutA(dc, 12, 230, "Ins: hide   Up/Down: select   Right: send", 41);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

} // namespace e2e
