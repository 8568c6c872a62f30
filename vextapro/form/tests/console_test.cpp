// The overlay in the program: the comms library bound by the creation sequence and its failures,
// the modes the settings arm, the unload at the end, the Toggle Display key through the hook link,
// and the log line typed into the chat.
#include "form/tests/form_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FormHarness;

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(OverlayBinding, CreationLoadsTheLibraryAndSendsModesVersionAndTimeDisplay) {
    FormHarness h;
    TForm1& f = h.Start();
    EXPECT_TRUE(h.view.errors.empty());
    EXPECT_EQ(h.overlay.openedPath, "C:\\Vexta\\zephcomms.dll");
    EXPECT_TRUE(f.Overlay.Comms.Loaded());
    // Debug mode on, background loaded with the version and the F5 request, the console menu's
    // first page drawn (not handed over: the console is hidden), time display on; "AntiAlias
    // Safe" and "Wide Console" stay unticked and send nothing; "DebugOutput" (on by default)
    // sends debug mode on again.
    EXPECT_EQ(h.overlay.calls,
              (std::vector<std::string>{"SetDebugMode(1)", "SetVextaVersion(3.11)", "ChannelF5Active",
                                        "SetConsoleMode(1)", "SetConsolePosition(2,14)",
                                        "SetColorValue(170,255,255,255)", "SetShowTimeString(1)",
                                        "SetDebugMode(1)"}));
    EXPECT_EQ(f.Overlay.Console.Page.Title, "** Select Mode **");
    EXPECT_EQ(h.canvas.background, "C:\\Vexta\\crest.bmp");
}

TEST(OverlayBinding, ALibraryThatCannotBeLoadedStopsTheCreationAndEveryCallIsSkipped) {
    FormHarness h;
    h.overlay.openFails = true;
    TForm1& f = h.Start();
    ASSERT_EQ(h.view.errors.size(), 1u);
    EXPECT_EQ(h.view.errors[0], "Can not load DLL");
    f.Overlay.ShowConsole();
    f.Overlay.cbHeadLights.SetChecked(true);
    f.Overlay.HideConsole();
    bool onStation = false;
    f.Overlay.Comms.ZEPHCGetOnStationMode(onStation);
    EXPECT_TRUE(h.overlay.calls.empty());
    f.FormDestroy();
    EXPECT_TRUE(h.overlay.calls.empty()); // nothing to unload
}

TEST(OverlayBinding, TheFirstMissingExportNamesItselfAndTheOthersStayCallable) {
    struct Case {
        std::vector<ZephExport> missing;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{ZephExport::SetShowTimeString}, "Cannot find the required DLL procedure ZEPHCSetShowTimeString"},
        {{ZephExport::GetStatus}, "Cannot find the required DLL function ZEPHCGetStatus"},
        {{ZephExport::SetDebugMode, ZephExport::ShowConsole},
         "Cannot find the required DLL function ZEPHCShowConsole"},
        {{ZephExport::GetZEPHVersion}, "Cannot find the required DLL function ZEPHCGetZEPHVersion"},
        {{ZephExport::GetConsoleMode}, "Cannot find the required DLL procedure ZEPHCGetConsoleMode"},
        {{ZephExport::SetDebugMode}, "Cannot find the required DLL procedure ZEPHCSetDebugMode"},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.overlay.missing.insert(c.missing.begin(), c.missing.end());
        TForm1& f = h.Start();
        ASSERT_EQ(h.view.errors.size(), 1u);
        EXPECT_EQ(h.view.errors[0], c.error);
        h.overlay.calls.clear();
        f.Overlay.cbHeadLights.SetChecked(true);
        f.Overlay.Comms.ZEPHCSetDebugMode(false);
        EXPECT_TRUE(Has(h.overlay.calls, "SetHeadlightMode(1)"));
        EXPECT_EQ(Has(h.overlay.calls, "SetDebugMode(0)"),
                  h.overlay.missing.count(ZephExport::SetDebugMode) == 0);
    }
}

// The text for each missing export, in the order they are checked: "procedure" or "function" as
// each has always been called.
TEST(OverlayBinding, EachMissingExportHasItsOwnText) {
    const std::vector<std::string> expected = {
        "Cannot find the required DLL procedure ZEPHCSetShowTimeString",
        "Cannot find the required DLL procedure ZEPHCGetShowTimeString",
        "Cannot find the required DLL function ZEPHCGetStatus",
        "Cannot find the required DLL function ZEPHCSetNewBitmap",
        "Cannot find the required DLL function ZEPHCSetConsolePosition",
        "Cannot find the required DLL function ZEPHCSetColorValue",
        "Cannot find the required DLL function ZEPHCShowConsole",
        "Cannot find the required DLL procedure ZEPHCSetVextaVersion",
        "Cannot find the required DLL function ZEPHCGetZEPHCommsVersion",
        "Cannot find the required DLL function ZEPHCGetZEPHVersion",
        "Cannot find the required DLL procedure ZEPHCSetPopupSpeed",
        "Cannot find the required DLL procedure ZEPHCSetScanMode",
        "Cannot find the required DLL procedure ZEPHCSetAntiAliasingFailsafeMode",
        "Cannot find the required DLL procedure ZEPHCSetHeadlightMode",
        "Cannot find the required DLL procedure ZEPHCGetOnStationMode",
        "Cannot find the required DLL procedure ZEPHCSetConsoleMode",
        "Cannot find the required DLL procedure ZEPHCGetConsoleMode",
        "Cannot find the required DLL procedure ZEPHCChannelF5Active",
        "Cannot find the required DLL procedure ZEPHCSetDebugMode",
    };
    ASSERT_EQ(expected.size(), kZephExportCount);
    for (std::size_t i = 0; i < kZephExportCount; ++i) {
        FormHarness h;
        h.overlay.missing.insert(static_cast<ZephExport>(i));
        h.Start();
        EXPECT_EQ(h.view.errors, std::vector<std::string>{expected[i]}) << i;
    }
}

