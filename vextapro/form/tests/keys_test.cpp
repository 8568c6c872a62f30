// The keyboard-hook link and key map in the program: loading the hook library, the two shared
// blocks, the dispatch of the hook's key messages to the features, the KeyMap tab's key capture
// and the screen capture on Print Screen.
#include "form/tests/form_harness.h"

#include "core/key_map.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::FormHarness;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kExt = hook::kFlagExtended;
constexpr std::uint32_t kUp = hook::kFlagReleased;
constexpr std::uint32_t kHookRepeat = hook::kFlagWasDown;
constexpr int kVkScrollLock = 145;
constexpr int kVkF8 = 119;

// ---- loading the hook and the shared blocks ---------------------------------------------------------

Bytes BlockBytes(FormHarness& h, const std::string& name, std::size_t n) {
    auto* b = h.blocks.Find(name);
    return b ? Bytes(b->bytes.begin(), b->bytes.begin() + static_cast<std::ptrdiff_t>(n)) : Bytes{};
}

TEST(KeyboardHook, StartLoadsTheLibraryStoresTheWindowAndSwitchesItOn) {
    FormHarness h;
    h.Start();
    EXPECT_EQ(h.hook.calls,
              (std::vector<std::string>{"Load(C:\\Vexta\\SelHook.dll)", "BindExports", "HookOn"}));
    EXPECT_EQ(BlockBytes(h, "SelHookMMF", 4), (Bytes{0x3C, 0x0A, 0x02, 0x00}));
    EXPECT_EQ(h.blocks.Find("SelHookMMF")->bytes.size(), 4u);
    EXPECT_TRUE(h.view.errors.empty());
    ASSERT_TRUE(h.clock.keyMessageHook);

    // The steps' debug lines (the box is ticked only at the end of the creation).
    h.debug.lines.clear();
    h.form->Hook.SetKeyBoardHook();
    EXPECT_EQ(h.debug.lines, (std::vector<std::string>{"VextaPro: Loading SelHook.dll",
                                                       "VextaPro: Assingning SelHook.dll functions",
                                                       "VextaPro: Creating SelHook MMF",
                                                       "VextaPro: Calling SelHook_HookOn function"}));

    h.form->FormDestroy();
    EXPECT_EQ(h.hook.calls.back(), "Free");
    EXPECT_FALSE(h.blocks.Find("SelHookMMF")->open);
    EXPECT_FALSE(h.blocks.Find("vxtkeymmf")->open);
    EXPECT_FALSE(h.clock.keyMessageHook); // the message hook is removed last
}

TEST(KeyboardHook, EachFailureIsReportedWithItsTextAndTheCreationGoesOn) {
    struct Case {
        const char* what;
        std::function<void(FormHarness&)> arrange;
        const char* error;
        int hookOffs; // at the end: HookOff is called whenever it was bound
    } cases[] = {
        {"no library", [](FormHarness& h) { h.hook.loadable = false; }, "Can not load DLL", 0},
        {"no HookOff", [](FormHarness& h) { h.hook.hasHookOff = false; },
         "Cannot find the required DLL functions", 0},
        {"no HookOn", [](FormHarness& h) { h.hook.hasHookOn = false; },
         "Cannot find the required DLL functions", 1},
        {"no block", [](FormHarness& h) { h.blocks.refuse.insert("SelHookMMF"); }, "Error while create file",
         1},
        {"unmappable", [](FormHarness& h) { h.blocks.unmappable = true; }, "Error while create file", 1},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.ini.Set("Console", "WideConsole", "1");
        c.arrange(h);
        TForm1& f = h.Start();
        EXPECT_EQ(h.view.errors, std::vector<std::string>{c.error}) << c.what;
        EXPECT_EQ(std::count(h.hook.calls.begin(), h.hook.calls.end(), "HookOn"), 0) << c.what;
        EXPECT_TRUE(f.Overlay.cbWideConsole.Checked()) << c.what; // the later steps ran
        f.FormDestroy();
        EXPECT_EQ(std::count(h.hook.calls.begin(), h.hook.calls.end(), "HookOff"), c.hookOffs) << c.what;
        EXPECT_FALSE(h.hook.loaded) << c.what;
    }
}

