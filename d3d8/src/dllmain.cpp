// Loading of the proxy: the process check and splash at attach, and the one export,
// Direct3DCreate8, which loads the system's library and wraps the object it creates.
#include "log.h"
#include "myIDirect3D8.h"
#include "process_name.h"
#include "proxy_globals.h"
#include "splash.h"

#include <common/shared_layout.h>

namespace zeph {

// Process-wide pointers shared with the wrappers: the latest Direct3D and device wrappers, the
// system library and this module's own handle.
myIDirect3DDevice8* gl_pmyIDirect3DDevice8 = nullptr;
myIDirect3D8* gl_pmyIDirect3D8 = nullptr;
HMODULE gl_hOriginalDll = nullptr;
HINSTANCE gl_hThisInstance = nullptr;

namespace {

void InitInstance(HINSTANCE instance) {
    ZephLog("ZEPH(d3d8.dll):InitInstance: Version: %s\r\n", kProxyVersion);
    char path[MAX_PATH * 2] = {};
    // nullptr names the executable, and passing sizeof path - 1 keeps the zeroed last byte as a
    // terminator.
    GetModuleFileNameA(nullptr, path, sizeof path - 1);
    if (!IsGameExecutable(path)) {
        ZephLog("ZEPH:InitInstance: starlane process not found ERROR ****\r\n");
        // Still inside the loader: end at once, without running anyone's detach code.
        TerminateProcess(GetCurrentProcess(), 0);
    }
    ZephLog("ZEPH:InitInstance: starlane process found.\r\n");
    gl_pmyIDirect3DDevice8 = nullptr;
    gl_pmyIDirect3D8 = nullptr;
    gl_hOriginalDll = nullptr;
    gl_hThisInstance = instance;
    if (!gl_hThisInstance)
        ZephLog("ZEPH:gl_hThisInstance==NULL ERROR ****\r\n");
    ShowDllInitScreen();
}

void ExitInstance() {
    // The system library stays loaded until the process ends; only its handle is forgotten.
    gl_hOriginalDll = nullptr;
    ZephLog("ZEPH:DLL: ExitInstance done\r\n");
}

bool LoadOriginalDll() {
    // The 16 spare bytes leave room for the file name appended below.
    char path[MAX_PATH + 16] = {};
    const UINT n = GetSystemDirectoryA(path, MAX_PATH);
    // GetSystemDirectoryA returns the size it needs when the buffer is too small, so n >= MAX_PATH
    // means the path did not fit.
    if (n == 0 || n >= MAX_PATH)
        return false;
    lstrcatA(path, "\\d3d8.dll");
    ZephLog("%s", path);
    // The library is loaded by its full system path, since a bare name could resolve to this
    // already loaded module.
    gl_hOriginalDll = LoadLibraryA(path);
    return gl_hOriginalDll != nullptr;
}

} // namespace

} // namespace zeph

extern "C" IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) {
    using namespace zeph;
    ZephLog("ZEPH:ExpFunction: Exported function Direct3DCreate8 reached. \r\n");
    // The system library is loaded on the first call only and then kept; if it cannot be loaded, a
    // message is shown and the process ends.
    if (!gl_hOriginalDll) {
        if (!LoadOriginalDll()) {
            ZephLog("ZEPH:DLL: d3d8.dll not loaded ERROR ****\r\n");
            ShowDllNotFoundScreen();
            ExitProcess(0);
        }
        ZephLog("ZEPH:DLL: Original d3d8.dll successfully loaded\r\n");
    }
    using Create = IDirect3D8*(WINAPI*)(UINT);
    // FARPROC is cast through void* to the exported function's type.
    const auto create =
        reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(gl_hOriginalDll, "Direct3DCreate8")));
    if (!create) {
        ZephLog("ZEPH:ExpFunction: Pointer to original D3DCreate8 function not received ERROR ****\r\n");
        return nullptr;
    }
    ZephLog("ZEPH:ExpFunction: Pointer to original D3DCreate8 function retrieved\r\n");
    IDirect3D8* real = create(SDKVersion);
    if (!real)
        return nullptr;
    // Each successful call makes a new wrapper, and the global points to the most recent one.
    gl_pmyIDirect3D8 = new myIDirect3D8(real);
    ZephLog("ZEPH:Exported function Direct3DCreate8: Done \r\n");
    return gl_pmyIDirect3D8;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // Thread attach and detach notifications are turned off, so only process events reach this
        // switch.
        DisableThreadLibraryCalls(instance);
        zeph::InitInstance(instance);
        break;
    case DLL_PROCESS_DETACH:
        zeph::ExitInstance();
        break;
    default:
        break;
    }
    return TRUE;
}
