// The overlay as the main window drives it: binding the comms library, the Console tab's
// handlers, showing and hiding the console and handing over its picture, the screen refresh
// while docked, and the debug lines.
#include "fakes.h"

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
    EXPECT_TRUE(f.Overlay.Loaded());
    // Debug mode on, background loaded with the version and the F5 request, time display on;
    // "AntiAlias Safe" and "Wide Console" stay unticked and send nothing; "DebugOutput" (on by
    // default) sends debug mode on again.
    EXPECT_EQ(h.overlay.calls,
              (std::vector<std::string>{"SetDebugMode(1)", "SetVextaVersion(3.11)", "ChannelF5Active",
                                        "SetShowTimeString(1)", "SetDebugMode(1)"}));
    EXPECT_EQ(h.canvas.background, "C:\\Vexta\\crest.bmp");
}

TEST(OverlayBinding, ALibraryThatCannotBeLoadedStopsTheCreationAndEveryCallIsSkipped) {
    FormHarness h;
    h.overlay.openFails = true;
    TForm1& f = h.Start();
    ASSERT_EQ(h.view.errors.size(), 1u);
    EXPECT_EQ(h.view.errors[0], "Can not load DLL");
    f.ShowConsole();
    f.cbHeadLights.SetChecked(true);
    f.HideConsole();
    bool onStation = false;
    f.Overlay.ZEPHCGetOnStationMode(onStation);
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
        f.cbHeadLights.SetChecked(true);
        f.Overlay.ZEPHCSetDebugMode(false);
        EXPECT_TRUE(Has(h.overlay.calls, "SetHeadlightMode(1)"));
        EXPECT_EQ(Has(h.overlay.calls, "SetDebugMode(0)"),
                  h.overlay.missing.count(ZephExport::SetDebugMode) == 0);
    }
    for (std::size_t i = 0; i < kZephExportCount; ++i)
        EXPECT_EQ(MissingExportText(static_cast<ZephExport>(i)).rfind("Cannot find the required DLL ", 0),
                  0u);
}

TEST(OverlayBinding, UnloadingHidesTheConsoleFreesTheBackgroundThenTheLibrary) {
    FormHarness h;
    TForm1& f = h.Start();
    f.ShowConsole();
    h.overlay.calls.clear();
    h.debug.lines.clear();
    f.FormDestroy();
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"ShowConsole(0)", "Close"}));
    EXPECT_FALSE(h.canvas.background);
    EXPECT_FALSE(f.Overlay.Loaded());
    // The hook library is switched off before and freed after the comms library.
    EXPECT_EQ(h.debug.lines, (std::vector<std::string>{
                                 "VextaPro Shutdown!", "VextaPro: Calling SelHook_HookOff function",
                                 "VextaPro: ZEPHCShowConsole called with value: false",
                                 "VextaPro: Freeing ZEPHComms Library", "VextaPro: ZEPHComms Library is Free",
                                 "VextaPro: Freeing SelHook Library", "VextaPro: SelHook Library is Free"}));
    f.RedrawConsole(); // after the unload: nothing reaches the library
    f.HideConsole();
    EXPECT_EQ(h.overlay.calls.size(), 2u);
}

TEST(ConsoleTab, AntiAliasSafeRemembersTheTimeDisplay) {
    for (const bool timeWasOn : {true, false}) {
        FormHarness h;
        TForm1& f = h.Start();
        f.cbDisplayTime.SetChecked(timeWasOn);
        h.overlay.calls.clear();
        f.cbxAASafe.SetChecked(true);
        EXPECT_FALSE(f.cbDisplayTime.Checked());
        EXPECT_FALSE(f.cbDisplayTime.Enabled());
        const std::vector<std::string> on =
            timeWasOn ? std::vector<std::string>{"SetShowTimeString(0)", "SetAntiAliasingFailsafeMode(1)"}
                      : std::vector<std::string>{"SetAntiAliasingFailsafeMode(1)"};
        EXPECT_EQ(h.overlay.calls, on);
        h.overlay.calls.clear();
        f.cbxAASafe.SetChecked(false);
        EXPECT_TRUE(f.cbDisplayTime.Enabled());
        EXPECT_EQ(f.cbDisplayTime.Checked(), timeWasOn);
        const std::vector<std::string> off =
            timeWasOn ? std::vector<std::string>{"SetAntiAliasingFailsafeMode(0)", "SetShowTimeString(1)"}
                      : std::vector<std::string>{"SetAntiAliasingFailsafeMode(0)"};
        EXPECT_EQ(h.overlay.calls, off);
    }
}

