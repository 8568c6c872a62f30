#include "overlay_comms.h"

#include "core/error.h"

#include <utility>

namespace vp {

OverlayComms::OverlayComms(OverlayLink& link, std::function<void(std::string_view)> debug)
    : link_(link), debug_(std::move(debug)) {}

void OverlayComms::LoadOverlayComms(const std::string& programDir) {
    debug_("VextaPro: Loading ZEPHCommmsDLL");
    if (!loaded_) {
        if (!link_.Open(programDir + std::string(kCommsLibraryFile)))
            throw VpError("Can not load DLL");
        loaded_ = true;
    }
    for (std::size_t i = 0; i < kZephExportCount; ++i)
        bound_[i] = link_.Bind(static_cast<ZephExport>(i));
    for (std::size_t i = 0; i < kZephExportCount; ++i)
        if (!bound_[i])
            throw VpError(MissingExportText(static_cast<ZephExport>(i)));
}

void OverlayComms::UnloadOverlayComms() {
    debug_("VextaPro: Freeing ZEPHComms Library");
    if (!loaded_)
        return;
    bound_.fill(false);
    loaded_ = false;
    link_.Close();
    debug_("VextaPro: ZEPHComms Library is Free");
}

#define VP_IF_BOUND(e) if (Bound(ZephExport::e))

void OverlayComms::ZEPHCSetShowTimeString(bool show) {
    VP_IF_BOUND(SetShowTimeString) link_.SetShowTimeString(show);
}
void OverlayComms::ZEPHCSetNewBitmap(BitmapHandle bitmap) {
    VP_IF_BOUND(SetNewBitmap) link_.SetNewBitmap(bitmap);
}
void OverlayComms::ZEPHCSetConsolePosition(int x, int y) {
    VP_IF_BOUND(SetConsolePosition) link_.SetConsolePosition(x, y);
}
void OverlayComms::ZEPHCSetColorValue(int alpha, int red, int green, int blue) {
    VP_IF_BOUND(SetColorValue) link_.SetColorValue(alpha, red, green, blue);
}
void OverlayComms::ZEPHCShowConsole(bool show) {
    VP_IF_BOUND(ShowConsole) link_.ShowConsole(show);
}
void OverlayComms::ZEPHCSetVextaVersion(const std::string& text) {
    VP_IF_BOUND(SetVextaVersion) link_.SetVextaVersion(text);
}
void OverlayComms::ZEPHCSetPopupSpeed(int speed) {
    VP_IF_BOUND(SetPopupSpeed) link_.SetPopupSpeed(speed);
}
void OverlayComms::ZEPHCSetScanMode(int mode) {
    VP_IF_BOUND(SetScanMode) link_.SetScanMode(mode);
}
void OverlayComms::ZEPHCSetAntiAliasingFailsafeMode(bool on) {
    VP_IF_BOUND(SetAntiAliasingFailsafeMode) link_.SetAntiAliasingFailsafeMode(on);
}
void OverlayComms::ZEPHCSetHeadlightMode(bool on) {
    VP_IF_BOUND(SetHeadlightMode) link_.SetHeadlightMode(on);
}
void OverlayComms::ZEPHCGetOnStationMode(bool& on) {
    VP_IF_BOUND(GetOnStationMode) link_.GetOnStationMode(on);
}
void OverlayComms::ZEPHCSetConsoleMode(int mode) {
    VP_IF_BOUND(SetConsoleMode) link_.SetConsoleMode(mode);
}
void OverlayComms::ZEPHCChannelF5Active() {
    VP_IF_BOUND(ChannelF5Active) link_.ChannelF5Active();
}
void OverlayComms::ZEPHCSetDebugMode(bool on) {
    VP_IF_BOUND(SetDebugMode) link_.SetDebugMode(on);
}

#undef VP_IF_BOUND

} // namespace vp
