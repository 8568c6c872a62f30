// The keyboard-hook link and key map: the rules (classes, matching, names, first key down, the
// key configuration bytes), loading the hook library, the two shared blocks, the dispatch of the
// hook's key messages, the KeyMap tab's key capture and the screen capture on Print Screen.
#include "fakes.h"

#include "core/key_map.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::FakeKeyOutput;
using testing::FormHarness;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kExt = kHookExtended;
constexpr std::uint32_t kUp = kHookReleased;
constexpr int kVkScrollLock = 145;
constexpr int kVkF8 = 119;

// ---- rules ---------------------------------------------------------------------------------------

TEST(KeyMapRules, ClassesAndMatching) {
    EXPECT_EQ(ClassifyHookKey(0), HookKeyKind::Pressed);
    EXPECT_EQ(ClassifyHookKey(kExt | 0x00520001), HookKeyKind::Pressed);
    EXPECT_EQ(ClassifyHookKey(kHookRepeat), HookKeyKind::Repeat);
    EXPECT_EQ(ClassifyHookKey(kUp | kHookRepeat), HookKeyKind::Released);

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

TEST(KeyMapRules, KeyConfigurationBytes) {
    TKeyMMFRec rec;
    rec.ConsoleShown = true;
    rec.DisplayKey = 301;
    rec.UpLevelKey = 293;
    rec.DownLevelKey = 295;
    rec.UpListKey = 294;
    rec.DownListKey = 296;
    rec.CmdListKey = 19;
    rec.MacroHotKey = -1;
    rec.NextSelvaneKey = 109;
    rec.StartScanKey = 106;
    rec.DebugOutput = true;
    const auto bytes = KeyConfigBytes(rec);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{0, 1, 45, 37, 39, 38, 40, 19, 255, 109, 106, 1}));
    const auto handle = WindowHandleBytes(0x12345678);
    EXPECT_EQ(Bytes(handle.begin(), handle.end()), (Bytes{0x78, 0x56, 0x34, 0x12}));
}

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
    ASSERT_TRUE(h.clock.messageHook);

    // The steps' debug lines (the box is ticked only at the end of the creation).
    h.debug.lines.clear();
    h.form->SetKeyBoardHook();
    EXPECT_EQ(h.debug.lines, (std::vector<std::string>{"VextaPro: Loading SelHook.dll",
                                                       "VextaPro: Assingning SelHook.dll functions",
                                                       "VextaPro: Creating SelHook MMF",
                                                       "VextaPro: Calling SelHook_HookOn function"}));

    h.form->FormDestroy();
    EXPECT_EQ(h.hook.calls.back(), "Free");
    EXPECT_FALSE(h.blocks.Find("SelHookMMF")->open);
    EXPECT_FALSE(h.blocks.Find("vxtkeymmf")->open);
    EXPECT_FALSE(h.clock.messageHook); // the message hook is removed last
}

TEST(KeyboardHook, EachFailureEndsTheCreationWithItsText) {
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
        EXPECT_FALSE(f.cbWideConsole.Checked()) << c.what; // the later steps did not run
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

    f.KeyPanels[kmMacHot].Set(kVkF8, "F8");
    EXPECT_EQ(BlockBytes(h, "vxtkeymmf", 12)[8], kVkScrollLock); // the block keeps the old key
    f.OnHookKey(kVkF8, 0);
    EXPECT_TRUE(f.MacroKeyHeld); // but the matching takes the new one at once

    f.ShowConsole();
    EXPECT_EQ(BlockBytes(h, "vxtkeymmf", 12), (Bytes{0, 1, 45, 37, 39, 38, 40, 19, kVkF8, 109, 106, 1}));
    f.HideConsole();
    f.cbDebug.SetChecked(false);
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
    f.ShowConsole();
    EXPECT_EQ(opened->bytes[1], 1);

    FormHarness refused;
    refused.blocks.refuse.insert("vxtkeymmf");
    TForm1& g = refused.Start();
    EXPECT_TRUE(refused.view.errors.empty());
    g.ShowConsole(); // works without the block
    EXPECT_TRUE(g.Console.Shown);
}

// ---- the dispatch ------------------------------------------------------------------------------------

struct Keys : ::testing::Test {
    FormHarness h;
    TForm1* f = nullptr;
    void SetUp() override { f = &h.Start(); }
    void Press(int vk, std::uint32_t flags = 0) { f->OnHookKey(vk, flags); }
    void Release(int vk, std::uint32_t flags = 0) { f->OnHookKey(vk, flags | kUp | kHookRepeat); }
};

TEST_F(Keys, ToggleDisplayOnPressOnlyWithTheKeypadInsertToo) {
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Console.Shown);
    Release(kVkInsert, kExt);
    Press(kVkInsert, kExt | kHookRepeat);
    EXPECT_TRUE(f->Console.Shown);
    Press(kVkInsert); // the keypad's Insert: not extended
    EXPECT_FALSE(f->Console.Shown);
    EXPECT_FALSE(f->LastKeyExtended);
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->LastKeyExtended);
    EXPECT_TRUE(f->Console.Shown);
    // With Shift held the shown console stays (the menu is rebuilt from its top instead).
    Press(16);
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Console.Shown);
    Release(16);
    Press(kVkInsert, kExt);
    EXPECT_FALSE(f->Console.Shown);
}

