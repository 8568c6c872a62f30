/*
 * Turns the 800-pixel-wide reference layout into pixels for the real screen. A five-row table
 * keyed on exact screen widths gives the sign's source rectangles and fixed spots. ScaleToWidth
 * scales reference x values with integer rounding. The scan picture and bulb quads scale both axes
 * by screen over reference, with no floor of 1.
 */
#include "overlay_layout.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace zeph {

namespace {

struct SignEntry {
    int width;
    Rect spriteSource;
    int spriteY;
    Rect copySource;
    Point copyAt;
};

// Indexed by SignIndex: the sprite rectangle and its y, then the fail-safe copy rectangle and its
// destination.
constexpr SignEntry kSigns[] = {
    {640, {0, 0, 64, 8}, 1, {0, 134, 8, 255}, {0, 120}},
    {800, {0, 9, 128, 25}, 0, {7, 102, 17, 255}, {0, 150}},
    {1024, {0, 26, 128, 42}, 2, {16, 83, 27, 255}, {0, 192}},
    {1280, {0, 43, 128, 59}, 4, {26, 36, 39, 255}, {0, 256}},
    {1600, {0, 60, 128, 76}, 3, {38, 4, 54, 255}, {0, 300}},
};

constexpr int kSignCentre = 644;                 // of the reference screen
constexpr int kTimeLeft = 546, kTimeRight = 744; // same
constexpr int kTimeFont = 12, kTimeFontMin = 12, kTimeFontMax = 24;
constexpr int kScanPictureTop = 136; // reference pixels

} // namespace

int ScaleToWidth(int width, int a) {
    const long long product = static_cast<long long>(width) * a;
    // Width 1024 and a = 644 give 659456, which splits into 824 rest 256. Since 512 < 800 the
    // result is 824. Width 1000 and a = 2 give 2 rest 400, which rounds up to 3.
    const long long whole = product / kReferenceWidth, rest = product % kReferenceWidth;
    // Halves go away from zero.
    if (2 * std::llabs(rest) >= kReferenceWidth)
        return int(whole + (product < 0 ? -1 : 1));
    return int(whole);
}

int SignIndex(int screenWidth) {
    for (int i = 0; i < int(std::size(kSigns)); ++i)
        if (kSigns[i].width == screenWidth)
            return i;
    // Any width not in the table uses row 1, the 800 entry.
    return 1;
}

SignSprite SignSpriteFor(int screenWidth) {
    const SignEntry& e = kSigns[SignIndex(screenWidth)];
    // Centred on the scaled sign centre with y taken unscaled from the table: 1024 gives 824 - 64
    // = 760.
    return {e.spriteSource, {ScaleToWidth(screenWidth, kSignCentre) - e.spriteSource.width() / 2, e.spriteY}};
}

SignCopy SignCopyFor(int screenWidth) {
    const SignEntry& e = kSigns[SignIndex(screenWidth)];
    return {e.copySource, e.copyAt};
}

TimeStringPlace TimeStringPlaceFor(int screenWidth) {
    TimeStringPlace p;
    // 640 gives 9.6, rounded to 10 and clamped up to 12; 1600 gives 24; 2400 gives 36, clamped to
    // 24.
    p.fontHeight = std::clamp(ScaleToWidth(screenWidth, kTimeFont), kTimeFontMin, kTimeFontMax);
    // The box starts at the top edge and is exactly one font cell high.
    p.box = {ScaleToWidth(screenWidth, kTimeLeft), 0, ScaleToWidth(screenWidth, kTimeRight), p.fontHeight};
    return p;
}

ScaledQuad ScanPictureQuad(ScreenSize screen) {
    const double sx = double(screen.width) / kReferenceWidth, sy = double(screen.height) / kReferenceHeight;
    // screen.width / 2 is integer division, so an odd width drops its half pixel. 1024 x 768 gives
    // left 512 - 81.92, top 174.08 and size 163.84 x 81.92.
    return {screen.width / 2 - kScanPictureWidth / 2 * sx, kScanPictureTop * sy, kScanPictureWidth * sx,
            kScanPictureHeight * sy};
}

ScaledQuad BulbQuad(ScreenSize screen) {
    const double sx = double(screen.width) / kReferenceWidth, sy = double(screen.height) / kReferenceHeight;
    // Both halves are computed in double, so the bulb sits on the exact centre even for odd sizes.
    return {screen.width / 2.0 - kBulbSize / 2 * sx, screen.height / 2.0 - kBulbSize / 2 * sy, kBulbSize * sx,
            kBulbSize * sy};
}

} // namespace zeph