TEST(KeyConfigBlock, WrittenAtStartOnShowHideAndDebugChangesButNotOnReassignment) {
    FormHarness h;
    TForm1& f = h.Start();
    // Defaults: Insert, arrows, Pause, Scroll Lock, keypad - and *; DebugOutput on.
    EXPECT_EQ(BlockBytes(h, "vxtkeymmf", 13), (Bytes{0, 0, 45, 37, 39, 38, 40, 19, 145, 109, 106, 1, 0xEE}));
    EXPECT_EQ(h.blocks.Find("vxtkeymmf")->bytes.size(), 200u);

    f.Hook.KeyPanels[kmMacHot].Set(kVkF8, "F8");
    EXPECT_EQ(BlockBytes(h, "vxtkeymmf", 12)[8], kVkScrollLock); // the block keeps the old key
    f.Hook.OnHookKey(testing::HookKey(kVkF8, 0));
    EXPECT_TRUE(f.core.Held.MacroKeyHeld); // but the matching takes the new one at once

    f.Overlay.ShowConsole();
    EXPECT_EQ(BlockBytes(h, "vxtkeymmf", 12), (Bytes{0, 1, 45, 37, 39, 38, 40, 19, kVkF8, 109, 106, 1}));
    f.Overlay.HideConsole();
    f.Overlay.cbDebug.SetChecked(false);
    EXPECT_EQ(BlockBytes(h, "vxtkeymmf", 12), (Bytes{0, 0, 45, 37, 39, 38, 40, 19, kVkF8, 109, 106, 0}));
}

TEST(KeyConfigBlock, OneTheHookLibraryMadeFirstIsOpenedAndOneThatCannotBeMadeIsDoneWithout) {
    FormHarness h;
    h.blocks.existing.insert("vxtkeymmf");
    TForm1& f = h.Start();
    auto* opened = h.blocks.Find("vxtkeymmf");
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->opened); // opened, not created: the created handle was closed
    EXPECT_FALSE(h.blocks.blocks.front()->open);
    f.Overlay.ShowConsole();
    EXPECT_EQ(opened->bytes[1], 1);

    FormHarness refused;
    refused.blocks.refuse.insert("vxtkeymmf");
    TForm1& g = refused.Start();
    EXPECT_TRUE(refused.view.errors.empty());
    g.Overlay.ShowConsole(); // works without the block
    EXPECT_TRUE(g.Overlay.Console.Shown);
}

// ---- the dispatch ------------------------------------------------------------------------------------

struct Keys : ::testing::Test {
    FormHarness h;
    TForm1* f = nullptr;
    void SetUp() override { f = &h.Start(); }
    void Press(int vk, std::uint32_t flags = 0) { f->Hook.OnHookKey(testing::HookKey(vk, flags)); }
    void Release(int vk, std::uint32_t flags = 0) {
        f->Hook.OnHookKey(testing::HookKey(vk, flags | kUp | kHookRepeat));
    }
};

TEST_F(Keys, ToggleDisplayOnPressOnlyWithTheKeypadInsertToo) {
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Overlay.Console.Shown);
    Release(kVkInsert, kExt);
    Press(kVkInsert, kExt | kHookRepeat);
    EXPECT_TRUE(f->Overlay.Console.Shown);
    Press(kVkInsert); // the keypad's Insert: not extended
    EXPECT_FALSE(f->Overlay.Console.Shown);
    EXPECT_FALSE(f->core.Held.LastKeyExtended);
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->core.Held.LastKeyExtended);
    EXPECT_TRUE(f->Overlay.Console.Shown);
    // With Shift held the shown console stays (the menu is rebuilt from its top instead).
    Press(16);
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Overlay.Console.Shown);
    Release(16);
    Press(kVkInsert, kExt);
    EXPECT_FALSE(f->Overlay.Console.Shown);
}

TEST_F(Keys, TwoFunctionsOnOneKeyBothRun) {
    f->Hook.KeyPanels[kmMacHot].Set(301, "Insert");
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Overlay.Console.Shown);
    EXPECT_TRUE(f->core.Held.MacroKeyHeld);
    EXPECT_TRUE(f->core.Held.MacroArmed);
    Release(kVkInsert, kExt);
    EXPECT_FALSE(f->core.Held.MacroKeyHeld);
    EXPECT_FALSE(f->core.Held.MacroArmed);
    // The Enable Scan key hides a shown console.
    Press(106);
    EXPECT_FALSE(f->Overlay.Console.Shown);
    // Two functions without a key do not share the "no key" code: key 255 runs neither.
    for (const int none : {255, -1}) {
        f->Hook.KeyPanels[kmDisplay].Set(none, "");
        f->Hook.KeyPanels[kmMacHot].Set(none, "");
        Press(255);
        EXPECT_FALSE(f->Overlay.Console.Shown) << none;
        EXPECT_FALSE(f->core.Held.MacroKeyHeld) << none;
    }
}

