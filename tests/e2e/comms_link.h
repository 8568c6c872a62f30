// The tests' stand-in for the main program's side of the overlay: zephcomms.dll loaded and
// bound by name, as the main program does, and the console pictures it hands over.
#pragma once

#include <windows.h>

#include <zephcomms/zephcomms_api.h>

#include <cstdint>
#include <string>

namespace e2e {

class CommsLink {
public:
    CommsLink() = default;
    ~CommsLink() { Unload(); }
    CommsLink(const CommsLink&) = delete;
    CommsLink& operator=(const CommsLink&) = delete;

    // Loads the library and binds the exports the tests use; false with a reason in *error.
    bool Load(const std::string& dllPath, std::string* error);
    // Unloads the library: it clears the control block and lets go of both blocks.
    void Unload();
    bool loaded() const { return module_ != nullptr; }

    bool ShowConsole(bool show);
    bool SetNewBitmap(HBITMAP bitmap);
    bool SetConsolePosition(int x, int y);
    bool SetColorValue(int alpha, int red, int green, int blue);
    bool SetPopupSpeed(int frames);
    bool SetConsoleMode(bool wide);
    bool SetFailsafeMode(bool on);
    bool SetScanMode(int mode);
    bool SetHeadlightMode(bool on);
    bool SetShowTimeString(bool on);
    bool SetVextaVersion(const char* text);
    // Asks the proxy to read the pilot's F5 channel again.
    bool ChannelF5Active();
    bool OnStation();
    std::string ZephVersion();

private:
    template <typename F>
    bool Bind(F& f, const char* name, std::string* error);

    HMODULE module_ = nullptr;
    decltype(&::ZEPHCShowConsole) showConsole_ = nullptr;
    decltype(&::ZEPHCSetNewBitmap) setNewBitmap_ = nullptr;
    decltype(&::ZEPHCSetConsolePosition) setConsolePosition_ = nullptr;
    decltype(&::ZEPHCSetColorValue) setColorValue_ = nullptr;
    decltype(&::ZEPHCSetPopupSpeed) setPopupSpeed_ = nullptr;
    decltype(&::ZEPHCSetConsoleMode) setConsoleMode_ = nullptr;
    decltype(&::ZEPHCSetAntiAliasingFailsafeMode) setFailsafe_ = nullptr;
    decltype(&::ZEPHCSetScanMode) setScanMode_ = nullptr;
    decltype(&::ZEPHCSetHeadlightMode) setHeadlightMode_ = nullptr;
    decltype(&::ZEPHCSetShowTimeString) setShowTimeString_ = nullptr;
    decltype(&::ZEPHCSetVextaVersion) setVextaVersion_ = nullptr;
    decltype(&::ZEPHCChannelF5Active) channelF5Active_ = nullptr;
    decltype(&::ZEPHCGetOnStationMode) getOnStation_ = nullptr;
    decltype(&::ZEPHCGetZEPHVersion) getZephVersion_ = nullptr;
};

// Colours of the test picture (0x00RRGGBB).
inline constexpr std::uint32_t kPictureLeft = 0xC82828;   // the left 256 columns
inline constexpr std::uint32_t kPictureRight = 0x28C828;  // columns 256 to 511
inline constexpr std::uint32_t kPictureMarker = 0x2828C8; // (8, 8) to (16, 16): the top-left corner
inline constexpr std::uint32_t kPictureEdge = 0xFFFF00;   // column 512 and row 256: never shown
inline constexpr std::uint32_t kKeyColour = 0x010101;
// Key-coloured squares of the test picture, in picture pixels.
struct Box {
    int left, top, right, bottom;
};
inline constexpr Box kKeyLeft = {32, 32, 96, 96};
inline constexpr Box kKeyRight = {300, 150, 360, 200};

// The 513 x 257 console picture at the screen's colour depth, as the main program composes it;
// `left` replaces the colour of the left half (to tell two pictures apart). The caller deletes it.
HBITMAP MakeConsolePicture(std::uint32_t left = kPictureLeft);

} // namespace e2e
