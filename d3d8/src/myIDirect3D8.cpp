/*
 * Wraps the system's IDirect3D8 so that devices created through it are wrapped too. Every query
 * and capability method is passed straight to the system object. The wrapper keeps its own count
 * of the game's references in references_ alongside the system's count, and it deletes itself when
 * that count reaches zero. CreateDevice is the one method that changes the result: it puts a
 * myIDirect3DDevice8 around the system's device and records it in a global.
 */
#include "myIDirect3D8.h"

#include "log.h"
#include "myIDirect3DDevice8.h"
#include "proxy_globals.h"

namespace zeph {

// No reference is added here: the wrapper takes over the reference its creator received.
myIDirect3D8::myIDirect3D8(IDirect3D8* real) : real_(real) {
    ZephLog("ZEPH:myIDirect3D8: Constructor called. \r\n");
}

myIDirect3D8::~myIDirect3D8() {
    ZephLog("ZEPH:myIDirect3D8: Destructor called. \r\n");
}

// On success the game gets the wrapper instead of the system's pointer. The system object has
// already counted that reference, and references_ counts it too.
HRESULT myIDirect3D8::QueryInterface(REFIID riid, void** ppvObj) {
    const HRESULT hr = real_->QueryInterface(riid, ppvObj);
    if (SUCCEEDED(hr)) {
        *ppvObj = this;
        ++references_;
    }
    return hr;
}

ULONG myIDirect3D8::AddRef() {
    ++references_;
    return real_->AddRef();
}

ULONG myIDirect3D8::Release() {
    // A device keeps the system's object alive: the wrapper goes with the game's last reference.
    const ULONG held = --references_;
    // The value returned is the system object's count, which can stay above zero after the wrapper
    // has been deleted.
    const ULONG count = real_->Release();
    ZephLog("ZEPH:myIDirect3D8: Release called. Retval=%i", int(count));
    if (held == 0) {
        // The global is cleared only if it still points to this wrapper, since a later
        // Direct3DCreate8 call may have replaced it.
        if (gl_pmyIDirect3D8 == this)
            gl_pmyIDirect3D8 = nullptr;
        delete this;
    }
    return count;
}

// Each method from here to CreateDevice passes its arguments to the system object unchanged and
// returns its result.
HRESULT myIDirect3D8::RegisterSoftwareDevice(void* pInitializeFunction) {
    return real_->RegisterSoftwareDevice(pInitializeFunction);
}
UINT myIDirect3D8::GetAdapterCount() {
    return real_->GetAdapterCount();
}
HRESULT myIDirect3D8::GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER8* pIdentifier) {
    return real_->GetAdapterIdentifier(Adapter, Flags, pIdentifier);
}
UINT myIDirect3D8::GetAdapterModeCount(UINT Adapter) {
    return real_->GetAdapterModeCount(Adapter);
}
HRESULT myIDirect3D8::EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) {
    return real_->EnumAdapterModes(Adapter, Mode, pMode);
}
HRESULT myIDirect3D8::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
    return real_->GetAdapterDisplayMode(Adapter, pMode);
}
HRESULT myIDirect3D8::CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                      D3DFORMAT BackBufferFormat, BOOL Windowed) {
    return real_->CheckDeviceType(Adapter, CheckType, DisplayFormat, BackBufferFormat, Windowed);
}
HRESULT myIDirect3D8::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                        DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
    return real_->CheckDeviceFormat(Adapter, DeviceType, AdapterFormat, Usage, RType, CheckFormat);
}
HRESULT myIDirect3D8::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                                 BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType) {
    return real_->CheckDeviceMultiSampleType(Adapter, DeviceType, SurfaceFormat, Windowed, MultiSampleType);
}
HRESULT myIDirect3D8::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                             D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) {
    return real_->CheckDepthStencilMatch(Adapter, DeviceType, AdapterFormat, RenderTargetFormat,
                                         DepthStencilFormat);
}
HRESULT myIDirect3D8::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) {
    return real_->GetDeviceCaps(Adapter, DeviceType, pCaps);
}
HMONITOR myIDirect3D8::GetAdapterMonitor(UINT Adapter) {
    return real_->GetAdapterMonitor(Adapter);
}

HRESULT myIDirect3D8::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                   DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                   IDirect3DDevice8** ppReturnedDeviceInterface) {
    ZephLog("ZEPH:myIDirect3D8: CreateDevice reached.\r\n");
    const HRESULT hr = real_->CreateDevice(Adapter, DeviceType, hFocusWindow, BehaviorFlags,
                                           pPresentationParameters, ppReturnedDeviceInterface);
    if (SUCCEEDED(hr)) {
        // On success the system's device is handed to a new wrapper, which the game receives in
        // its place. On failure, hr and the out pointer come back as the system left them.
        gl_pmyIDirect3DDevice8 = new myIDirect3DDevice8(*ppReturnedDeviceInterface);
        *ppReturnedDeviceInterface = gl_pmyIDirect3DDevice8;
    }
    ZephLog("ZEPH:myIDirect3D8: CreateDevice done.\r\n");
    return hr;
}

} // namespace zeph