TEST_F(Keys, HeldFlagsFollowTheirKeysAndAnyPressEndsTheAlarmRepeat) {
    f->Scanner.tmrSRadarAlarmRepeat.Start();
    Release(65);
    EXPECT_TRUE(f->Scanner.tmrSRadarAlarmRepeat.Enabled());
    Press(65);
    EXPECT_FALSE(f->Scanner.tmrSRadarAlarmRepeat.Enabled());
    Press(16);
    Press(17);
    Press(kVkScrollLock);
    EXPECT_TRUE(f->core.Held.ShiftHeld && f->core.Held.CtrlHeld && f->core.Held.MacroKeyHeld &&
                f->core.Held.MacroArmed);
    // Ctrl mapped to Next Selvane still ends its held flag.
    f->Hook.KeyPanels[kmNextSel].Set(17, "Ctrl");
    Release(17);
    Release(16);
    Release(kVkScrollLock);
    EXPECT_FALSE(f->core.Held.ShiftHeld || f->core.Held.CtrlHeld || f->core.Held.MacroKeyHeld ||
                 f->core.Held.MacroArmed);
}

TEST_F(Keys, UnassignedFunctionsMatchNoKey) {
    f->Hook.KeyPanels[kmDisplay].Set(-1, "");
    Press(255);
    EXPECT_FALSE(f->Overlay.Console.Shown);
    f->Hook.KeyPanels[kmDisplay].Set(255, "");
    Press(255);
    EXPECT_FALSE(f->Overlay.Console.Shown);
}

TEST_F(Keys, DebugLinesNameTheClassAndTheKey) {
    h.keys.names = {{145, "Insert"}};
    h.debug.lines.clear();
    Press(kVkInsert, kExt);
    Release(kVkInsert, kExt);
    Press(kVkInsert, kHookRepeat);
    EXPECT_EQ(h.debug.lines[0], "VextaPro: Keyboard Callback Procedure. KeyPressed = Insert (ext)");
    EXPECT_EQ(std::count(h.debug.lines.begin(), h.debug.lines.end(),
                         "VextaPro: Keyboard Callback Procedure. KeyReleased = Insert (ext)"),
              1);
    EXPECT_EQ(h.debug.lines.back(), "VextaPro: Keyboard Callback Procedure. KeyRepeat = Insert");
    f->Overlay.cbDebug.SetChecked(false);
    h.debug.lines.clear();
    Press(65);
    EXPECT_TRUE(h.debug.lines.empty());
}

// ---- the KeyMap tab's key capture -------------------------------------------------------------------

struct Capture : Keys {
    KeyPanel& panel() { return f->Hook.KeyPanels[kmDisplay]; }
    void SetUp() override {
        Keys::SetUp();
        h.keys.names = {{119 % 100 + 100, "F8"}, {1, "Esc"}, {145, "Insert"}};
        f->PageControl1.SetActivePage(Tab::tsKeyMap);
    }
    // A key message of the window as the program's message loop hands it to the message hook.
    void Message(unsigned message, int vk, std::uint32_t lParam) {
        KeyEvent event = testing::HookKey(vk, lParam);
        if (message == 0x0101) // WM_KEYUP
            event.action = KeyAction::Released;
        h.clock.keyMessageHook(event);
    }
    // Runs `during` at the n-th pump of the capture loop (the user acts while it waits).
    void ClickWith(int n, std::function<void()> during) {
        int pumps = 0;
        h.clock.onPump = [&, n, during] {
            if (++pumps == n) {
                EXPECT_EQ(f->Hook.lblKeyMapping.Text(), "Type key to use...");
                EXPECT_TRUE(panel().Highlighted());
                EXPECT_EQ(panel().Tag(), -1);
                EXPECT_EQ(h.view.focused, &panel());
                during();
            }
        };
        panel().Click();
        h.clock.onPump = nullptr;
    }
};

TEST_F(Capture, AKeyPressedMeanwhileIsTakenNamedAndTakesEffectAtOnce) {
    ClickWith(3, [&] { h.keyboard.down = {kVkF8}; });
    EXPECT_EQ(panel().Tag(), kVkF8);
    EXPECT_EQ(panel().Caption(), "F8");
    EXPECT_FALSE(panel().Highlighted());
    EXPECT_EQ(f->Hook.lblKeyMapping.Text(), "Click below to map key to function...");
    EXPECT_EQ(h.view.focused, &f->PageControl1);
    h.keyboard.down.clear();
    Press(kVkF8);
    EXPECT_TRUE(f->Overlay.Console.Shown);
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Overlay.Console.Shown); // Insert no longer toggles
    f->PageControl1.SetActivePage(Tab::tsSetup);
    EXPECT_EQ(h.ini.Get("KeyMap", "KM1"), "119");
}

