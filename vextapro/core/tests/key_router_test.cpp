// The key router: every route whose match takes the key runs, in the order of the steps whatever
// the order the features added them; a route on a key function follows the key map live and a
// function without a key takes no key; a route may end the dispatch.
#include "core/key_router.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vp {
namespace {

constexpr KeyEvent Pressed(int vk, bool extended = false) {
    return {vk, KeyAction::Pressed, extended};
}
constexpr KeyEvent Released(int vk) {
    return {vk, KeyAction::Released, false};
}

struct Router : ::testing::Test {
    KeyRouter router;
    std::array<int, kKeyFunctionCount> keys{};
    std::vector<std::string> ran;

    void SetUp() override {
        keys.fill(kNoKey);
        router.SetKeyMap([this](KeyFunction f) { return keys[static_cast<std::size_t>(f)]; });
    }
    void Add(KeyStep step, KeyMatch match, std::string name, KeyRoute route = KeyRoute::Continues) {
        router.Add(
            step, std::move(match), [this, name](const KeyEvent&) { ran.push_back(name); }, route);
    }
    std::vector<std::string> Dispatch(const KeyEvent& event) {
        ran.clear();
        router.Dispatch(event);
        return ran;
    }
};

TEST_F(Router, EveryRouteThatTakesTheKeyRunsInTheOrderOfTheSteps) {
    keys[kmDisplay] = 301;   // the extended Insert
    keys[kmStartScan] = 301; // the same key carries a second function
    keys[kmMacHot] = 145;
    // Added out of order, as features made in another order would add them.
    Add(KeyStep::ToggleDisplay, KeyMatch::Mapped(kmDisplay), "display");
    Add(KeyStep::MacroKey, KeyMatch::Mapped(kmMacHot), "macro key");
    Add(KeyStep::EnableScan, KeyMatch::Mapped(kmStartScan), "scan");
    Add(KeyStep::AnyKeyPressed, KeyMatch::AnyKey(), "any press");
    Add(KeyStep::EnableScanConsole, KeyMatch::Mapped(kmStartScan), "scan console");
    Add(KeyStep::HeldKeysUp, KeyMatch::Mapped(kmMacHot), "macro key up");
    using V = std::vector<std::string>;
    EXPECT_EQ(Dispatch(Pressed(45, true)), (V{"any press", "scan", "scan console", "display"}));
    EXPECT_EQ(Dispatch(Pressed(45)), (V{"any press", "scan", "scan console", "display"})); // keypad Insert
    EXPECT_EQ(Dispatch(Pressed(145)), (V{"any press", "macro key"}));
    EXPECT_EQ(Dispatch(Released(145)), (V{"macro key up"}));
    EXPECT_EQ(Dispatch({145, KeyAction::Repeat, false}), V{});
    // The key map is read at each event: a function moved to another key follows at once.
    keys[kmStartScan] = 106;
    EXPECT_EQ(Dispatch(Pressed(45)), (V{"any press", "display"}));
    EXPECT_EQ(Dispatch(Pressed(106)), (V{"any press", "scan", "scan console"}));
}

TEST_F(Router, FunctionsWithoutAKeyTakeNoKeyNotEvenTheNoKeyCode) {
    Add(KeyStep::ToggleDisplay, KeyMatch::Mapped(kmDisplay), "display");
    Add(KeyStep::MacroKey, KeyMatch::Mapped(kmMacHot), "macro key");
    for (const int none : {kNoKey, 255, 511}) {
        keys[kmDisplay] = none;
        keys[kmMacHot] = none;
        EXPECT_TRUE(Dispatch(Pressed(255)).empty()) << none;
        EXPECT_TRUE(router.Is(kmDisplay, 45) == false) << none;
    }
}

TEST_F(Router, MatchesCombineAndARouteMayEndTheDispatch) {
    keys[kmNextSel] = 9; // Tab carries Next Selvane
    Add(KeyStep::PrintScreen, KeyMatch::Key(kVkSnapshot), "capture", KeyRoute::Ends);
    Add(KeyStep::ChatReset,
        KeyMatch::Key(kVkTab).Or(KeyMatch::Key(kVkEscape)).Except(KeyMatch::Mapped(kmNextSel)), "chat reset");
    Add(KeyStep::MacroHotKeys, KeyMatch::AnyKey(), "macro hot keys");
    Add(KeyStep::FunctionKeys, KeyMatch::Keys(kVkF1, kVkF12), "function key");
    using V = std::vector<std::string>;
    EXPECT_EQ(Dispatch(Released(kVkSnapshot)), V{"capture"}); // nothing after it
    EXPECT_EQ(Dispatch(Released(kVkEscape)), (V{"chat reset", "macro hot keys"}));
    EXPECT_EQ(Dispatch(Released(kVkTab)), V{"macro hot keys"});
    EXPECT_EQ(Dispatch(Pressed(kVkF1)), V{"function key"});
    EXPECT_EQ(Dispatch(Pressed(kVkF12)), V{"function key"});
    EXPECT_EQ(Dispatch(Pressed(kVkF12 + 1)), V{});
}

} // namespace
} // namespace vp
