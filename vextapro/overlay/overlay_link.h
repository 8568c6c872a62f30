// The comms library zephcomms.dll as the tray program binds it: the nineteen exports it looks up
// by name, in their order, with the error text for a missing one, and the port through which the
// bound exports are called. The Win32 adapter loads the library and calls through the pointers it
// found; tests use a recording fake.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vp {

// The bound exports, in the order they are looked up and checked.
enum class ZephExport {
    SetShowTimeString,
    GetShowTimeString,
    GetStatus,
    SetNewBitmap,
    SetConsolePosition,
    SetColorValue,
    ShowConsole,
    SetVextaVersion,
    GetZEPHCommsVersion,
    GetZEPHVersion,
    SetPopupSpeed,
    SetScanMode,
    SetAntiAliasingFailsafeMode,
    SetHeadlightMode,
    GetOnStationMode,
    SetConsoleMode,
    GetConsoleMode,
    ChannelF5Active,
    SetDebugMode,
};
inline constexpr std::size_t kZephExportCount = 19;

struct ZephExportName {
    std::string_view name;
    std::string_view kind; // what the error text calls it: "procedure" or "function"
};
inline constexpr std::array<ZephExportName, kZephExportCount> kZephExports = {{
    {"ZEPHCSetShowTimeString", "procedure"},
    {"ZEPHCGetShowTimeString", "procedure"},
    {"ZEPHCGetStatus", "function"},
    {"ZEPHCSetNewBitmap", "function"},
    {"ZEPHCSetConsolePosition", "function"},
    {"ZEPHCSetColorValue", "function"},
    {"ZEPHCShowConsole", "function"},
    {"ZEPHCSetVextaVersion", "procedure"},
    {"ZEPHCGetZEPHCommsVersion", "function"},
    {"ZEPHCGetZEPHVersion", "function"},
    {"ZEPHCSetPopupSpeed", "procedure"},
    {"ZEPHCSetScanMode", "procedure"},
    {"ZEPHCSetAntiAliasingFailsafeMode", "procedure"},
    {"ZEPHCSetHeadlightMode", "procedure"},
    {"ZEPHCGetOnStationMode", "procedure"},
    {"ZEPHCSetConsoleMode", "procedure"},
    {"ZEPHCGetConsoleMode", "procedure"},
    {"ZEPHCChannelF5Active", "procedure"},
    {"ZEPHCSetDebugMode", "procedure"},
}};

inline const ZephExportName& ExportName(ZephExport e) {
    return kZephExports[static_cast<std::size_t>(e)];
}

// "Cannot find the required DLL procedure ZEPHCSetShowTimeString"
inline std::string MissingExportText(ZephExport e) {
    const auto& x = ExportName(e);
    return "Cannot find the required DLL " + std::string(x.kind) + " " + std::string(x.name);
}

inline constexpr std::string_view kCommsLibraryFile = "zephcomms.dll";

// A bitmap the comms library copies the console picture from (HBITMAP on Windows).
using BitmapHandle = void*;

class OverlayLink {
public:
    virtual ~OverlayLink() = default;

    // Loads the library from `path`; false when it cannot be loaded.
    virtual bool Open(const std::string& path) = 0;
    // Looks up one export of the loaded library and keeps it; false when it is missing.
    virtual bool Bind(ZephExport e) = 0;
    // Unloads the library (the caller binds nothing further and calls nothing after).
    virtual void Close() = 0;

    // The calls. The caller makes them only for exports that Bind found; booleans go as 0 or 1.
    virtual void SetShowTimeString(bool show) = 0;
    virtual void SetNewBitmap(BitmapHandle bitmap) = 0;
    virtual void SetConsolePosition(int x, int y) = 0;
    virtual void SetColorValue(int alpha, int red, int green, int blue) = 0;
    virtual void ShowConsole(bool show) = 0;
    virtual void SetVextaVersion(const std::string& text) = 0;
    virtual void SetPopupSpeed(int speed) = 0;
    virtual void SetScanMode(int mode) = 0;
    virtual void SetAntiAliasingFailsafeMode(bool on) = 0;
    virtual void SetHeadlightMode(bool on) = 0;
    virtual void GetOnStationMode(bool& on) = 0;
    virtual void SetConsoleMode(int mode) = 0;
    virtual void ChannelF5Active() = 0;
    virtual void SetDebugMode(bool on) = 0;
};

} // namespace vp
