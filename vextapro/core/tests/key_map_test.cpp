// The rules of the key map: matching, key names and the first key down in a keyboard state.
#include "core/tests/core_fakes.h"

#include "core/key_map.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::FakeKeyOutput;

TEST(KeyMapRules, Matching) {
    struct Case {
        int code, vk;
        bool matches;
    } cases[] = {
        {301, 45, true}, // the extended Insert matches the keypad's Insert too
        {45, 45, true},    {301, 46, false},  {-1, 255, false}, // no key matches nothing
        {255, 255, false}, {511, 255, false}, {19, 19, true},   {19 + 512, 19, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeMatches(c.code, c.vk), c.matches) << c.code << " " << c.vk;
}

TEST(KeyMapRules, KeyNames) {
    FakeKeyOutput layout; // scan code: 100 + vk % 100 unless listed
    layout.names = {{145, "Insert"}, {100 + 12, "Num Clear"}};
    EXPECT_EQ(KeyName(1, layout), "L_Button");
    EXPECT_EQ(KeyName(2, layout), "R_Button");
    EXPECT_EQ(KeyName(4, layout), "M_Button");
    EXPECT_EQ(KeyName(19, layout), "Pause");
    EXPECT_EQ(KeyName(301, layout), "Insert (ext)"); // the extended flag reaches the layout
    EXPECT_EQ(KeyName(45, layout), "Insert");
    EXPECT_EQ(KeyName(27, layout), "Key1");
    layout.names[145] = std::string(40, 'x');
    EXPECT_EQ(KeyName(45, layout), std::string(31, 'x'));
    EXPECT_EQ(KeyCaption(-1, layout), "");
    EXPECT_EQ(KeyCaption(255, layout), "");
    EXPECT_EQ(KeyCaption(13, layout), "Key28");
}

TEST(KeyMapRules, FirstKeyDown) {
    std::array<std::uint8_t, 256> state{};
    EXPECT_EQ(FirstKeyDown(state, 0), -1);
    state[200] = 0x01; // toggled, not down
    EXPECT_EQ(FirstKeyDown(state, 0), -1);
    state[1] = 0x80;
    state[160] = 0x81;
    state[16] = 0x80;
    EXPECT_EQ(FirstKeyDown(state, 0), 1);
    EXPECT_EQ(FirstKeyDown(state, 2), 16);
    EXPECT_EQ(FirstKeyDown(state, 17), 160);
    EXPECT_EQ(FirstKeyDown(state, 161), -1);
}

} // namespace
} // namespace vp