TEST(OverlayBinding, UnloadingHidesTheConsoleFreesTheBackgroundThenTheLibrary) {
    FormHarness h;
    TForm1& f = h.Start();
    f.Overlay.ShowConsole();
    h.overlay.calls.clear();
    h.debug.lines.clear();
    f.FormDestroy();
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"ShowConsole(0)", "Close"}));
    EXPECT_FALSE(h.canvas.background);
    EXPECT_FALSE(f.Overlay.Comms.Loaded());
    // The hook library is switched off before and freed after the comms library.
    EXPECT_EQ(h.debug.lines, (std::vector<std::string>{
                                 "VextaPro Shutdown!", "VextaPro: Calling SelHook_HookOff function",
                                 "VextaPro: ZEPHCShowConsole called with value: false",
                                 "VextaPro: Freeing ZEPHComms Library", "VextaPro: ZEPHComms Library is Free",
                                 "VextaPro: Freeing SelHook Library", "VextaPro: SelHook Library is Free"}));
    f.Overlay.RedrawConsole(); // after the unload: nothing reaches the library
    f.Overlay.HideConsole();
    EXPECT_EQ(h.overlay.calls.size(), 2u);
}

TEST(ConsoleTab, SavedBoxesArmTheOverlayThroughTheirHandlers) {
    FormHarness h;
    h.ini.Set("Console", "AASafe", "1");
    h.ini.Set("Console", "WideConsole", "1");
    h.ini.Set("Console", "DebugState", "0");
    TForm1& f = h.Start();
    EXPECT_TRUE(Has(h.overlay.calls, "SetAntiAliasingFailsafeMode(1)"));
    EXPECT_FALSE(f.Overlay.cbDisplayTime.Checked());
    EXPECT_TRUE(Has(h.overlay.calls, "SetConsoleMode(1)")); // the wide console redraws
    EXPECT_TRUE(h.overlay.CallsOf("SetNewBitmap").empty()); // hidden: nothing handed over
    // DebugState off: the box keeps its design state, its handler does not run, and the
    // library's debug output stays on from the creation sequence.
    EXPECT_EQ(h.overlay.CallsOf("SetDebugMode"), std::vector<std::string>{"SetDebugMode(1)"});
    EXPECT_TRUE(h.debug.lines.empty());
}

struct Shown : ::testing::Test {
    FormHarness h;
    TForm1* f = nullptr;
    void SetUp() override {
        f = &h.Start();
        h.overlay.calls.clear();
        h.debug.lines.clear();
    }
};

TEST_F(Shown, TheToggleDisplayKeyShowsAndHidesAndTypedKeysComeBackThroughTheHandler) {
    h.keys.echo = [this](const KeyEvent& e) { f->Hook.OnHookKey(e); };
    f->Hook.OnHookKey(testing::HookKey(45, 1u << 24)); // Insert pressed
    EXPECT_TRUE(f->Overlay.Console.Shown);
    f->Hook.OnHookKey(testing::HookKey(45, 1u << 31 | 1u << 24)); // released: nothing
    f->Hook.OnHookKey(testing::HookKey(45, 1u << 30));            // repeat: nothing
    EXPECT_TRUE(f->Overlay.Console.Shown);
    f->core.Typing.TypeKeys("\xf8"); // the program types Insert: the hook reports it like any key
    EXPECT_FALSE(f->Overlay.Console.Shown);
    EXPECT_EQ(h.overlay.CallsOf("ShowConsole"),
              (std::vector<std::string>{"ShowConsole(1)", "ShowConsole(0)"}));
    f->Hook.KeyPanels[kmDisplay].Set(-1, "");
    f->Hook.OnHookKey(testing::HookKey(255, 0));
    EXPECT_FALSE(f->Overlay.Console.Shown);
}

TEST_F(Shown, ShowLogLineTypesTheLogLineIntoTheChat) {
    f->core.Log.chkLogEnabled.SetChecked(true);
    f->core.Log.AppendLog("Hi");
    f->core.Log.ShowLogLine(0);
    // 60 Backspaces, F1 twice (channel 1), then the log line.
    const std::string trace = h.keys.Trace();
    ASSERT_GT(h.keys.events.size(), 124u);
    EXPECT_EQ(trace.substr(0, 6 * 60), [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "+8 -8 ";
        return s;
    }());
    EXPECT_EQ(trace.substr(6 * 60, 20), "+112 -112 +112 -112 ");
}

} // namespace
} // namespace vp