TEST(ConsoleTab, SavedBoxesArmTheOverlayThroughTheirHandlers) {
    FormHarness h;
    h.ini.Set("Console", "AASafe", "1");
    h.ini.Set("Console", "WideConsole", "1");
    h.ini.Set("Console", "DebugState", "0");
    TForm1& f = h.Start();
    EXPECT_TRUE(Has(h.overlay.calls, "SetAntiAliasingFailsafeMode(1)"));
    EXPECT_FALSE(f.cbDisplayTime.Checked());
    EXPECT_TRUE(Has(h.overlay.calls, "SetConsoleMode(1)")); // the wide console redraws
    EXPECT_TRUE(h.overlay.CallsOf("SetNewBitmap").empty()); // hidden: nothing handed over
    // DebugState off: the box keeps its design state, its handler does not run, and the
    // library's debug output stays on from the creation sequence.
    EXPECT_EQ(h.overlay.CallsOf("SetDebugMode"), std::vector<std::string>{"SetDebugMode(1)"});
    EXPECT_TRUE(h.debug.lines.empty());
}

TEST(ConsoleTab, DebugLinesOnlyWhileTickedExceptTheSwitchOff) {
    FormHarness h;
    TForm1& f = h.Start();
    h.debug.lines.clear();
    f.cbHeadLights.SetChecked(true);
    f.cbDebug.SetChecked(false);
    f.cbHeadLights.SetChecked(false);
    f.ShowConsole();
    EXPECT_EQ(h.debug.lines,
              (std::vector<std::string>{"VextaPro: ZEPHCSetHeadlightMode called with value true",
                                        "VextaPro: ZEPHCSetDebugMode called with value FALSE "}));
    EXPECT_EQ(h.overlay.CallsOf("SetDebugMode").back(), "SetDebugMode(0)");
    EXPECT_TRUE(f.DebugOff());
}

TEST(ConsoleTab, FontBitmapAndColourButtonsReloadTheBackgroundAndRedraw) {
    FormHarness h;
    TForm1& f = h.Start();
    h.consoleDialogs.font = ConsoleFont{"Courier New", 12, true, false};
    f.btnFont.Click();
    EXPECT_EQ(h.canvas.font, (ConsoleFont{"Courier New", 12, true, false}));
    EXPECT_EQ(f.ConsoleTextFont.name, "Courier New");

    h.consoleDialogs.bitmap = "D:\\pics\\mine.bmp";
    f.btnConsoleBMP.Click();
    EXPECT_EQ(h.consoleDialogs.bitmapDirs.back(), "C:\\Vexta\\");
    EXPECT_EQ(h.canvas.background, "D:\\pics\\mine.bmp");
    EXPECT_EQ(f.ConsoleBitmapPath, "D:\\pics\\mine.bmp");

    h.consoleDialogs.color = 0x00FF00;
    f.btnHighLightColor.Click();
    EXPECT_EQ(h.consoleDialogs.colorShownWith, 65535u);
    EXPECT_EQ(f.btnHighLightColor.Tag, 0x00FF00);
    h.consoleDialogs.color.reset(); // cancelled: the colour stays
    f.btnTextColor.Click();
    EXPECT_EQ(f.btnTextColor.Tag, 16777215);
    EXPECT_EQ(h.overlay.CallsOf("SetVextaVersion").size(), 5u); // creation + four clicks
}

