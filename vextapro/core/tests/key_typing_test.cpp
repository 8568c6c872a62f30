// TypeKeys and SendChatLine against a keyboard that records every key and echoes it into a key
// handler when pumped: the byte codes, the Shift rules, HoldKeys, the pause after function keys.
#include "core/key_typing.h"
#include "core/tests/core_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FakeKeyOutput;

struct Typing : ::testing::Test {
    FakeKeyOutput keys;
    std::vector<unsigned> delays;
    KeyTyper typer{keys, [this](unsigned ms) { delays.push_back(ms); }};

    std::string Type(const std::string& text) {
        keys.events.clear();
        typer.TypeKeys(text);
        return keys.Trace();
    }
};

TEST_F(Typing, EachByteCodeBecomesItsKey) {
    struct Case {
        std::string text;
        const char* trace;
    };
    const std::vector<Case> cases = {
        {"a", "+65 -65"},
        {"A", "+16 +65 -65 -16"}, // the layout needs Shift: pressed around the key
        {"/selvane 1", "+191 -191 +83 -83 +69 -69 +76 -76 +86 -86 +65 -65 +78 -78 +69 -69 +32 -32 +49 -49"},
        {"!", "+16 +49 -49 -16"},
        {"\b\t\r\x12\x1b", "+8 -8 +9 -9 +13 -13 +18 -18 +27 -27"},
        {std::string(1, '\0') + "\x1f", "+0 -0 +31 -31"},
        {"\xe4\xef", "+112 -112 +123 -123"}, // F1, F12
        {"\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9", "+36 -36 +35 -35 +38 -38 +40 -40 +37 -37 +39 -39 "
                                                     "+33 -33 +34 -34 +45 -45 +46 -46"}, // navigation
        {"\xfa\xfb\xfc\xfd\xfe\xff", "+16 -16 +17 -17 +18 -18"},                         // modifiers
        {"\xfaq\xfb", "+16 +81 -81 -16"}, // held Shift: no automatic Shift
        {"\xfc"
         "A\xfd",
         "+17 +65 -65 -17"}, // held Ctrl: no automatic Shift either
        {"\xfe"
         "A\xff"
         "A",
         "+18 +65 -65 -18 +16 +65 -65 -16"}, // released: the rule is back
        {"a\x80z", "+65 -65 +90 -90"},       // no key in the layout: nothing typed
    };
    for (const Case& c : cases)
        EXPECT_EQ(Type(c.text), c.trace) << c.text;
}

TEST_F(Typing, EveryKeyCarriesAScanCodeAndOnlyNavigationKeysAreExtended) {
    std::string all;
    for (int code = 0; code < 256; ++code)
        all += static_cast<char>(code);
    Type(all);
    ASSERT_FALSE(keys.events.empty());
    for (const auto& e : keys.events) {
        EXPECT_NE(e.scan, 0) << e.vk;
        EXPECT_EQ(e.scan, e.vk == 16 ? 42 : keys.ScanCode(e.vk)) << e.vk;
        const bool navigation = (e.vk >= 33 && e.vk <= 40) || e.vk == 45 || e.vk == 46;
        // Codes 33..40, 45, 46 also come from characters ("!" is Shift+1, not vk 33): only the
        // keys typed by the codes 240 to 249 are extended.
        if (e.extended) {
            EXPECT_TRUE(navigation) << e.vk;
        }
    }
    std::size_t extended = 0;
    for (const auto& e : keys.events)
        extended += e.extended ? 1 : 0;
    EXPECT_EQ(extended, 20u); // ten keys, down and up
}

TEST_F(Typing, EachKeyIsHandledBeforeTheNextIsSentAndFunctionKeysPause) {
    std::vector<std::string> seen;
    keys.echo = [&](const KeyEvent& e) {
        seen.push_back(std::to_string(e.virtualKey) + (e.Released() ? "u" : "d") + "@" +
                       std::to_string(keys.events.size()));
    };
    Type("a\xe8"
         "b");
    // Each key's down and up reach the handler before the next key goes out.
    EXPECT_EQ(seen, (std::vector<std::string>{"65d@2", "65u@2", "116d@4", "116u@4", "66d@6", "66u@6"}));
    EXPECT_EQ(keys.pumps, 3);
    EXPECT_EQ(delays, (std::vector<unsigned>{100}));
}

TEST_F(Typing, HoldKeysSendsNoKeyUpButExplicitReleasesStill) {
    typer.HoldKeys = true;
    EXPECT_EQ(Type("\x12"), "+18");
    EXPECT_EQ(Type("A"), "+16 +65 -16");
    EXPECT_EQ(Type("\xfe\xff"), "+18 -18");
    typer.HoldKeys = false;
    EXPECT_EQ(Type("\r\x12"), "+13 -13 +18 -18");
}

TEST_F(Typing, SendChatLineClearsOpensTheChannelAndTypesTheText) {
    bool selvanePending = false;
    ChatTyping chat(typer, selvanePending);
    chat.ClearLineText.assign(60, '\b');
    struct Case {
        bool clearFirst;
        int channel;
        int functionKey; // the channel key typed twice
        std::size_t backspaces;
    };
    for (const Case& c : {Case{true, 3, 114, 60}, Case{false, 1, 112, 0}, Case{false, 0, 116, 0},
                          Case{false, 6, 116, 0}, Case{false, -2, 116, 0}}) {
        keys.events.clear();
        chat.SendChatLine("hi", c.clearFirst, c.channel);
        std::string expected;
        for (std::size_t i = 0; i < c.backspaces; ++i)
            expected += "+8 -8 ";
        const std::string f = std::to_string(c.functionKey);
        expected += "+" + f + " -" + f + " +" + f + " -" + f + " +72 -72 +73 -73";
        EXPECT_EQ(keys.Trace(), expected) << c.channel;
    }
}

// The console menu's pending position ends with the next line typed into the chat, before its
// first key (the keys typed come back through the key handler, which must see it cleared).
TEST_F(Typing, SendChatLineClearsSelvanePendingBeforeItsFirstKey) {
    bool selvanePending = true;
    ChatTyping chat(typer, selvanePending);
    std::vector<bool> seen;
    keys.echo = [&](const KeyEvent&) { seen.push_back(selvanePending); };
    chat.SendChatLine("x", false, 5);
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.front());
    EXPECT_FALSE(selvanePending);
}

} // namespace
} // namespace vp
