// The proxy's end of the two named blocks the comms library creates: the control block
// "zeph1mmf" and the picture block "zeph2mmf". The proxy only opens them, and lets go of both
// as soon as the main program is gone.
#pragma once

#include <windows.h>

#include <common/shared_layout.h>
#include <common/win32/named_mapping.h>

#include <cstddef>
#include <cstdint>

namespace zeph {

class CMMFComms {
public:
    CMMFComms();
    virtual ~CMMFComms();
    CMMFComms(const CMMFComms&) = delete;
    CMMFComms& operator=(const CMMFComms&) = delete;

    // Opens and maps the control block if needed, then writes the proxy's version into it.
    bool SetupControlMMF();
    // Opens and maps the picture block if needed.
    bool SetupDataMMF();
    // Releases both blocks when the main program is no longer active; true when it did.
    bool CheckIfVextaShutDown();
    void ReleaseAllMMF();

    // Control block fields, read once where needed (the main program writes them at any time).
    bool ControlOpen() const { return control() != nullptr; }
    bool ConsoleShown() const { return control() && control()->ConsoleVisible != 0; }
    bool NewPicture() const { return control() && control()->NewBitmap != 0; }
    void ClearNewPicture() {
        if (control())
            control()->NewBitmap = 0;
    }
    bool TimeString() const { return control() && control()->ShowTimeString != 0; }
    // Opacity in the top byte, then the tint's red, green and blue.
    std::uint32_t ConsoleColour() const;
    int ScanMode() const;
    std::uint8_t PopupSpeed() const { return control() ? control()->PopupSpeed : 0; }
    // The console's corner in units of 8 reference pixels.
    std::uint8_t ConsolePositionX() const { return control() ? control()->ConsolePositionX : 0; }
    std::uint8_t ConsolePositionY() const { return control() ? control()->ConsolePositionY : 0; }
    bool FailsafeMode() const { return control() && control()->AntiAliasingFailsafeMode != 0; }
    bool Headlights() const { return control() && control()->HeadlightMode != 0; }
    bool ConsoleWide() const { return control() && control()->ConsoleMode != 0; }
    // The main program's version text, copied (at most 7 characters and a terminator).
    void MainVersion(char (&out)[kVersionTextSize + 1]) const;
    // True once per request to re-read the pilot's F5 channel.
    bool TakeChannelRequest();
    // The picture block and the number of bytes that can be read from it.
    const unsigned char* PictureData() const { return picture_.data(); }
    std::size_t PictureViewSize() const { return picture_.size(); }
    void SetOnStation(bool onStation);

private:
    // The control block's view, or null while it is not mapped.
    ControlBlock* control() const { return reinterpret_cast<ControlBlock*>(control_.data()); }

    vp::win32::NamedMapping control_;
    vp::win32::NamedMapping picture_;
};

} // namespace zeph
