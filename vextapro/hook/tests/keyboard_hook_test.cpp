// The hook link on its own: the key map's settings, the held-key flags through the router, and the
// window's own key messages, which count only while the KeyMap tab is active.
#include "core/tests/core_fakes.h"
#include "hook/keyboard_hook.h"
#include "hook/tests/hook_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

struct HookHarness : testing::CoreHarness {
    testing::FakeHookLibrary library;
    testing::FakeSharedBlocks blocks;
    testing::FakeScreenPhoto photo;
    bool keyMapTab = false;
    int tabFocus = 0;
    KeyboardHook Hook{core,
                      {.hookLibrary = library, .blocks = blocks, .screenPhoto = photo, .sound = photo},
                      {.windowHandle = [] { return std::uintptr_t{0x1234}; },
                       .keyMapTabActive = [this] { return keyMapTab; },
                       .focusTabs = [this] { ++tabFocus; }}};
};

TEST(KeyboardHookAlone, TheKeyMapIsReadWithItsNamesAndWrittenInPanelOrder) {
    HookHarness h;
    h.keys.names = {{145, "Insert"}};
    h.ini.Set("KeyMap", "KM1", "0x12D");
    h.ini.Set("KeyMap", "KM7", "garbage");
    h.ini.Set("KeyMap", "KM10", "-1");
    h.ini.Set("Setup", "PhotoEnabled", "1");
    h.Hook.Load(h.core.ini);
    EXPECT_EQ(h.Hook.KeyPanels[kmDisplay].Tag(), 301);
    EXPECT_EQ(h.Hook.KeyPanels[kmDisplay].Caption(), "Insert (ext)");
    EXPECT_EQ(h.Hook.KeyPanels[kmMacHot].Tag(), 145); // the default
    EXPECT_EQ(h.Hook.KeyPanels[kmF1].Caption(), "");
    EXPECT_TRUE(h.Hook.cbScrnCapEna.Checked());
    h.ini.writes.clear();
    h.Hook.Save(h.core.ini);
    std::vector<std::string> expected;
    for (int n = 1; n <= kKeyFunctionCount; ++n)
        expected.push_back("KeyMap/KM" + std::to_string(n));
    EXPECT_EQ(h.ini.WrittenKeys(), expected);
    EXPECT_EQ(h.ini.Get("KeyMap", "KM10"), "-1");
}

TEST(KeyboardHookAlone, HeldFlagsFollowTheirKeysThroughTheRouter) {
    HookHarness h;
    HeldKeys& held = h.core.Held;
    h.Hook.OnHookKey({kVkShift, KeyAction::Pressed, false});
    h.Hook.OnHookKey({kVkControl, KeyAction::Pressed, true});
    h.Hook.OnHookKey({145, KeyAction::Pressed, false}); // Scroll Lock: the Macro HotKey
    EXPECT_TRUE(held.ShiftHeld && held.CtrlHeld && held.MacroKeyHeld && held.MacroArmed);
    EXPECT_TRUE(held.LastKeyExtended == false);
    h.Hook.OnHookKey({kVkShift, KeyAction::Released, false});
    h.Hook.OnHookKey({kVkControl, KeyAction::Released, false});
    h.Hook.OnHookKey({145, KeyAction::Released, false});
    EXPECT_FALSE(held.ShiftHeld || held.CtrlHeld || held.MacroKeyHeld || held.MacroArmed);
}

TEST(KeyboardHookAlone, TheWindowsKeyMessagesCountOnlyOnTheKeyMapTab) {
    HookHarness h;
    h.Hook.InstallMessageHook();
    ASSERT_TRUE(h.clock.keyMessageHook);
    h.clock.keyMessageHook({kVkPause, KeyAction::Pressed, true});
    EXPECT_FALSE(h.Hook.PauseSeen);
    EXPECT_EQ(h.Hook.KeyDownSeen, kNoKey);
    h.keyMapTab = true;
    h.clock.keyMessageHook({kVkPause, KeyAction::Pressed, true});
    EXPECT_TRUE(h.Hook.PauseSeen);
    EXPECT_EQ(h.Hook.KeyDownSeen, kVkPause | kExtendedKeyBit);
    EXPECT_TRUE(h.core.Held.LastKeyExtended);
    h.Hook.KeyDownSeen = kNoKey;
    h.clock.keyMessageHook({65, KeyAction::Released, false}); // a release is no key down
    EXPECT_FALSE(h.Hook.PauseSeen);
    EXPECT_EQ(h.Hook.KeyDownSeen, kNoKey);
    h.Hook.RemoveMessageHook();
    EXPECT_FALSE(h.clock.keyMessageHook);
}

} // namespace
} // namespace vp
