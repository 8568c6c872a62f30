/*
 * Wraps an OverlayLink as one method per export. LoadOverlayComms opens the library once, binds
 * every export and then checks them in order, throwing on the first one missing. Each call writes
 * its debug line through Write and reaches the link only when its export is bound.
 * UnloadOverlayComms clears every bound flag before closing, so later calls write their lines but
 * call nothing. loaded_ and bound_ are the only state shared between the calls.
 */
#include "overlay_comms.h"

#include "core/error.h"

#include "common/text.h"

#include <utility>

namespace vp {

namespace {

// For example, "VextaPro: ZEPHCSetPopupSpeed called with value 129"; ShowConsole and
// SetVextaVersion use the variant with the colon.
std::string Called(std::string_view name) {
    return "VextaPro: " + std::string(name) + " called";
}
std::string WithValue(std::string_view name, std::string_view value) {
    return Called(name) + " with value " + std::string(value);
}
std::string WithValueColon(std::string_view name, std::string_view value) {
    return Called(name) + " with value: " + std::string(value);
}
// "TRUE" / "FALSE", as the program writes some of its flags.
std::string_view Upper(bool on) {
    // Only the failsafe and debug-mode lines use this form; the other boolean lines go through
    // BoolText.
    return on ? "TRUE" : "FALSE";
}

} // namespace

OverlayComms::OverlayComms(OverlayLink& link, DebugTrace debug) : link_(link), debug_(debug) {}

void OverlayComms::Write(const Trace& trace, std::string_view usual) const {
    // A quiet trace writes nothing, and a non-empty own line replaces the usual one. The usual
    // text is built by the caller even when it goes unused.
    if (!trace.quiet)
        debug_(trace.own.empty() ? usual : trace.own);
}

void OverlayComms::LoadOverlayComms(const std::string& programDir) {
    // This line is written on every call, even when the library is already open.
    debug_("VextaPro: Loading ZEPHCommmsDLL");
    // When already loaded, the library is not opened again; only the exports are bound afresh.
    if (!loaded_) {
        if (!link_.Open(programDir + std::string(kCommsLibraryFile)))
            throw VpError("Can not load DLL");
        loaded_ = true;
    }
    // Every export is bound before any is checked, so a throw for one missing export leaves all
    // the found ones bound.
    for (std::size_t i = 0; i < kZephExportCount; ++i)
        bound_[i] = link_.Bind(static_cast<ZephExport>(i));
    for (std::size_t i = 0; i < kZephExportCount; ++i)
        if (!bound_[i])
            throw VpError(MissingExportText(static_cast<ZephExport>(i)));
}

void OverlayComms::UnloadOverlayComms() {
    debug_("VextaPro: Freeing ZEPHComms Library");
    // With nothing loaded, only the first line is written and Close is not called.
    if (!loaded_)
        return;
    // Flags are cleared before Close, so no call can reach the library once it is closed.
    bound_.fill(false);
    loaded_ = false;
    link_.Close();
    debug_("VextaPro: ZEPHComms Library is Free");
}

void OverlayComms::ZEPHCSetShowTimeString(bool show, Trace trace) {
    Write(trace, WithValue("ZEPHCSetShowTimeString", BoolText(show)));
    if (Bound(ZephExport::SetShowTimeString))
        link_.SetShowTimeString(show);
}
void OverlayComms::ZEPHCSetNewBitmap(BitmapHandle bitmap, Trace trace) {
    Write(trace, Called("ZEPHCSetNewBitmap"));
    if (Bound(ZephExport::SetNewBitmap))
        link_.SetNewBitmap(bitmap);
}
void OverlayComms::ZEPHCSetConsolePosition(int x, int y, Trace trace) {
    Write(trace, Called("ZEPHCSetConsolePosition"));
    if (Bound(ZephExport::SetConsolePosition))
        link_.SetConsolePosition(x, y);
}
void OverlayComms::ZEPHCSetColorValue(int alpha, int red, int green, int blue, Trace trace) {
    Write(trace, Called("ZEPHCSetColorValue"));
    if (Bound(ZephExport::SetColorValue))
        link_.SetColorValue(alpha, red, green, blue);
}
void OverlayComms::ZEPHCShowConsole(bool show, Trace trace) {
    Write(trace, WithValueColon("ZEPHCShowConsole", BoolText(show)));
    if (Bound(ZephExport::ShowConsole))
        link_.ShowConsole(show);
}
void OverlayComms::ZEPHCSetVextaVersion(const std::string& text, Trace trace) {
    Write(trace, WithValueColon("ZEPHCSetVextaVersion", text));
    if (Bound(ZephExport::SetVextaVersion))
        link_.SetVextaVersion(text);
}
void OverlayComms::ZEPHCSetPopupSpeed(int speed, Trace trace) {
    Write(trace, WithValue("ZEPHCSetPopupSpeed", std::to_string(speed)));
    if (Bound(ZephExport::SetPopupSpeed))
        link_.SetPopupSpeed(speed);
}
void OverlayComms::ZEPHCSetScanMode(int mode, Trace trace) {
    Write(trace, WithValue("ZEPHCSetScanMode", std::to_string(mode)));
    if (Bound(ZephExport::SetScanMode))
        link_.SetScanMode(mode);
}
void OverlayComms::ZEPHCSetAntiAliasingFailsafeMode(bool on, Trace trace) {
    Write(trace, WithValue("ZEPHCSetAntiAliasingFailsafeMode", Upper(on)));
    if (Bound(ZephExport::SetAntiAliasingFailsafeMode))
        link_.SetAntiAliasingFailsafeMode(on);
}
void OverlayComms::ZEPHCSetHeadlightMode(bool on, Trace trace) {
    Write(trace, WithValue("ZEPHCSetHeadlightMode", BoolText(on)));
    if (Bound(ZephExport::SetHeadlightMode))
        link_.SetHeadlightMode(on);
}
void OverlayComms::ZEPHCGetOnStationMode(bool& on, Trace trace) {
    // An unbound getter writes no line and leaves `on` untouched. Its line comes after the call,
    // so it shows the value received.
    if (!Bound(ZephExport::GetOnStationMode))
        return;
    link_.GetOnStationMode(on);
    Write(trace, "VextaPro: ZEPHCGetOnStationMode return value = " + BoolText(on));
}
void OverlayComms::ZEPHCSetConsoleMode(int mode, Trace trace) {
    Write(trace, WithValue("ZEPHCSetConsoleMode", std::to_string(mode)));
    if (Bound(ZephExport::SetConsoleMode))
        link_.SetConsoleMode(mode);
}
void OverlayComms::ZEPHCChannelF5Active(Trace trace) {
    Write(trace, Called("ZEPHCChannelF5Active"));
    if (Bound(ZephExport::ChannelF5Active))
        link_.ChannelF5Active();
}
// The two lines end with a space, as the program has always written them.
void OverlayComms::ZEPHCSetDebugMode(bool on, Trace trace) {
    // Only the debug-mode line has the trailing space.
    Write(trace, WithValue("ZEPHCSetDebugMode", std::string(Upper(on)) + " "));
    if (Bound(ZephExport::SetDebugMode))
        link_.SetDebugMode(on);
}

} // namespace vp