TEST(ConsoleTab, AColourWithJunkInItsTopByteDrawsInItsRgbPart) {
    FormHarness h;
    h.ini.Set("Console", "TextColor", "-1");
    TForm1& f = h.Start();
    f.Console.Page.SetConsoleStatusLine("status");
    f.RedrawConsole();
    ASSERT_EQ(h.canvas.texts.size(), 1u);
    EXPECT_EQ(h.canvas.texts[0].color, 0xFFFFFFu);
}

TEST(ConsoleTab, AnUnreadableBitmapKeepsThePreviousBackgroundAndReportsTheError) {
    FormHarness h;
    TForm1& f = h.Start();
    h.canvas.unreadable.insert("D:\\gone.bmp");
    h.consoleDialogs.bitmap = "D:\\gone.bmp";
    EXPECT_THROW(f.btnConsoleBMP.Click(), VpError);
    EXPECT_EQ(h.canvas.background, "C:\\Vexta\\crest.bmp");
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

TEST_F(Shown, ThePictureReachesTheOverlayOnlyWhileTheConsoleIsShown) {
    f->Console.Page.SizeForLines(1);
    f->Console.Page.AddConsoleLine("hello", kLineNormal);
    f->RedrawConsole();
    EXPECT_TRUE(h.overlay.CallsOf("SetNewBitmap").empty());
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"SetConsoleMode(1)", "SetConsolePosition(2,14)",
                                                         "SetColorValue(170,255,255,255)"}));
    h.overlay.calls.clear();
    f->ShowConsole();
    // The picture goes over before the overlay is told to show it.
    EXPECT_EQ(h.overlay.calls,
              (std::vector<std::string>{"SetPopupSpeed(128)", "SetConsoleMode(1)", "SetConsolePosition(2,14)",
                                        "SetColorValue(170,255,255,255)", "SetNewBitmap", "ShowConsole(1)"}));
    EXPECT_EQ(h.overlay.bitmaps.back(), h.canvas.Handle());
    ASSERT_NE(h.canvas.At(40), nullptr);
    EXPECT_EQ(h.canvas.At(40)->text, "hello");
    f->Console.SetConsoleSelection(0);
    EXPECT_EQ(h.overlay.CallsOf("SetNewBitmap").size(), 2u);
    f->HideConsole();
    f->RedrawConsole();
    EXPECT_EQ(h.overlay.CallsOf("SetNewBitmap").size(), 2u);
    EXPECT_EQ(h.overlay.calls.back(), "SetColorValue(170,255,255,255)");
}

TEST_F(Shown, TheOpeningSpeedGoesOverAtTheFirstShowAndThenOnlyWhenChanged) {
    f->ShowConsole();
    f->ShowConsole(); // already shown: nothing
    f->HideConsole();
    f->ShowConsole();
    f->HideConsole();
    f->spedtConOpenSpeed.SetValue(40);
    f->ShowConsole();
    f->HideConsole();
    f->ShowConsole();
    EXPECT_EQ(h.overlay.CallsOf("SetPopupSpeed"),
              (std::vector<std::string>{"SetPopupSpeed(128)", "SetPopupSpeed(40)"}));
    EXPECT_EQ(h.overlay.CallsOf("ShowConsole(1)").size(), 4u);
    EXPECT_EQ(h.debug.lines[0], "VextaPro: ZEPHCSetPopupSpeed called with value 128");
}