TEST_F(Capture, AKeyPressedAndReleasedBetweenTwoLooksIsStillTaken) {
    // Both messages arrive in one pump: the keyboard state shows nothing down when it is read.
    ClickWith(2, [&] {
        Message(0x0100, kVkInsert, 0x01520001);
        Message(0x0101, kVkInsert, 0xC1520001);
    });
    EXPECT_EQ(panel().Tag(), 301);
    EXPECT_EQ(panel().Caption(), "Insert (ext)");
    // A key released before the capture began does not count.
    Message(0x0100, kVkF8, 0x00420001);
    ClickWith(3, [&] { h.keyboard.down = {65}; });
    EXPECT_EQ(panel().Tag(), 65);
}

TEST_F(Capture, ExtendedFlagPauseMouseButtonsAndEsc) {
    // An extended key: the message hook saw the flag.
    ClickWith(2, [&] {
        Message(0x0100, kVkInsert, 0x01520001);
        h.keyboard.down = {kVkInsert};
    });
    EXPECT_EQ(panel().Tag(), 301);
    EXPECT_EQ(panel().Caption(), "Insert (ext)");
    // Pause, which the keyboard state does not show, through the message hook.
    h.keyboard.down.clear();
    ClickWith(2, [&] {
        Message(0x0100, kVkPause, 0x00450001);
        Message(0x0101, kVkPause, 0xC0450001);
    });
    EXPECT_EQ(panel().Tag(), 19);
    EXPECT_EQ(panel().Caption(), "Pause");
    EXPECT_FALSE(f->Hook.PauseSeen);
    // A mouse button.
    ClickWith(2, [&] { h.keyboard.down = {kVkRButton}; });
    EXPECT_EQ(panel().Caption(), "R_Button");
    // Esc clears the assignment, which is saved as -1 when the tab is left.
    h.keyboard.down.clear();
    ClickWith(4, [&] { h.keyboard.down = {27}; });
    EXPECT_EQ(panel().Tag(), -1);
    EXPECT_EQ(panel().Caption(), "");
    f->PageControl1.SetActivePage(Tab::tsConsole);
    EXPECT_EQ(h.ini.Get("KeyMap", "KM1"), "-1");
}

TEST_F(Capture, KeyMessagesCountOnlyOnTheKeyMapTab) {
    f->PageControl1.SetActivePage(Tab::tsConsole);
    Message(0x0100, kVkPause, 0x01000001);
    EXPECT_FALSE(f->Hook.PauseSeen);
    EXPECT_FALSE(f->core.Held.LastKeyExtended);
    f->PageControl1.SetActivePage(Tab::tsKeyMap);
    Message(0x0101, kVkPause, 0x01000001);
    EXPECT_TRUE(f->Hook.PauseSeen);
    EXPECT_TRUE(f->core.Held.LastKeyExtended);
}

TEST_F(Capture, AWindowClosedDuringTheCaptureKeepsThePanelsKey) {
    h.clock.Advance(10000);                       // after the start-up phase a close is carried out at once
    ClickWith(2, [&] { h.view.RequestClose(); }); // the close box, after the start-up phase
    EXPECT_TRUE(h.view.destroyed);
    EXPECT_EQ(h.ini.Get("KeyMap", "KM1"), "301");
    EXPECT_EQ(panel().Tag(), 301);
}

// ---- screen capture --------------------------------------------------------------------------------

TEST_F(Keys, PrintScreenSavesTheScreenOnlyWhenEnabledAndTheClipboardHasABitmap) {
    Release(kVkSnapshot);
    EXPECT_EQ(h.photo.sounds, 0);
    f->Hook.cbScrnCapEna.SetChecked(true);
    Press(kVkSnapshot);
    Release(kVkSnapshot);
    EXPECT_EQ(h.photo.sounds, 1);
    EXPECT_TRUE(h.photo.saved.empty());
    h.photo.clipboardBitmap = true;
    Release(kVkSnapshot);
    h.files.files["C:\\Vexta\\Photo\\040315_210733.jpg"] = "";
    Release(kVkSnapshot); // the same second: a second name
    EXPECT_EQ(h.photo.saved, (std::vector<std::string>{"C:\\Vexta\\Photo\\040315_210733.jpg",
                                                       "C:\\Vexta\\Photo\\040315_210733_2.jpg"}));
    h.photo.failure = "The JPEG encoder is not available";
    EXPECT_THROW(Release(kVkSnapshot), VpError);
}

} // namespace
} // namespace vp
