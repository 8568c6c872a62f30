// The proxy's end of the two named blocks the comms library creates: the control block
// "zeph1mmf" and the picture block "zeph2mmf". The proxy only opens them, and lets go of both
// as soon as the main program is gone.
#pragma once

#include <windows.h>

#include <common/shared_layout.h>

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
    // Both, the picture block only once the control block is there.
    bool SetupAllMMF() { return SetupControlMMF() && SetupDataMMF(); }
    // Releases both blocks when the main program is no longer active; true when it did.
    bool CheckIfVextaShutDown();
    void ReleaseAllMMF();

    // Control block fields, read once where needed (the main program writes them at any time).
    bool ConsoleShown() const { return control_ && control_->ConsoleVisible != 0; }
    bool NewPicture() const { return control_ && control_->NewBitmap != 0; }
    void ClearNewPicture() {
        if (control_)
            control_->NewBitmap = 0;
    }
    bool TimeString() const { return control_ && control_->ShowTimeString != 0; }
    // Opacity in the top byte, then the tint's red, green and blue.
    std::uint32_t ConsoleColour() const;
    int ScanMode() const;
    std::uint8_t PopupSpeed() const { return control_ ? control_->PopupSpeed : 0; }
    // The console's corner in units of 8 reference pixels.
    std::uint8_t ConsolePositionX() const { return control_ ? control_->ConsolePositionX : 0; }
    std::uint8_t ConsolePositionY() const { return control_ ? control_->ConsolePositionY : 0; }
    bool FailsafeMode() const { return control_ && control_->AntiAliasingFailsafeMode != 0; }
    bool Headlights() const { return control_ && control_->HeadlightMode != 0; }
    bool ConsoleWide() const { return control_ && control_->ConsoleMode != 0; }
    // The main program's version text, copied (at most 7 characters and a terminator).
    void MainVersion(char (&out)[kVersionTextSize + 1]) const;
    // True once per request to re-read the pilot's F5 channel.
    bool TakeChannelRequest();
    // The picture block and the number of bytes that can be read from it.
    const unsigned char* PictureData() const { return picture_; }
    std::size_t PictureViewSize() const { return pictureViewSize_; }
    void SetOnStation(bool onStation);

private:
    ControlBlock* control_ = nullptr;
    HANDLE controlMapping_ = nullptr;
    unsigned char* picture_ = nullptr;
    HANDLE pictureMapping_ = nullptr;
    std::size_t pictureViewSize_ = 0;
};

} // namespace zeph
