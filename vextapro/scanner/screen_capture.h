// The screen as the radar scanner reads it: its size, and a copy of one rectangle of it as the
// pilot sees it. The Windows adapter copies only that rectangle of the screen; tests paint their
// own screens.
#pragma once

#include "radar.h"

namespace vp {

struct ScreenSize {
    int width = 0, height = 0;
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The primary screen's size in pixels.
    virtual ScreenSize PrimaryScreenSize() = 0;
    // Copies the rectangle of the screen into `image` (resized to it); raises VpError with the
    // reason when the screen cannot be read.
    virtual void Capture(const RadarRect& rect, RadarPicture& image) = 0;
};

} // namespace vp