TEST_F(Keys, TwoFunctionsOnOneKeyBothRun) {
    f->KeyPanels[kmMacHot].Set(301, "Insert");
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Console.Shown);
    EXPECT_TRUE(f->MacroKeyHeld);
    EXPECT_TRUE(f->MacroArmed);
    Release(kVkInsert, kExt);
    EXPECT_FALSE(f->MacroKeyHeld);
    EXPECT_FALSE(f->MacroArmed);
    // The Enable Scan key hides a shown console.
    Press(106);
    EXPECT_FALSE(f->Console.Shown);
}

TEST_F(Keys, HeldFlagsFollowTheirKeysAndAnyPressEndsTheAlarmRepeat) {
    f->tmrSRadarAlarmRepeat.Start();
    Release(65);
    EXPECT_TRUE(f->tmrSRadarAlarmRepeat.Enabled());
    Press(65);
    EXPECT_FALSE(f->tmrSRadarAlarmRepeat.Enabled());
    Press(16);
    Press(17);
    Press(kVkScrollLock);
    EXPECT_TRUE(f->ShiftHeld && f->CtrlHeld && f->MacroKeyHeld && f->MacroArmed);
    // Ctrl mapped to Next Selvane still ends its held flag.
    f->KeyPanels[kmNextSel].Set(17, "Ctrl");
    Release(17);
    Release(16);
    Release(kVkScrollLock);
    EXPECT_FALSE(f->ShiftHeld || f->CtrlHeld || f->MacroKeyHeld || f->MacroArmed);
}

TEST_F(Keys, UnassignedFunctionsMatchNoKey) {
    f->KeyPanels[kmDisplay].Set(-1, "");
    Press(255);
    f->KeyPanels[kmDisplay].Set(255, "");
    Press(255);
    EXPECT_FALSE(f->Console.Shown);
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
    f->cbDebug.SetChecked(false);
    h.debug.lines.clear();
    Press(65);
    EXPECT_TRUE(h.debug.lines.empty());
}

// ---- the KeyMap tab's key capture -------------------------------------------------------------------

struct Capture : Keys {
    KeyPanel& panel() { return f->KeyPanels[kmDisplay]; }
    void SetUp() override {
        Keys::SetUp();
        h.keys.names = {{119 % 100 + 100, "F8"}, {1, "Esc"}, {145, "Insert"}};
        f->PageControl1.SetActivePage(Tab::tsKeyMap);
    }
    // Runs `during` at the n-th pump of the capture loop (the user acts while it waits).
    void ClickWith(int n, std::function<void()> during) {
        int pumps = 0;
        h.clock.onPump = [&, n, during] {
            if (++pumps == n) {
                EXPECT_EQ(f->lblKeyMapping.Text(), "Type key to use...");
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
    EXPECT_EQ(f->lblKeyMapping.Text(), "Click below to map key to function...");
    EXPECT_EQ(h.view.focused, &f->PageControl1);
    h.keyboard.down.clear();
    Press(kVkF8);
    EXPECT_TRUE(f->Console.Shown);
    Press(kVkInsert, kExt);
    EXPECT_TRUE(f->Console.Shown); // Insert no longer toggles
    f->PageControl1.SetActivePage(Tab::tsSetup);
    EXPECT_EQ(h.ini.Get("KeyMap", "KM1"), "119");
}

TEST_F(Capture, AKeyPressedAndReleasedBetweenTwoLooksIsStillTaken) {
    // Both messages arrive in one pump: the keyboard state shows nothing down when it is read.
    ClickWith(2, [&] {
        h.clock.messageHook(0x0100, kVkInsert, 0x01520001);
        h.clock.messageHook(0x0101, kVkInsert, 0xC1520001);
    });
    EXPECT_EQ(panel().Tag(), 301);
    EXPECT_EQ(panel().Caption(), "Insert (ext)");
    // A key released before the capture began does not count.
    h.clock.messageHook(0x0100, kVkF8, 0x00420001);
    ClickWith(3, [&] { h.keyboard.down = {65}; });
    EXPECT_EQ(panel().Tag(), 65);
}

TEST_F(Capture, ExtendedFlagPauseMouseButtonsAndEsc) {
    // An extended key: the message hook saw the flag.
    ClickWith(2, [&] {
        h.clock.messageHook(0x0100, kVkInsert, 0x01520001);
        h.keyboard.down = {kVkInsert};
    });
    EXPECT_EQ(panel().Tag(), 301);
    EXPECT_EQ(panel().Caption(), "Insert (ext)");
    // Pause, which the keyboard state does not show, through the message hook.
    h.keyboard.down.clear();
    ClickWith(2, [&] {
        h.clock.messageHook(0x0100, kVkPause, 0x00450001);
        h.clock.messageHook(0x0101, kVkPause, 0xC0450001);
    });
    EXPECT_EQ(panel().Tag(), 19);
    EXPECT_EQ(panel().Caption(), "Pause");
    EXPECT_FALSE(f->PauseSeen);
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
    h.clock.messageHook(0x0100, kVkPause, 0x01000001);
    EXPECT_FALSE(f->PauseSeen);
    EXPECT_FALSE(f->LastKeyExtended);
    f->PageControl1.SetActivePage(Tab::tsKeyMap);
    h.clock.messageHook(0x0200, kVkPause, 0x01000001); // not a key message
    EXPECT_FALSE(f->PauseSeen);
    h.clock.messageHook(0x0101, kVkPause, 0x01000001);
    EXPECT_TRUE(f->PauseSeen);
    EXPECT_TRUE(f->LastKeyExtended);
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
    f->cbScrnCapEna.SetChecked(true);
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
