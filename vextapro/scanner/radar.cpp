/*
 * Maps scan target classes to their console text and colour tests, places the radar rectangle on a
 * screen of any size, and searches a captured picture for a pixel of one class. Every public
 * function first passes the target through ValidScanTarget. An out-of-range value therefore
 * selects Object, and each index into the five-entry tables stays in range.
 */
#include "radar.h"

#include <array>
#include <cmath>

namespace vp {

namespace {

// Indexed by the target value, so the order must follow ScanTarget: Flux 0, Object 1, Sol 2, Oct
// 3, Quan 4.
constexpr std::array<std::string_view, kScanTargetCount> kScanForTexts = {
    "Scan For: FLUX", "Scan For: ARTIFACT/STRUCTURE", "Scan For: SOL", "Scan For: OCT", "Scan For: QUAN"};

// The radar of a 1024 x 768 screen is 150 x 75 pixels; its place is given on a 640 x 480 screen.
constexpr double kRadarWidth = 150, kRadarReferenceWidth = 1024;
constexpr double kRadarHeight = 75, kRadarReferenceHeight = 768;
constexpr double kOffsetReferenceWidth = 640, kOffsetReferenceHeight = 480;

struct Rgb {
    int r, g, b;
};
// Takes the three channels from 0x00RRGGBB and ignores the top byte; 0xFF00FF gives r 255, g 0, b
// 255, which passes IsFlux.
constexpr Rgb Split(RadarPixel p) {
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

// The class tests, each a function of the pixel alone.
constexpr bool IsFlux(RadarPixel p) {
    const Rgb c = Split(p);
    return c.b >= 121 && c.g <= 95 && c.r >= 121;
}
constexpr bool IsObject(RadarPixel p) {
    const Rgb c = Split(p);
    return c.b <= 95 && c.g >= 129 && c.r >= 129;
}
constexpr bool IsSol(RadarPixel p) {
    const Rgb c = Split(p);
    return c.b >= 129 && c.g <= 95 && c.r <= 95;
}
constexpr bool IsOct(RadarPixel p) {
    const Rgb c = Split(p);
    return c.b <= 95 && c.g <= 95 && c.r >= 129;
}
constexpr bool IsQuan(RadarPixel p) {
    const Rgb c = Split(p);
    return c.b <= 95 && c.g >= 129 && c.r <= 95;
}

using ClassTest = bool (*)(RadarPixel);
// Indexed like kScanForTexts, so the entries must stay in ScanTarget order.
constexpr std::array<ClassTest, kScanTargetCount> kClassTests = {IsFlux, IsObject, IsSol, IsOct, IsQuan};

// The test is a template argument, so each class gets its own loop. There is no early exit: every
// pixel is ORed in, and an empty picture gives false.
template <ClassTest Test>
bool AnyPixel(const std::vector<RadarPixel>& pixels) {
    bool found = false;
    for (const RadarPixel p : pixels)
        found |= Test(p);
    return found;
}

} // namespace

std::string_view ScanForText(int target) {
    return kScanForTexts[static_cast<std::size_t>(ValidScanTarget(target))];
}

bool PixelInClass(RadarPixel pixel, int target) {
    return kClassTests[static_cast<std::size_t>(ValidScanTarget(target))](pixel);
}

// 2.5 has fraction 0.5 and an even floor, so it stays 2; 3.5 goes to 4; -0.5 has floor -1, whose
// fmod is -1, so it goes to 0.
int NearestEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;
    double n = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0))
        n = below + 1;
    return static_cast<int>(n);
}

RadarRect RadarRectFor(int sw, int sh, const RadarOffsets& offsets) {
    const double width = sw, height = sh;
    // On 1024 x 768 the size is 150 x 75, the top is 384 - 37.5 + 1.6 * 200 = 666.5, which rounds
    // to 666, and the left is 437.
    const int w = NearestEven(width / kRadarReferenceWidth * kRadarWidth);
    const int h = NearestEven(height / kRadarReferenceHeight * kRadarHeight);
    RadarRect r;
    // Halving w as a double keeps the half pixel of an odd width until the single rounding.
    r.left = NearestEven(width / 2 - w / 2.0 + width / kOffsetReferenceWidth * offsets.x);
    r.top = NearestEven(height / 2 - h / 2.0 + height / kOffsetReferenceHeight * offsets.y);
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

bool ImageHasTarget(const RadarPicture& image, int target) {
    switch (ValidScanTarget(target)) {
    case kFlux:
        return AnyPixel<IsFlux>(image.pixels);
    case kSol:
        return AnyPixel<IsSol>(image.pixels);
    case kOct:
        return AnyPixel<IsOct>(image.pixels);
    case kQuan:
        return AnyPixel<IsQuan>(image.pixels);
    default:
        // Object falls to the default together with any other value, though ValidScanTarget
        // already maps those to Object.
        return AnyPixel<IsObject>(image.pixels);
    }
}

} // namespace vp
