// zephcomms.dll loaded with LoadLibrary and its exports bound with GetProcAddress, each called
// through a pointer of its declared type (stdcall, undecorated names).
#pragma once

#include "overlay/overlay_link.h"

#include <windows.h>

#include <array>

namespace vp::win32 {

// Implements OverlayLink over a module loaded at run time: each call does nothing until Open and
// then Bind for its export have succeeded. Copying is deleted because a copy's destructor would
// free the same module a second time.
class ZephCommsLink final : public OverlayLink {
public:
    ZephCommsLink() = default;
    ~ZephCommsLink() override;
    ZephCommsLink(const ZephCommsLink&) = delete;
    ZephCommsLink& operator=(const ZephCommsLink&) = delete;

    bool Open(const std::string& path) override;
    bool Bind(ZephExport e) override;
    void Close() override;

    void SetShowTimeString(bool show) override;
    void SetNewBitmap(BitmapHandle bitmap) override;
    void SetConsolePosition(int x, int y) override;
    void SetColorValue(int alpha, int red, int green, int blue) override;
    void ShowConsole(bool show) override;
    void SetVextaVersion(const std::string& text) override;
    void SetPopupSpeed(int speed) override;
    void SetScanMode(int mode) override;
    void SetAntiAliasingFailsafeMode(bool on) override;
    void SetHeadlightMode(bool on) override;
    void GetOnStationMode(bool& on) override;
    void SetConsoleMode(int mode) override;
    void ChannelF5Active() override;
    void SetDebugMode(bool on) override;

private:
    template <typename Fn>
    Fn Proc(ZephExport e) const;

    // Null while no module is loaded.
    HMODULE module_ = nullptr;
    // One slot for each ZephExport, indexed by its value. All slots start null and are cleared by
    // Close.
    std::array<FARPROC, kZephExportCount> procs_{};
};

} // namespace vp::win32
