/*
 * Checks the pieces the game shares with the overlay: where the radar sits for each screen size,
 * how the command file and blip text are parsed, how blips move and bounce, how the chat line
 * handles keys, and whether the user files it writes read back through zeph::ReadBoothChannel.
 * Each test stands on its own; only the last one touches the disk, and it works in a temporary
 * folder that it clears before and after.
 */
#include "chat_line.h"
#include "radar.h"
#include "sign_text.h"
#include "user_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace starlane {
namespace {

TEST(Radar, WhereTheScannerLooksForIt) {
    // Expected radar rectangles per resolution; the 1600 x 1200 row checks that a half-pixel edge
    // rounds to the even neighbour.
    struct Case {
        int w, h;
        RadarRect r;
    } cases[] = {
        {800, 600, {342, 520, 459, 579}},
        {1024, 768, {437, 666, 587, 741}},
        {1280, 1024, {546, 889, 734, 989}},
        {1600, 1200, {683, 1042, 917, 1159}}, // 1041.5 goes to the even neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const RadarRect r = RadarRectFor(c.w, c.h);
        EXPECT_EQ(r.left, c.r.left);
        EXPECT_EQ(r.top, c.r.top);
        EXPECT_EQ(r.right, c.r.right);
        EXPECT_EQ(r.bottom, c.r.bottom);
    }
}

TEST(Radar, CommandFileSetsBlipsModeAndChannel) {
    std::string error;
    // The text mixes CRLF and LF endings, a comment line starting with "#" and a blank line. A
    // blip's colour is either a class name or "#RRGGBB", and vx and vy may follow x and y.
    const Commands c = ParseCommands("# the scanner test\r\n"
                                     "blip flux 0.5 0.25\r\n"
                                     "\r\n"
                                     "blip #102030 0 1 0.5 -0.25\n"
                                     "docked\n"
                                     "channel SQAD\n",
                                     &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(c.blips.size(), 2u);
    EXPECT_EQ(c.blips[0].colour, 0xFF00FFu);
    EXPECT_FLOAT_EQ(c.blips[0].x, 0.5f);
    EXPECT_FLOAT_EQ(c.blips[0].y, 0.25f);
    EXPECT_EQ(c.blips[1].colour, 0x102030u);
    EXPECT_FLOAT_EQ(c.blips[1].vx, 0.5f);
    EXPECT_FLOAT_EQ(c.blips[1].vy, -0.25f);
    EXPECT_EQ(c.docked, true);
    EXPECT_EQ(c.channel, "SQAD");

    // With no lines there are no blips, and docked and channel stay unset rather than false or
    // empty.
    const Commands empty = ParseCommands("", &error);
    EXPECT_TRUE(empty.blips.empty());
    EXPECT_FALSE(empty.docked.has_value());
    EXPECT_FALSE(empty.channel.has_value());

    // A bad line is named; the good ones still count.
    const Commands bad =
        ParseCommands("flight\nblip plasma 0.5 0.5\nblip sol 2 0\nblip quan 0.1 0.9\n", &error);
    EXPECT_EQ(error, "line 2: unknown class plasma");
    ASSERT_EQ(bad.blips.size(), 1u);
    EXPECT_EQ(bad.blips[0].colour, 0x00FF00u);
    EXPECT_EQ(bad.docked, false);
}

TEST(Radar, EveryClassHasItsColourAndBlipsBounceOffTheEdges) {
    const std::pair<const char*, std::uint32_t> classes[] = {
        {"flux", 0xFF00FF}, {"object", 0xFFFF00}, {"sol", 0x0000FF}, {"oct", 0xFF0000}, {"quan", 0x00FF00}};
    // Each class name maps to one fixed colour.
    for (const auto& [name, colour] : classes) {
        std::string error;
        const auto b = ParseBlip(std::string(name) + ",0.5,0.5", &error);
        ASSERT_TRUE(b) << error;
        EXPECT_EQ(b->colour, colour) << name;
    }
    std::string error;
    EXPECT_FALSE(ParseBlip("flux,0.5", &error));
    EXPECT_FALSE(ParseBlip("flux,0.5,x", &error));

    std::vector<Blip> blips = {{0xFF00FF, 0.9f, 0.1f, 0.5f, -0.5f}};
    // After 0.4 time units, x goes 0.9 + 0.5 × 0.4 = 1.1 and reflects to 0.9, while y goes 0.1 −
    // 0.2 = −0.1 and reflects to 0.1; both velocities change sign.
    MoveBlips(blips, 0.4f); // x 1.1 -> 0.9 coming back, y -0.1 -> 0.1
    EXPECT_NEAR(blips[0].x, 0.9f, 1e-5);
    EXPECT_NEAR(blips[0].y, 0.1f, 1e-5);
    EXPECT_LT(blips[0].vx, 0);
    EXPECT_GT(blips[0].vy, 0);
}

TEST(ChatLine, TypingSendingAndClosing) {
    ChatLine chat;
    // Characters typed while the line is closed are dropped, and Enter then sends nothing.
    chat.Character('x'); // closed: not the chat's
    EXPECT_FALSE(chat.Enter());
    chat.ChannelKey(5);
    chat.ChannelKey(5); // the second press keeps it open
    EXPECT_TRUE(chat.open());
    for (char c : std::string("/selvanf"))
        chat.Character(static_cast<unsigned char>(c));
    chat.Backspace();
    chat.Character('e');
    // '\r' and 0x7F are ignored, so after the backspace removes 'f' the text is "/selvane".
    chat.Character('\r'); // no control characters
    chat.Character(0x7F);
    auto sent = chat.Enter();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->channel, 5);
    EXPECT_EQ(sent->text, "/selvane");
    // A log line is the channel number, a space, the text and a newline.
    EXPECT_EQ(ChatLogLine(*sent), "5 /selvane\n");
    EXPECT_FALSE(chat.open());

    chat.ChannelKey(1);
    chat.Character('h');
    // A channel key pressed while the line is open moves the text to the new channel.
    chat.ChannelKey(3); // switches the channel, keeps the text
    chat.Character('i');
    EXPECT_EQ(chat.channel(), 3);
    EXPECT_EQ(chat.text(), "hi");
    chat.Escape();
    EXPECT_FALSE(chat.open());
    EXPECT_FALSE(chat.Enter()); // nothing sent after Esc
    chat.ChannelKey(2);
    chat.Backspace(); // on an empty line
    EXPECT_EQ(chat.text(), "");
    // Key 6 is ignored, so the line stays open on channel 2.
    chat.ChannelKey(6); // not a channel key: still channel 2
    EXPECT_EQ(chat.channel(), 2);
}

// The files the game writes are the ones the overlay reads its channel from.
TEST(UserFiles, TheOverlayReadsTheChannelTheGameWrote) {
    const auto folder = std::filesystem::temp_directory_path() / "starlane_user_files";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string prefix = folder.string() + "/";
    std::string error;
    // "AB" is shorter than the 4-byte channel field, so it is zero-padded and reads back as "AB".
    for (const auto& [pilot, channel, shown] :
         {std::tuple{"Kestrel", "TRAD", "TRAD"}, std::tuple{"Elevenchars", "AB", "AB"}}) {
        ASSERT_TRUE(WriteUserFile(prefix, pilot, &error)) << error;
        ASSERT_TRUE(WriteChannelFile(prefix, pilot, channel, &error)) << error;
        char read[zeph::kChannelTextSize];
        const zeph::ChannelRead r = zeph::ReadBoothChannel(prefix.c_str(), read);
        EXPECT_TRUE(r.channelRead) << pilot;
        EXPECT_STREQ(read, shown);
    }
    // A folder that does not exist makes the write fail, and the message names the user.bin path.
    EXPECT_FALSE(WriteUserFile((folder / "missing" / "").string(), "Kestrel", &error));
    EXPECT_NE(error.find("user.bin"), std::string::npos);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace starlane
