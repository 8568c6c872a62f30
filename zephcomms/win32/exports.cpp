// zephcomms.dll: the load and unload steps and the 23 exports, each a call into the library's
// application object. No C++ exception ever leaves an export: a failure is a false result.
#include "win32_ports.h"

#include "zephcomms/zephcomms_api.h"

#include <new>

namespace {

// The app is declared last and is built from references to the three ports above it, so C++ member
// order constructs them before it and destroys them after it.
struct Library {
    zeph::Win32NamedMemory memory;
    zeph::Win32BitmapPacker packer;
    zeph::Win32DebugOutput debug;
    zeph::CzephcommsApp app{memory, packer, debug};
};

// Null until process attach builds the library, and it stays null when that allocation or
// construction throws; every export reaches it only through Guarded.
Library* g_library = nullptr;

// The call's result, or `failed` when the library is not there or the call throws.
template <class R, class F>
R Guarded(F call, R failed) {
    // With no library, the call is never made and the caller gets the failure value.
    if (g_library == nullptr)
        return failed;
    try {
        // The catch-all below turns any exception from the app into the same failure value, so
        // nothing propagates across the C boundary.
        return call(g_library->app);
    } catch (...) {
        return failed;
    }
}

template <class F>
std::uint8_t Run(F call) {
    // Collapses the app's truthy result to exactly 1 or 0, so a C caller only ever sees those two
    // byte values.
    return Guarded<std::uint8_t>([&](zeph::CzephcommsApp& a) -> std::uint8_t { return call(a) ? 1 : 0; }, 0);
}

template <class F>
const char* RunText(F call) {
    // Text exports hand back whatever pointer the app returns, or null when there is no library or
    // the call throws.
    return Guarded<const char*>(call, nullptr);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // Thread attach and detach notifications are switched off because nothing here handles
        // them.
        DisableThreadLibraryCalls(instance);
        try {
            g_library = new Library;
            // InitInstance runs only after every member exists; ExitInstance at detach is its
            // counterpart.
            g_library->app.InitInstance();
        } catch (...) {
            // Loading still succeeds; every export then reports false.
        }
        break;
    case DLL_PROCESS_DETACH:
        if (g_library != nullptr) {
            // ExitInstance runs before the delete, so the app shuts down while its memory, packer
            // and debug ports are still alive.
            g_library->app.ExitInstance();
            delete g_library;
            // The reset makes any export called after detach see null and report failure instead
            // of reaching freed memory.
            g_library = nullptr;
        }
        break;
    default:
        break;
    }
    // TRUE in every case, so a failed setup never makes the load itself fail.
    return TRUE;
}

using zeph::CzephcommsApp;

extern "C" {

std::uint8_t ZEPHC_CALL ZEPHCGetStatus() {
    // The app's answer is discarded: the export reports 1 even with no library or when GetStatus
    // throws.
    Run([](CzephcommsApp& a) { return a.GetStatus(); });
    return 1;
}
std::uint8_t ZEPHC_CALL ZEPHCShowConsole(std::int32_t show) {
    // [=] copies the argument into the lambda; every setter and getter below forwards its
    // arguments the same way.
    return Run([=](CzephcommsApp& a) { return a.ShowConsole(show); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetNewBitmap(void* bitmap) {
    return Run([=](CzephcommsApp& a) { return a.SetNewBitmap(bitmap); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetConsolePosition(std::int32_t x, std::int32_t y) {
    return Run([=](CzephcommsApp& a) { return a.SetConsolePosition(x, y); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetColorValue(std::int32_t alpha, std::int32_t red, std::int32_t green,
                                           std::int32_t blue) {
    return Run([=](CzephcommsApp& a) { return a.SetColorValue(alpha, red, green, blue); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetVextaVersion(const char* text) {
    return Run([=](CzephcommsApp& a) { return a.SetVextaVersion(text); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetShowTimeString(std::int32_t show) {
    return Run([=](CzephcommsApp& a) { return a.SetShowTimeString(show); });
}
std::uint8_t ZEPHC_CALL ZEPHCGetShowTimeString(std::uint8_t* show) {
    return Run([=](CzephcommsApp& a) { return a.GetShowTimeString(show); });
}
const char* ZEPHC_CALL ZEPHCGetZEPHCommsVersion() {
    return RunText([](CzephcommsApp& a) { return a.GetZEPHCommsVersion(); });
}
const char* ZEPHC_CALL ZEPHCGetZEPHVersion() {
    return RunText([](CzephcommsApp& a) { return a.GetZEPHVersion(); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetPopupSpeed(std::int32_t speed) {
    return Run([=](CzephcommsApp& a) { return a.SetPopupSpeed(speed); });
}
std::uint8_t ZEPHC_CALL ZEPHCGetPopupSpeed(std::uint8_t* speed) {
    return Run([=](CzephcommsApp& a) { return a.GetPopupSpeed(speed); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetScanMode(std::int32_t mode) {
    return Run([=](CzephcommsApp& a) { return a.SetScanMode(mode); });
}
std::uint8_t ZEPHC_CALL ZEPHCGetScanMode(std::int32_t* mode) {
    return Run([=](CzephcommsApp& a) { return a.GetScanMode(mode); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetAntiAliasingFailsafeMode(std::int32_t on) {
    return Run([=](CzephcommsApp& a) { return a.SetAntiAliasingFailsafeMode(on); });
}
std::uint8_t ZEPHC_CALL ZEPHCGetAntiAliasingFailsafeMode(std::uint8_t* on) {
    return Run([=](CzephcommsApp& a) { return a.GetAntiAliasingFailsafeMode(on); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetHeadlightMode(std::int32_t on) {
    return Run([=](CzephcommsApp& a) { return a.SetHeadlightMode(on); });
}
std::uint8_t ZEPHC_CALL ZEPHCGetHeadlightMode(std::uint8_t* on) {
    return Run([=](CzephcommsApp& a) { return a.GetHeadlightMode(on); });
}
std::uint8_t ZEPHC_CALL ZEPHCGetOnStationMode(std::uint8_t* on) {
    return Run([=](CzephcommsApp& a) { return a.GetOnStationMode(on); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetConsoleMode(std::int32_t mode) {
    return Run([=](CzephcommsApp& a) { return a.SetConsoleMode(mode); });
}
std::uint8_t ZEPHC_CALL ZEPHCGetConsoleMode(std::int32_t* mode) {
    return Run([=](CzephcommsApp& a) { return a.GetConsoleMode(mode); });
}
std::uint8_t ZEPHC_CALL ZEPHCChannelF5Active() {
    return Run([](CzephcommsApp& a) { return a.ChannelF5Active(); });
}
std::uint8_t ZEPHC_CALL ZEPHCSetDebugMode(std::int32_t on) {
    // As with ZEPHCGetStatus, the outcome is dropped and the caller always receives 1.
    Run([=](CzephcommsApp& a) { return a.SetDebugMode(on); });
    return 1;
}

} // extern "C"
