// The screen capture on the Print Screen key: whether the clipboard holds a bitmap, and the whole
// screen saved as a JPEG image; and the program's sounds.
#pragma once

#include <string>

namespace vp {

class ScreenPhoto {
public:
    virtual ~ScreenPhoto() = default;
    virtual bool ClipboardHasBitmap() = 0;
    // Captures the whole screen and saves it as a JPEG file with the encoder's default settings;
    // raises VpError with the reason when that fails.
    virtual void SaveScreenAsJpeg(const std::string& path) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    // The built-in shutter sound of a screen capture (does not wait for its end).
    virtual void PlayCaptureSound() = 0;
};

} // namespace vp
