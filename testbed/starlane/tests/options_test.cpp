/*
 * Checks how command-line options are parsed and how a 24-bit BMP is encoded. The first test feeds
 * one option of each kind and then an empty list, to check both the parsed values and the
 * defaults. The second test checks that each bad argument list fails with a message naming its
 * option. The last test checks where each pixel byte sits in the encoded file.
 */
#include "bmp_file.h"
#include "options.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace starlane {
namespace {

TEST(StarlaneOptions, ParsesEveryOption) {
    std::string error;
    // Every option, written as a player would type them (no value holds a space).
    const std::string line =
        "--size 1024x768 --docked --frames 40 --capture-at 5 --capture-at 30 "
        "--out C:\\tmp\\shot --events T1 --warmup 3 --frame-times --reset-at 7 "
        "--borderless --pilot Elevenchars --channel SQAD --commands radar.txt "
        "--blip oct,0.25,0.75 --blip sol,0,1,0.5,0 --chat-log C:\\chat.log --line-file L.txt "
        "--lit --quad --quad-blocks 20 --load 12 --still";
    std::vector<std::string> args;
    // Splits the line at single spaces; taking the min with the line size lets the last word run
    // to the end, and at = end + 1 then passes the size and stops the loop, so "a b" gives "a" and
    // "b".
    for (std::size_t at = 0, end = 0; at < line.size(); at = end + 1) {
        end = std::min(line.find(' ', at), line.size());
        args.push_back(line.substr(at, end - at));
    }
    const auto o = ParseOptions(args, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->width, 1024);
    EXPECT_EQ(o->height, 768);
    EXPECT_TRUE(o->docked);
    EXPECT_EQ(o->frames, 40);
    // A repeated --capture-at adds to the list in the order given rather than replacing it.
    EXPECT_EQ(o->captureAt, (std::vector<int>{5, 30}));
    EXPECT_EQ(o->out, "C:\\tmp\\shot");
    EXPECT_EQ(o->events, "T1");
    EXPECT_EQ(o->warmup, 3);
    EXPECT_TRUE(o->frameTimes);
    EXPECT_EQ(o->resetAt, 7);
    EXPECT_TRUE(o->borderless);
    EXPECT_EQ(o->pilot, "Elevenchars");
    EXPECT_EQ(o->channel, "SQAD");
    EXPECT_EQ(o->commands, "radar.txt");
    ASSERT_EQ(o->blips.size(), 2u);
    EXPECT_EQ(o->blips[0].colour, 0xFF0000u);
    EXPECT_FLOAT_EQ(o->blips[0].y, 0.75f);
    // In "sol,0,1,0.5,0" the fields are the class, x, y, vx and vy, so 0.5 lands in vx.
    EXPECT_FLOAT_EQ(o->blips[1].vx, 0.5f);
    EXPECT_EQ(o->chatLog, "C:\\chat.log");
    EXPECT_EQ(o->lineFile, "L.txt");
    EXPECT_TRUE(o->lit);
    EXPECT_TRUE(o->quad);
    EXPECT_EQ(o->quadBlocks, 20);
    EXPECT_EQ(o->load, 12);
    EXPECT_TRUE(o->still);
    EXPECT_TRUE(o->still);
    // An empty argument list still parses, giving every default.
    const auto d = ParseOptions({}, &error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width, 800);
    EXPECT_EQ(d->height, 600);
    EXPECT_FALSE(d->docked);
    EXPECT_FALSE(d->borderless || d->lit || d->quad);
    EXPECT_EQ(d->pilot, "Kestrel");
    EXPECT_EQ(d->channel, "TRAD");
    EXPECT_EQ(d->load, 0);
}

TEST(StarlaneOptions, RejectsBadValuesWithAMessage) {
    // Each list is either missing a value or out of range: "TwelveCharsX" is one character past
    // the 11-byte pilot name, "FIVES" is past the 4-byte channel, "2" is outside the radar's 0 to
    // 1, and "ion" is no known class.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--size", "800"},
                                               {"--size", "10x10"},
                                               {"--size", "800x600x"},
                                               {"--frames", "-1"},
                                               {"--frames"},
                                               {"--capture-at", "0"},
                                               {"--out", ""},
                                               {"--pilot", "TwelveCharsX"},
                                               {"--pilot", ""},
                                               {"--channel", "FIVES"},
                                               {"--blip", "flux,2,0"},
                                               {"--blip", "ion,0,0"},
                                               {"--load", "-3"},
                                               {"--quad-blocks", "0"},
                                               {"--bogus"}}) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, &error)) << args[0];
        // The message has to contain the offending option itself, such as "--size", not just
        // report a failure.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(StarlaneBmp, BottomUpRowsPaddedToFourBytes) {
    const std::uint32_t px[] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    // With a width of 1 and a row stride of 2, only 0x112233 and 0x778899 are encoded; each 3-byte
    // row is padded to 4, so 54 header bytes plus 2 × 4 give 62.
    const auto b = EncodeBmp24(1, 2, px, 2); // one column of a two-pixel-wide buffer
    ASSERT_EQ(b.size(), 54u + 2 * 4);
    EXPECT_EQ(b[0], 'B');
    // Pixels are stored blue byte first, so 0x778899 becomes 99 88 77 at bytes 54 to 56, with
    // padding at 57; 0x112233 then starts at 58.
    EXPECT_EQ(b[54], 0x99); // bottom row first: the second row's pixel
    EXPECT_EQ(b[56], 0x77);
    EXPECT_EQ(b[58], 0x33); // then the top row
    EXPECT_EQ(b[60], 0x11);
}

} // namespace
} // namespace starlane
