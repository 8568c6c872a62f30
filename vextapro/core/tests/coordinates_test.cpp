// Coordinates in tenths: what reads as a coordinate, rounding, the shortest form written back,
// and distances far beyond what 32-bit squares hold.
#include "core/coordinates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vp {
namespace {

TEST(Coordinates, WordsReadAsTenths) {
    struct Case {
        const char* word;
        std::optional<int> tenths;
    };
    for (const Case& c : {Case{"12.5", 125},
                          Case{"-7.25", -73},
                          Case{"3", 30},
                          Case{"+4.", 40},
                          Case{".5", 5},
                          Case{"1e2", 1000},
                          Case{"0.04", 0},
                          Case{"100000000", 1'000'000'000},
                          Case{"100000000.1", std::nullopt},
                          Case{"", std::nullopt},
                          Case{".", std::nullopt},
                          Case{"12,5", std::nullopt},
                          Case{"1.2.3", std::nullopt},
                          Case{"WayPoint", std::nullopt},
                          Case{" 1", std::nullopt},
                          Case{"1e", std::nullopt},
                          Case{"0x10", std::nullopt},
                          Case{"inf", std::nullopt},
                          Case{"nan", std::nullopt},
                          Case{"1e999", std::nullopt}})
        EXPECT_EQ(ParseTenths(c.word), c.tenths) << c.word;
}

TEST(Coordinates, TenthsWrittenInTheShortestForm) {
    struct Case {
        long long tenths;
        const char* text;
    };
    for (const Case& c : {Case{123, "12.3"}, Case{50, "5"}, Case{0, "0"}, Case{5, "0.5"}, Case{-3, "-0.3"},
                          Case{-72, "-7.2"}, Case{-70, "-7"}, Case{46341, "4634.1"}})
        EXPECT_EQ(FormatTenths(c.tenths), c.text) << c.tenths;
}

// 32-bit squares overflow from 46341 tenths (4634.1 units) on; the sum is taken in 64 bits.
TEST(Coordinates, DistanceBeyondThirtyTwoBitSquares) {
    EXPECT_EQ(DistanceTenths(100, 0, 0, 130, 40, 0), 50);
    EXPECT_EQ(DistanceTenths(0, 0, 0, 50000, 0, 0), 50000);
    EXPECT_EQ(DistanceTenths(-60000, 0, 0, 60000, 0, 0), 120000);
    EXPECT_EQ(DistanceTenths(0, 0, 0, 30000, 40000, 0), 50000);
    EXPECT_EQ(DistanceTenths(-1'000'000'000, -1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000,
                             1'000'000'000),
              3'464'101'615LL);
    // Even the extremes of the 32-bit range measure without wrapping.
    EXPECT_EQ(
        DistanceTenths(-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 2147483647),
        7'439'101'572LL);
}

} // namespace
} // namespace vp
