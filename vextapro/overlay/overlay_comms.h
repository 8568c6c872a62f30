// The binding of the comms library: LoadOverlayComms at start, UnloadOverlayComms at the end,
// and one call per bound export, named after it. A call is skipped while the library is not
// loaded or its export was not found (a getter then leaves its out value as it was). The
// library's results are not examined.
#pragma once

#include "overlay_link.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace vp {

class OverlayComms {
public:
    // `debug` writes one debug line (only while "DebugOutput" is ticked: the caller decides).
    OverlayComms(OverlayLink& link, std::function<void(std::string_view)> debug);

    // Loads programDir + "zephcomms.dll" (programDir ends with its separator) and binds the
    // nineteen exports. Raises VpError "Can not load DLL", or the text of the first missing
    // export; the exports found before and after it stay bound.
    void LoadOverlayComms(const std::string& programDir);
    // Unloads the library when it is loaded (the console is hidden first by the caller).
    void UnloadOverlayComms();

    bool Loaded() const { return loaded_; }
    bool Bound(ZephExport e) const { return bound_[static_cast<std::size_t>(e)]; }

    void ZEPHCSetShowTimeString(bool show);
    void ZEPHCSetNewBitmap(BitmapHandle bitmap);
    void ZEPHCSetConsolePosition(int x, int y);
    void ZEPHCSetColorValue(int alpha, int red, int green, int blue);
    void ZEPHCShowConsole(bool show);
    void ZEPHCSetVextaVersion(const std::string& text);
    void ZEPHCSetPopupSpeed(int speed);
    void ZEPHCSetScanMode(int mode);
    void ZEPHCSetAntiAliasingFailsafeMode(bool on);
    void ZEPHCSetHeadlightMode(bool on);
    void ZEPHCGetOnStationMode(bool& on);
    void ZEPHCSetConsoleMode(int mode);
    void ZEPHCChannelF5Active();
    void ZEPHCSetDebugMode(bool on);

private:
    OverlayLink& link_;
    std::function<void(std::string_view)> debug_;
    bool loaded_ = false;
    std::array<bool, kZephExportCount> bound_{};
};

} // namespace vp
