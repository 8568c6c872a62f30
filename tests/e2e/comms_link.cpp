/*
 * Loads the comms library from a path and resolves each export the tests use into a function
 * pointer typed from the API header. Each wrapper method then calls its pointer and turns the
 * integer result into a bool. Load must have succeeded before any wrapper is called, because the
 * wrappers call their pointers without checking them. Unload frees the module, and the destructor
 * calls it. MakeConsolePicture paints the test picture with solid rectangles into a bitmap
 * compatible with the screen.
 */
#include "comms_link.h"

namespace e2e {

template <typename F>
bool CommsLink::Bind(F& f, const char* name, std::string* error) {
    // The address goes through void* to become the member's declared pointer type. Nothing checks
    // that the export really has that signature.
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
    // The chain stops at the first missing export, so *error names only that one.
    if (!Bind(showConsole_, "ZEPHCShowConsole", error) || !Bind(setNewBitmap_, "ZEPHCSetNewBitmap", error) ||
        !Bind(setConsolePosition_, "ZEPHCSetConsolePosition", error) ||
        !Bind(setColorValue_, "ZEPHCSetColorValue", error) ||
        !Bind(setPopupSpeed_, "ZEPHCSetPopupSpeed", error) ||
        !Bind(setConsoleMode_, "ZEPHCSetConsoleMode", error) ||
        !Bind(setFailsafe_, "ZEPHCSetAntiAliasingFailsafeMode", error) ||
        !Bind(setScanMode_, "ZEPHCSetScanMode", error) ||
        !Bind(setHeadlightMode_, "ZEPHCSetHeadlightMode", error) ||
        !Bind(setShowTimeString_, "ZEPHCSetShowTimeString", error) ||
        !Bind(setVextaVersion_, "ZEPHCSetVextaVersion", error) ||
        !Bind(channelF5Active_, "ZEPHCChannelF5Active", error) ||
        !Bind(getOnStation_, "ZEPHCGetOnStationMode", error) ||
        !Bind(getZephVersion_, "ZEPHCGetZEPHVersion", error)) {
        // Freeing the module on a partial bind leaves loaded() false.
        Unload();
        return false;
    }
    return true;
}

void CommsLink::Unload() {
    if (module_)
        FreeLibrary(module_);
    // Resetting to null means a second call, such as an explicit Unload followed by the
    // destructor's, frees the library only once.
    module_ = nullptr;
}

bool CommsLink::ShowConsole(bool show) {
    // Bools go to the export as 1 or 0, and any non-zero return counts as success.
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

bool CommsLink::SetScanMode(int mode) {
    return setScanMode_(mode) != 0;
}
bool CommsLink::SetHeadlightMode(bool on) {
    return setHeadlightMode_(on ? 1 : 0) != 0;
}
bool CommsLink::SetShowTimeString(bool on) {
    return setShowTimeString_(on ? 1 : 0) != 0;
}
bool CommsLink::SetVextaVersion(const char* text) {
    return setVextaVersion_(text) != 0;
}
bool CommsLink::ChannelF5Active() {
    return channelF5Active_() != 0;
}

bool CommsLink::OnStation() {
    // The value starts at 0, so if the export leaves it unwritten the answer is false. The
    // export's own return value is ignored.
    std::uint8_t value = 0;
    getOnStation_(&value);
    return value != 0;
}

std::string CommsLink::ZephVersion() {
    const char* text = getZephVersion_();
    // A null pointer from the export becomes an empty string.
    return text ? text : "";
}

HBITMAP MakeConsolePicture(std::uint32_t left) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 513, 257);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto fill = [dc](Box b, std::uint32_t rgb) {
        // The constant is 0x00RRGGBB, while a COLORREF keeps blue in the low byte, so the channels
        // are split and repacked. For example, 0x112233 becomes red 0x11, green 0x22, blue 0x33.
        HBRUSH brush = CreateSolidBrush(RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        RECT r = {b.left, b.top, b.right, b.bottom};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    };
    // FillRect leaves out the right and bottom edges, and later fills cover earlier ones. The two
    // halves cover columns 0 to 511 and rows 0 to 255, so only column 512 and row 256 keep this
    // colour.
    fill({0, 0, 513, 257}, kPictureEdge);
    fill({0, 0, 256, 256}, left);
    fill({256, 0, 512, 256}, kPictureRight);
    fill({8, 8, 16, 16}, kPictureMarker);
    fill(kKeyLeft, kKeyColour);
    fill(kKeyRight, kKeyColour);
    // The previous bitmap is selected back before DeleteDC, so the returned bitmap is no longer
    // held by any DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

} // namespace e2e
