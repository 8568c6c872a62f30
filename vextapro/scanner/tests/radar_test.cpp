// The radar's rectangle on the usual screens, and the colour classes at their borders.
#include "scanner/radar.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace vp {
namespace {

constexpr RadarPixel Rgb(int r, int g, int b) {
    return static_cast<RadarPixel>(r << 16 | g << 8 | b);
}

TEST(RadarRect, OnTheUsualScreensWithHalvesRoundedToEven) {
    struct Case {
        int w, h;
        RadarRect expected;
    } cases[] = {
        {800, 600, {342, 520, 459, 579}},     // left 341.5 and top 520.5: halves to even
        {1024, 768, {437, 666, 587, 741}},    // top 666.5
        {1280, 1024, {546, 889, 734, 989}},   // width 187.5 -> 188
        {1600, 1200, {683, 1042, 917, 1159}}, // top 1041.5 -> 1042
    };
    for (const Case& c : cases)
        EXPECT_EQ(RadarRectFor(c.w, c.h), c.expected) << c.w << " x " << c.h;
    // The offsets move it in units of the 640 x 480 screen.
    EXPECT_EQ(RadarRectFor(1280, 960, {10, 0}), (RadarRect{566, 433, 754, 527}));
}

TEST(RadarRect, NearestEvenRoundsHalvesToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},     {2.4999, 2}, {2.5001, 3},
                                            {-0.5, 0}, {-1.5, -2}, {341.5, 342}, {520.5, 520}};
    for (const auto& [x, n] : cases)
        EXPECT_EQ(NearestEven(x), n) << x;
}

// Each pixel with the one class it is in (or none), at the borders of each class's conditions.
TEST(TargetClasses, PixelsAtTheBordersFallInTheirOneClass) {
    const std::optional<int> none;
    const struct {
        int r, g, b;
        std::optional<int> cls;
    } cases[] = {
        {255, 0, 0, kOct},    {128, 0, 0, none},       {129, 0, 0, kOct},      {255, 255, 255, none},
        {0, 0, 0, none},      {255, 0, 255, kFlux},    {255, 255, 0, kObject}, {0, 0, 255, kSol},
        {0, 255, 0, kQuan},   {121, 95, 121, kFlux},   {120, 95, 121, none},   {121, 96, 121, none},
        {121, 95, 120, none}, {129, 129, 95, kObject}, {128, 129, 95, none},   {129, 128, 95, none},
        {129, 129, 96, none}, {95, 95, 129, kSol},     {96, 95, 129, none},    {95, 96, 129, none},
        {95, 95, 128, none},  {129, 95, 95, kOct},     {129, 96, 95, none},    {129, 95, 96, none},
        {95, 129, 95, kQuan}, {96, 129, 95, none},     {95, 128, 95, none},    {95, 129, 96, none},
        {129, 0, 129, kFlux}, // both red and blue high: Flux, not Oct (B) nor Sol (R)
    };
    for (const auto& c : cases)
        for (int target = kFlux; target <= kQuan; ++target)
            EXPECT_EQ(PixelInClass(Rgb(c.r, c.g, c.b), target), c.cls == target)
                << "(" << c.r << ", " << c.g << ", " << c.b << ") as target " << target;
}

TEST(TargetClasses, NoPixelIsInTwoClasses) {
    const int levels[] = {0, 94, 95, 96, 120, 121, 122, 128, 129, 130, 255};
    for (int r : levels)
        for (int g : levels)
            for (int b : levels) {
                int classes = 0;
                for (int target = kFlux; target <= kQuan; ++target)
                    classes += PixelInClass(Rgb(r, g, b), target);
                EXPECT_LE(classes, 1) << r << " " << g << " " << b;
            }
}

TEST(TargetClasses, ATargetOutsideTheClassesIsObject) {
    for (int target : {-1, 5, 7})
        EXPECT_EQ(ValidScanTarget(target), kObject);
    EXPECT_TRUE(PixelInClass(Rgb(255, 255, 0), 7));
    EXPECT_EQ(ScanForText(7), "Scan For: ARTIFACT/STRUCTURE");
    EXPECT_EQ(ScanForText(kFlux), "Scan For: FLUX");
    EXPECT_EQ(ScanForText(kQuan), "Scan For: QUAN");
}

TEST(RadarImage, OnePixelOfTheClassAnywhereIsAHit) {
    RadarPicture picture;
    picture.Resize(150, 75);
    std::fill(picture.pixels.begin(), picture.pixels.end(), Rgb(40, 60, 90));
    EXPECT_FALSE(ImageHasTarget(picture, kFlux));
    for (std::size_t at : {std::size_t{0}, picture.pixels.size() / 2, picture.pixels.size() - 1}) {
        RadarPicture one = picture;
        one.pixels[at] = Rgb(255, 0, 255); // a fuchsia blip
        EXPECT_TRUE(ImageHasTarget(one, kFlux)) << at;
        EXPECT_FALSE(ImageHasTarget(one, kSol)) << at; // R >= 96 is no Sol
    }
    for (int target = kFlux; target <= kQuan; ++target) {
        const std::array<RadarPixel, 5> pure = {Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(0, 0, 255),
                                                Rgb(255, 0, 0), Rgb(0, 255, 0)};
        RadarPicture one = picture;
        one.pixels[100] = pure[static_cast<std::size_t>(target)];
        for (int other = kFlux; other <= kQuan; ++other)
            EXPECT_EQ(ImageHasTarget(one, other), other == target) << target << " " << other;
    }
    EXPECT_FALSE(ImageHasTarget(RadarPicture{}, kObject));
}

} // namespace
} // namespace vp
