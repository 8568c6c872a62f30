// The settings file's value rules: whole numbers, the 2047-character cut, defaults, refused writes.
#include "core/tests/core_fakes.h"

#include "core/ini_file.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::FakeProfileStore;

TEST(ProfileInt, ConvertsDecimalAndHexAndFallsBackOnGarbage) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"301", 301},
        {"0x12D", 301},
        {"0X12d", 301},
        {"$12D", 301},
        {"-5", -5},
        {"+7", 7},
        {"  42", 42},
        {"0x", -99},
        {"$", -99},
        {"abc", -99},
        {"12abc", -99},
        {"12 ", -99},
        {"", -99},
        {"-", -99},
        {"2147483647", 2147483647},
        {"2147483648", -99},
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"0x100000000", -99},
        {"1.5", -99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseProfileInt(c.text, -99), c.expected) << '"' << c.text << '"';
}

TEST(IniFile, ReadsAtMost2047CharactersAndMissingKeysGiveDefaults) {
    FakeProfileStore store;
    IniFile ini(store);
    store.Set("Commands", "CmdList", std::string(3000, 'x'));
    store.Set("Setup", "Empty", "");
    store.Set("Setup", "Garbage", "twelve");
    store.Set("Setup", "Flag", "2");
    EXPECT_EQ(ini.ReadString("Commands", "CmdList", "").size(), 2047u);
    EXPECT_EQ(ini.ReadString("Setup", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Setup", "Empty", "dflt"), "");
    EXPECT_EQ(ini.ReadInteger("Setup", "Empty", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Setup", "Garbage", 5), 5);
    EXPECT_TRUE(ini.ReadBool("Setup", "Flag", false));
    EXPECT_FALSE(ini.ReadBool("Setup", "Garbage", false));
    EXPECT_TRUE(ini.ReadBool("Setup", "Garbage", true));
}

TEST(IniFile, RefusedWriteRaisesAndKeepsEarlierWrites) {
    FakeProfileStore store;
    IniFile ini(store);
    ini.WriteInteger("Setup", "A", 1);
    store.refuseAfter = 1;
    try {
        ini.WriteBool("Setup", "B", true);
        FAIL() << "no error";
    } catch (const VpError& e) {
        EXPECT_STREQ(e.what(), "Unable to write to C:\\Vexta\\vextapro.ini");
    }
    EXPECT_EQ(store.Get("Setup", "A"), "1");
    EXPECT_FALSE(store.Get("Setup", "B"));
}

} // namespace
} // namespace vp
