// Shared by the proxy's end-to-end tests: a stand-in main program (the test itself) loads
// zephcomms.dll and sets the overlay up; the stand-in game runs with the proxy beside it and
// saves its back buffer; the same game without the proxy gives the reference frame. The test
// programs take the paths of the build as arguments (see main in proxy_e2e.cpp).
#pragma once

#include "comms_link.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace e2e {

struct Paths {
    std::string game, proxy, countingProxy, comms, work;
    std::string resources; // the proxy's bitmaps as the build drew them
};
extern Paths g_paths;

inline constexpr int kFrames = 30;

class ProxyTest : public testing::Test {
protected:
    void SetUp() override;

    // The main program's part: comms loaded, the console set up and shown.
    void StartComms(int x, int y, int alpha, int red, int green, int blue, bool wide, int speed,
                    bool failsafe = false);
    // The main program's part with the console hidden: only the overlays the test sets.
    void StartCommsQuiet();
    // Runs a game copy for kFrames frames (or more) and loads the capture it saved.
    Image Shot(bool withProxy, const std::string& extra, int frame = kFrames, int frames = kFrames);

    std::string dir_, gameDir_, plainDir_, events_;
    CommsLink comms_;
};

// Counts pixels that differ outside the boxes (each with a one-pixel band around it left out).
int ChangedOutside(const Image& shot, const Image& reference, std::initializer_list<Box> boxes);

// Where the sign of the given screen width is drawn (the logo sprite; the fail-safe copy).
Box SignBox(int screenWidth);
Box FailsafeSignBox(int screenWidth);

} // namespace e2e

#define EXPECT_COLOUR(actual, expected, tolerance)                                                           \
    EXPECT_LE(e2e::ChannelDistance(actual, expected), tolerance)                                             \
        << std::hex << "got 0x" << (actual) << ", expected 0x" << (expected)
