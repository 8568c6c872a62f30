// Where the small overlays go: the sign (a sprite, or a plain copy in the fail-safe mode), the
// time string, the blinking scan picture and the headlight bulb. Places are given for the 800 x
// 600 reference screen and follow the real screen's size.
#pragma once

#include "console_geometry.h"

namespace zeph {

// A rectangle in pixels or texels; right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// width x a / 800, to the nearest whole number, halves away from zero.
int ScaleToWidth(int width, int a);

// Which of the sign's five sizes a screen width takes: 640 -> 0, 800 -> 1, 1024 -> 2, 1280 -> 3,
// 1600 -> 4; any other width draws the 800 one.
int SignIndex(int screenWidth);

// The logo sign: its part of the 128 x 128 sign texture, drawn unscaled at `at`.
struct SignSprite {
    Rect source;
    Point at;
};
SignSprite SignSpriteFor(int screenWidth);

// The fail-safe sign: its part of the 64 x 256 sign surface, copied to `at` on the back buffer.
struct SignCopy {
    Rect source;
    Point at;
};
SignCopy SignCopyFor(int screenWidth);

// The time string: the font's cell height and the rectangle it is centred in (the text may reach
// past its sides; it is not clipped).
struct TimeStringPlace {
    int fontHeight = 0;
    Rect box;
};
TimeStringPlace TimeStringPlaceFor(int screenWidth);
// On a docked screen the game's own text under the time string is cleared first: these fixed
// pixels, whatever the screen size.
inline constexpr Rect kDockedClearRect = {546, 0, 744, 12};

// A picture drawn scaled by the screen (width / 800, height / 600, not raised to 1).
struct ScaledQuad {
    double left = 0, top = 0, width = 0, height = 0;
};
// The scan-active picture (128 x 64 texels): top centre.
ScaledQuad ScanPictureQuad(ScreenSize screen);
// The headlight bulb (64 x 64 texels): the screen's centre.
ScaledQuad BulbQuad(ScreenSize screen);

inline constexpr int kScanPictureWidth = 128, kScanPictureHeight = 64;
inline constexpr int kBulbSize = 64;
inline constexpr int kSignTextureSize = 128;
inline constexpr int kSignSurfaceWidth = 64, kSignSurfaceHeight = 256;

} // namespace zeph
