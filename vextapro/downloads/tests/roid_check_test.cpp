// The pure parts of the database and version check.
#include "downloads/roid_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(RoidCheck, DatesCompareAsNumbersWithoutTheirHyphens) {
    const struct {
        const char* reply;
        const char* local;
        std::optional<bool> newer;
    } cases[] = {
        {"08-17-02", "00-00-00", true},  // a first download
        {"08-17-02", "08-17-02", false}, // current
        {"08-17-02", "08-18-02", false}, // local newer
        {"01-02-03", "12-31-02", false}, // month first: compared as numbers, not as dates
        {" 08-17-02", "-08-17-02", false},
        {"+081702", "81701", true},
        {"9223372036854775807", "9223372036854775806", true},
        {"08-17-02\n", "00-00-00", std::nullopt}, // not a whole number: a conversion error
        {"<html>", "00-00-00", std::nullopt},
        {"", "00-00-00", std::nullopt},
        {"08-17-02", "", std::nullopt},
        {"08-17-02", "--", std::nullopt},
        {"99999999999999999999", "0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vp::ServerDatabaseIsNewer(c.reply, c.local), c.newer) << c.reply << " / " << c.local;
    EXPECT_EQ(vp::DateNumber("08-17-02"), 81702);
}

TEST(RoidCheck, VersionsCompareCharacterByCharacter) {
    EXPECT_TRUE(vp::UpdateAvailable("2.5", "2.6"));
    EXPECT_TRUE(vp::UpdateAvailable("3.11", "3.11a")); // a longer reply sorts after
    EXPECT_FALSE(vp::UpdateAvailable("2.9", "2.10"));  // by characters, so no notice
    EXPECT_FALSE(vp::UpdateAvailable("3.11", "3.11"));
    EXPECT_FALSE(vp::UpdateAvailable("3.11", "3.1"));
    EXPECT_FALSE(vp::UpdateAvailable("a", "B")); // case-sensitive: "B" sorts before "a"
}

TEST(RoidCheck, TheVersionRequestCarriesVersionAndCode) {
    EXPECT_EQ(vp::VersionRequestUrl("http://db.example/vextabeta/_tracking.php?id=", "2.5",
                                    "0123456789ABCDEFGHIJKy"),
              "http://db.example/vextabeta/_tracking.php?id=2.5_0123456789ABCDEFGHIJKy");
    // Every character a code can hold ("0" to "y"); those a query may not carry are encoded.
    std::string code;
    for (char c = '0'; c <= 'y'; ++c)
        code += c;
    EXPECT_EQ(
        vp::VersionRequestUrl("?id=", "3.11", code),
        "?id=3.11_0123456789:;%3C=%3E?@ABCDEFGHIJKLMNOPQRSTUVWXYZ%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxy");
}

TEST(RoidCheck, ReceivedBytesAreReducedTo7Bits) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string reduced = vp::ReduceTo7Bits(all);
    ASSERT_EQ(reduced.size(), 256u);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(static_cast<unsigned char>(reduced[c]), c & 0x7f) << c;
}

TEST(RoidCheck, ARawDatabaseNeedsMoreThan100Characters) {
    EXPECT_FALSE(vp::RawDatabaseUsable(""));
    EXPECT_FALSE(vp::RawDatabaseUsable(std::string(100, 'x')));
    EXPECT_TRUE(vp::RawDatabaseUsable(std::string(101, 'x')));
}

} // namespace
