// The game's radar as the scanner sees it: where it lies on the screen, the picture of it that a
// scan takes, and the colour classes of the blips a pilot can scan for.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vp {

// Scanner target classes (the value of ScanColor, in the order of the Scanner tab's buttons);
// anything else selects Object.
enum ScanTarget { kFlux = 0, kObject = 1, kSol = 2, kOct = 3, kQuan = 4 };
inline constexpr int kScanTargetCount = 5;

// A stored or chosen target class, with anything outside the classes taken as Object.
constexpr int ValidScanTarget(int target) {
    return target >= kFlux && target <= kQuan ? target : kObject;
}

// The console's text for the target ("Scan For: FLUX").
std::string_view ScanForText(int target);

// A pixel colour 0x00RRGGBB.
using RadarPixel = std::uint32_t;

// Whether a pixel belongs to the target class:
//   Flux   B >= 121, G <= 95, R >= 121      Oct   B <= 95, G <= 95, R >= 129
//   Object B <= 95, G >= 129, R >= 129      Quan  B <= 95, G >= 129, R <= 95
//   Sol    B >= 129, G <= 95, R <= 95
bool PixelInClass(RadarPixel pixel, int target);

// The radar rectangle in screen pixels; right and bottom are exclusive.
struct RadarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const RadarRect&) const = default;
};

// Where the radar lies on the screen, in units of the 640 x 480 screen the game places it on: at
// the centre horizontally, 200 units below it.
struct RadarOffsets {
    int x = 0;
    int y = 200;
};

// The integer nearest to x, an exact half going to the even neighbour.
int NearestEven(double x);

// The radar rectangle on a screen of sw x sh pixels: 150 x 75 pixels of a 1024 x 768 screen,
// scaled, centred horizontally and moved down by the offsets (each size and place rounded to the
// nearest, halves to even). 800 x 600 gives (342, 520, 459, 579).
RadarRect RadarRectFor(int sw, int sh, const RadarOffsets& offsets = {});

// A captured picture of the radar, row by row from the top, each row from the left.
struct RadarPicture {
    int width = 0, height = 0;
    std::vector<RadarPixel> pixels;

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.resize(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0));
    }
    RadarPixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// True when at least one pixel of the image belongs to the target class; every pixel is looked
// at, so a scan costs the same whatever the radar shows.
bool ImageHasTarget(const RadarPicture& image, int target);

} // namespace vp