TEST_F(Shown, PositionOpacityAndWidthGoWithEveryRedraw) {
    f->seConsPosX.SetValue(10);
    f->seConsPosY.SetValue(3);
    f->spedtT.SetValue(90);
    f->cbWideConsole.SetChecked(true);
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"SetConsoleMode(1)", "SetConsolePosition(10,3)",
                                                         "SetColorValue(90,255,255,255)"}));
    EXPECT_EQ(h.canvas.fills[0].rect, (PixelRect{512, 0, 513, 257}));
    f->Console.Docked = true; // docked: the station watch forces it opaque; the box waits
    f->Console.Opacity = 255;
    f->spedtT.SetValue(60);
    f->RedrawConsole();
    EXPECT_EQ(h.overlay.calls.back(), "SetColorValue(255,255,255,255)");
}

TEST_F(Shown, HidingWhileDockedRefreshesTheGameScreenWithAltEnter) {
    f->Console.Docked = true;
    f->HideConsole(); // already hidden: still tells the overlay and refreshes
    EXPECT_EQ(h.overlay.calls, std::vector<std::string>{"ShowConsole(0)"});
    // Alt goes down and stays, Enter, then Alt down and up: Alt+Enter and the release of Alt.
    EXPECT_EQ(h.keys.Trace(), "+18 +13 -13 +18 -18");
    EXPECT_EQ(h.clock.ticks - 1000u >= 100u, true); // the 100 ms wait
    h.keys.events.clear();
    f->cbxEscRefresh.SetChecked(true);
    f->HideConsole();
    EXPECT_EQ(h.keys.Trace(), "+27 -27 +27 -27");
    h.keys.events.clear();
    f->Console.Docked = false;
    f->HideConsole();
    EXPECT_TRUE(h.keys.events.empty());
}

TEST_F(Shown, SwitchingTheWideConsoleOffRefreshesBeforeTheNextRedrawWhileDocked) {
    f->cbWideConsole.SetChecked(true);
    f->Console.Docked = true;
    f->cbWideConsole.SetChecked(false);
    EXPECT_EQ(h.keys.Trace(), "+18 +13 -13 +18 -18");
    EXPECT_FALSE(f->Console.RefreshPending);
    h.keys.events.clear();
    f->RedrawConsole();
    EXPECT_TRUE(h.keys.events.empty());
}

TEST_F(Shown, APictureDrawnElsewhereIsHandedOverWhileShownAndMarksARefresh) {
    f->Console.SendConsolePicture();
    EXPECT_EQ(h.overlay.calls, std::vector<std::string>{"SetConsoleMode(1)"});
    EXPECT_FALSE(f->Console.RefreshPending);
    f->ShowConsole();
    h.overlay.calls.clear();
    f->Console.SendConsolePicture();
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"SetConsoleMode(1)", "SetNewBitmap"}));
    EXPECT_TRUE(f->Console.RefreshPending);
}

TEST_F(Shown, TheToggleDisplayKeyShowsAndHidesAndTypedKeysComeBackThroughTheHandler) {
    h.keys.echo = [this](int vk, std::uint32_t flags) { f->OnHookKey(vk, flags); };
    f->OnHookKey(45, 1u << 24); // Insert pressed
    EXPECT_TRUE(f->Console.Shown);
    f->OnHookKey(45, 1u << 31 | 1u << 24); // released: nothing
    f->OnHookKey(45, 1u << 30);            // repeat: nothing
    EXPECT_TRUE(f->Console.Shown);
    f->TypeKeys("\xf8"); // the program types Insert: the hook reports it like any key
    EXPECT_FALSE(f->Console.Shown);
    EXPECT_EQ(h.overlay.CallsOf("ShowConsole"),
              (std::vector<std::string>{"ShowConsole(1)", "ShowConsole(0)"}));
    f->KeyPanels[kmDisplay].Set(-1, "");
    f->OnHookKey(255, 0);
    EXPECT_FALSE(f->Console.Shown);
}

TEST_F(Shown, ShowLogLineTypesTheLogLineIntoTheChat) {
    f->chkLogEnabled.SetChecked(true);
    f->AppendLog("Hi");
    f->ShowLogLine(0);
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
