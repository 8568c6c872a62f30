// The binding of the comms library: LoadOverlayComms at start, UnloadOverlayComms at the end,
// and one call per bound export, named after it. A call is skipped while the library is not
// loaded or its export was not found (a getter then leaves its out value as it was). The
// library's results are not examined.
//
// Every call writes its debug line first (only while debug output is on), in the form the
// program uses for that export ("VextaPro: ZEPHCShowConsole called with value: false"); a caller
// that writes another line for the call, or none, says so with its Trace.
#pragma once

#include "overlay_link.h"

#include "core/debug_output.h"

#include <array>
#include <string>
#include <string_view>

namespace vp {

// The debug line of one call: the export's usual one unless `quiet` or `own` is given.
struct Trace {
    bool quiet = false;
    std::string_view own;
};
inline constexpr Trace kNoTrace{true, {}};

class OverlayComms {
public:
    OverlayComms(OverlayLink& link, DebugTrace debug);

    // Loads programDir + "zephcomms.dll" (programDir ends with its separator) and binds the
    // nineteen exports. Raises VpError "Can not load DLL", or the text of the first missing
    // export; the exports found before and after it stay bound.
    void LoadOverlayComms(const std::string& programDir);
    // Unloads the library when it is loaded (the console is hidden first by the caller).
    void UnloadOverlayComms();

    bool Loaded() const { return loaded_; }
    bool Bound(ZephExport e) const { return bound_[static_cast<std::size_t>(e)]; }

    void ZEPHCSetShowTimeString(bool show, Trace trace = {});
    void ZEPHCSetNewBitmap(BitmapHandle bitmap, Trace trace = {});
    void ZEPHCSetConsolePosition(int x, int y, Trace trace = {});
    void ZEPHCSetColorValue(int alpha, int red, int green, int blue, Trace trace = {});
    void ZEPHCShowConsole(bool show, Trace trace = {});
    void ZEPHCSetVextaVersion(const std::string& text, Trace trace = {});
    void ZEPHCSetPopupSpeed(int speed, Trace trace = {});
    void ZEPHCSetScanMode(int mode, Trace trace = {});
    void ZEPHCSetAntiAliasingFailsafeMode(bool on, Trace trace = {});
    void ZEPHCSetHeadlightMode(bool on, Trace trace = {});
    // Its line follows the call: "... return value = true".
    void ZEPHCGetOnStationMode(bool& on, Trace trace = {});
    void ZEPHCSetConsoleMode(int mode, Trace trace = {});
    void ZEPHCChannelF5Active(Trace trace = {});
    void ZEPHCSetDebugMode(bool on, Trace trace = {});

private:
    // Writes the call's line: the caller's own, none, or `usual`.
    void Write(const Trace& trace, std::string_view usual) const;

    OverlayLink& link_;
    DebugTrace debug_;
    bool loaded_ = false;
    std::array<bool, kZephExportCount> bound_{};
};

} // namespace vp
