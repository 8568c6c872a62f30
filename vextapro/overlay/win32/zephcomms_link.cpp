/*
 * Loads the comms library once, looks up its exports one by one into `procs_` indexed by
 * ZephExport, and forwards each setter to its export. An export that was never bound, or a link
 * that was closed, turns the call into a no-op. Open must succeed before Bind can find anything.
 * Close clears every pointer before freeing the module, so no call reaches unloaded code.
 */
#include "zephcomms_link.h"

#include "zephcomms/zephcomms_api.h"

#include <cstdint>
#include <string>

namespace vp::win32 {

ZephCommsLink::~ZephCommsLink() {
    Close();
}

bool ZephCommsLink::Open(const std::string& path) {
    // Once a module is loaded, the path is ignored and the result is true.
    if (!module_)
        module_ = LoadLibraryA(path.c_str());
    return module_ != nullptr;
}

bool ZephCommsLink::Bind(ZephExport e) {
    const auto i = static_cast<std::size_t>(e);
    // A failed lookup stores null, replacing any earlier pointer. The name goes to GetProcAddress
    // as a zero-terminated std::string copy.
    procs_[i] = module_ ? GetProcAddress(module_, std::string(kZephExports[i].name).c_str()) : nullptr;
    return procs_[i] != nullptr;
}

void ZephCommsLink::Close() {
    // The pointers are cleared before the module goes away.
    procs_.fill(nullptr);
    if (module_) {
        FreeLibrary(module_);
        module_ = nullptr;
    }
}

// The pointer of export `e` as its declared type; null when it is not bound.
template <typename Fn>
Fn ZephCommsLink::Proc(ZephExport e) const {
    // The cast passes through void* on the way to the declared pointer type; a null slot stays
    // null.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(procs_[static_cast<std::size_t>(e)]));
}

namespace {
std::int32_t Flag(bool on) {
    return on ? 1 : 0;
}
} // namespace

// Each call goes through only when the export is bound; booleans go as 0 or 1.
#define VP_CALL(e, ...)                                                                                      \
    if (const auto fn = Proc<decltype(&::ZEPHC##e)>(ZephExport::e))                                          \
    fn(__VA_ARGS__)

void ZephCommsLink::SetShowTimeString(bool show) {
    VP_CALL(SetShowTimeString, Flag(show));
}
void ZephCommsLink::SetNewBitmap(BitmapHandle bitmap) {
    VP_CALL(SetNewBitmap, bitmap);
}
void ZephCommsLink::SetConsolePosition(int x, int y) {
    VP_CALL(SetConsolePosition, x, y);
}
void ZephCommsLink::SetColorValue(int alpha, int red, int green, int blue) {
    VP_CALL(SetColorValue, alpha, red, green, blue);
}
void ZephCommsLink::ShowConsole(bool show) {
    VP_CALL(ShowConsole, Flag(show));
}
void ZephCommsLink::SetVextaVersion(const std::string& text) {
    VP_CALL(SetVextaVersion, text.c_str());
}
void ZephCommsLink::SetPopupSpeed(int speed) {
    VP_CALL(SetPopupSpeed, speed);
}
void ZephCommsLink::SetScanMode(int mode) {
    VP_CALL(SetScanMode, mode);
}
void ZephCommsLink::SetAntiAliasingFailsafeMode(bool on) {
    VP_CALL(SetAntiAliasingFailsafeMode, Flag(on));
}
void ZephCommsLink::SetHeadlightMode(bool on) {
    VP_CALL(SetHeadlightMode, Flag(on));
}
void ZephCommsLink::GetOnStationMode(bool& on) {
    // The value starts from `on`, so with the export unbound the caller's flag is left as it was.
    std::uint8_t value = on ? 1 : 0;
    VP_CALL(GetOnStationMode, &value);
    on = value != 0;
}
void ZephCommsLink::SetConsoleMode(int mode) {
    VP_CALL(SetConsoleMode, mode);
}
void ZephCommsLink::ChannelF5Active() {
    VP_CALL(ChannelF5Active);
}
void ZephCommsLink::SetDebugMode(bool on) {
    VP_CALL(SetDebugMode, Flag(on));
}

#undef VP_CALL

} // namespace vp::win32
