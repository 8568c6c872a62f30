// The main window's life: creation, the deferred close of the start-up phase, the exit question,
// the automatic start of the game, auto-hide and auto shutdown, the tray and caption buttons.
#include "form/tests/form_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vp {
namespace {

using testing::FormHarness;

// Game executable that the AutoStart fixture registers as an existing file and stores as the
// AutoStart setting, so its directory "C:\Games\Starlane\" becomes the expected working directory.
constexpr char kGame[] = "C:\\Games\\Starlane\\starlane.exe";

// With default settings, FormCreate and FormShow must leave the caption, the directory paths, the
// window height, the first tab and the timers as checked below.
TEST(MainForm, CreationSetsCaptionDirectoriesAndTimers) {
    FormHarness h;
    TForm1& f = h.Start();
    // The caption joins the product name with the harness version {3, 11, 3} and the suffix "
    // Beta".
    EXPECT_EQ(f.Caption.Text(), "Vexta Pro 3.11.3 Beta");
    EXPECT_EQ(f.TrayHint.Text(), f.Caption.Text());
    // ProgramDir is the harness executable path "C:\Vexta\vextapro.exe" cut after its last
    // backslash, and LogDir and MacroDir add a subdirectory to it.
    EXPECT_EQ(f.core.Program.ProgramDir, "C:\\Vexta\\");
    EXPECT_EQ(f.core.Program.LogDir, "C:\\Vexta\\Log\\");
    EXPECT_EQ(f.core.Program.MacroDir, "C:\\Vexta\\Macro\\");
    EXPECT_TRUE(h.files.DirectoryExists("C:\\Vexta\\Data\\"));
    EXPECT_TRUE(h.files.DirectoryExists("C:\\Vexta\\Photo\\"));
    EXPECT_FALSE(h.files.DirectoryExists("C:\\Vexta\\Log\\")); // created on first use only
    // ClearLineText is sixty backspace characters.
    EXPECT_EQ(f.core.Chat.ClearLineText, std::string(60, '\b'));
    EXPECT_EQ(h.view.windowHeight, 375);
    EXPECT_EQ(f.PageControl1.ActivePage(), Tab::tsConsole);
    EXPECT_TRUE(f.Overlay.cbDisplayTime.Checked());
    // tmrStartupCompleted running marks the start-up phase: the Closing tests show a close in this
    // phase waits until 10000 ms after the start.
    EXPECT_TRUE(f.tmrStartupCompleted.Enabled());
    // The auto-exit watch timer runs from the start even though the AutoExitVXT box is unchecked
    // by default; only unchecking the box through its own handler stops it, as a later test shows.
    EXPECT_TRUE(f.Setup.tmrAutoExitVXT.Enabled());
    // No AutoRunSL setting is stored, so the evaluation at launch leaves the auto-start timer off.
    EXPECT_FALSE(f.Setup.tmrAutoStartSL.Enabled());
    EXPECT_TRUE(h.view.errors.empty());
    // Debug output is on by default (DebugState): its first line is the handler's.
    ASSERT_FALSE(h.debug.lines.empty());
    // The DebugState default switches debug output on during creation, so the handler for that
    // switch writes the first debug line.
    EXPECT_EQ(h.debug.lines.front(), "VextaPro: ZEPHCSetDebugMode called with value TRUE ");

    // MakeAboutInfo builds its version text as "Version <major>.<minor> (Build <build>)" from the
    // harness values.
    const AboutInfo about = f.MakeAboutInfo();
    EXPECT_EQ(about.productName, "Vexta Pro");
    EXPECT_EQ(about.version, "Version 3.11 (Build 3)");
    EXPECT_EQ(about.fileDate, "Dated : 1.2.2004");
}

// The minor number is padded to two digits (5 gives "05"), while major and build are printed as
// they are. The build text keeps only the low 16 bits: 0x10003 gives 3.
TEST(MainForm, VersionTextGivesTheMinorTwoDigits) {
    EXPECT_EQ(MakeCaption({3, 5, 12, "", "Vexta Pro"}), "Vexta Pro 3.05.12 Beta");
    EXPECT_EQ(MakeVersionText({3, 11, 0, "", ""}), "3.11");
    EXPECT_EQ(MakeBuildText({3, 11, 0x10003, "", ""}), "3");
}

// The fake file system refuses every directory, so both start-up directories fail; each failure
// adds one error, and the creation carries on.
TEST(MainForm, ADirectoryThatCannotBeCreatedIsReportedAndTheCreationGoesOn) {
    FormHarness h;
    h.files.creatable = false;
    h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
    h.ini.Set("Console", "WideConsole", "1");
    TForm1& f = h.Start();
    EXPECT_EQ(h.view.errors, (std::vector<std::string>{"Cannot create directorC:\\Vexta\\Data\\",
                                                       "Cannot create directorC:\\Vexta\\Photo\\"}));
    // The wide-console setting is applied and the hook is switched on exactly once, which shows
    // the steps after the directory step still ran.
    EXPECT_TRUE(f.Overlay.cbWideConsole.Checked()); // the later steps ran
    EXPECT_EQ(std::count(h.hook.calls.begin(), h.hook.calls.end(), "HookOn"), 1);
    EXPECT_EQ(f.Caption.Text(), "Vexta Pro 3.11.3 Beta");
}

// A start without one of its files (the hook library, the console background, the comms library)
// shows the error and carries on: every later step applies its settings, and the close writes
// back what the pilot had.
TEST(MainForm, AStartWithoutAFileKeepsEveryStoredSetting) {
    // Each case makes one start-up file unavailable through its fake and names the single error
    // text the view must show.
    struct Case {
        const char* what;
        std::function<void(FormHarness&)> arrange;
        const char* error;
    } cases[] = {
        {"no SelHook.dll", [](FormHarness& h) { h.hook.loadable = false; }, "Can not load DLL"},
        {"no crest.bmp", [](FormHarness& h) { h.canvas.unreadable.insert("C:\\Vexta\\crest.bmp"); },
         "Cannot open file \"C:\\Vexta\\crest.bmp\". The system cannot find the file specified"},
        {"no zephcomms.dll", [](FormHarness& h) { h.overlay.openFails = true; }, "Can not load DLL"},
    };
    for (const Case& c : cases) {
        FormHarness h;
        h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
        // These three Console settings are stored as "1" so the case can check that a failed step
        // neither reset them in the controls nor overwrote them when the program closes.
        for (const auto& [key, value] : {std::pair{"DebugState", "1"}, {"WideConsole", "1"}, {"AASafe", "1"}})
            h.ini.Set("Console", key, value);
        c.arrange(h);
        TForm1& f = h.Start();
        EXPECT_EQ(h.view.errors, std::vector<std::string>{c.error}) << c.what;
        EXPECT_TRUE(f.Overlay.cbDebug.Checked()) << c.what;
        EXPECT_FALSE(f.core.Program.DebugOff) << c.what;
        EXPECT_TRUE(f.Overlay.cbxAASafe.Checked()) << c.what;
        // Once the 10000 ms start-up phase has passed, CloseRequested carries the close out at
        // once and saves; during the phase it would only defer the close.
        h.clock.Advance(10000); // past the start-up phase
        ASSERT_TRUE(f.CloseRequested()) << c.what;
        for (const char* key : {"DebugState", "WideConsole", "AASafe"})
            EXPECT_EQ(h.ini.Get("Console", key), "1") << c.what << " " << key;
    }
}

// A close 3000 ms into the start-up phase only shows the shutdown text and sets ShuttingDown. The
// window is destroyed when the start-up timer fires at 10000 ms: 3000 + 6999 is not yet enough,
// and one more millisecond is. The settings are written at that point, not before.
TEST(Closing, ACloseWithinTenSecondsIsDeferredThenSavesAndCloses) {
    FormHarness h;
    TForm1& f = h.Start();
    h.ini.writes.clear();
    h.clock.Advance(3000);
    f.Close(); // the close box
    EXPECT_FALSE(h.view.destroyed);
    EXPECT_TRUE(h.view.questions.empty());
    EXPECT_EQ(f.StatusBar1[1].Text(), "Please wait. Vexta is Shutting Down!");
    EXPECT_TRUE(f.core.Program.ShuttingDown);
    EXPECT_TRUE(h.ini.writes.empty());
    h.clock.Advance(6999);
    EXPECT_FALSE(h.view.destroyed);
    h.clock.Advance(1);
    EXPECT_TRUE(h.view.destroyed);
    // The deferred close still runs the full save: the scan indicator setting, the add-on start-up
    // value "0" and one inventory delete.
    EXPECT_EQ(h.ini.Get("Scanner", "ScanIndicator"), "1");
    EXPECT_EQ(h.addOns.values["VextaProStartUp"], "0");
    EXPECT_EQ(h.addOns.inventoryDeletes, 1);
}

// After the start-up phase, Exit Vexta asks before closing. A "No" keeps the window and leaves the
// close box asking too; it no longer closes silently as in the test below.
TEST(Closing, ExitVextaAsksAndNoKeepsTheProgramAndTheNextCloseAsksAgain) {
    FormHarness h;
    TForm1& f = h.Start();
    h.clock.Advance(10000);
    h.view.confirmAnswer = false;
    f.ExitVexta1.Click();
    ASSERT_EQ(h.view.questions.size(), 1u);
    EXPECT_EQ(h.view.questions[0], "Do you really want to shutdown Vexta ?");
    EXPECT_FALSE(h.view.destroyed);
    f.Close(); // the close box, after a "No": asks again
    EXPECT_EQ(h.view.questions.size(), 2u);
    h.view.confirmAnswer = true;
    f.Close();
    EXPECT_TRUE(h.view.destroyed);
}

// During start-up, Exit Vexta asks at once. The default "Yes" answer only defers the close: the
// start-up timer later destroys the window without a second question.
TEST(Closing, ExitVextaWithinTenSecondsAsksOnceAndClosesWhenTheTimerFires) {
    FormHarness h;
    TForm1& f = h.Start();
    f.ExitVexta1.Click();
    EXPECT_EQ(h.view.questions.size(), 1u);
    EXPECT_FALSE(h.view.destroyed);
    h.clock.Advance(10000);
    EXPECT_TRUE(h.view.destroyed);
    EXPECT_EQ(h.view.questions.size(), 1u);
}

// Without an earlier "No", the close box after start-up neither asks nor defers.
TEST(Closing, TheCloseBoxAfterTheStartUpPhaseClosesAtOnceWithoutAsking) {
    FormHarness h;
    TForm1& f = h.Start();
    h.clock.Advance(10000);
    f.Close();
    EXPECT_TRUE(h.view.destroyed);
    EXPECT_TRUE(h.view.questions.empty());
}

// With refuseAfter at 0, every later write to the in-memory settings file fails. The close still
// destroys the window and reports exactly one error naming the settings file in the program
// directory.
TEST(Closing, ASettingsFileThatRefusesWritesDoesNotKeepTheProgramOpen) {
    FormHarness h;
    h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
    TForm1& f = h.Start();
    h.clock.Advance(10000);
    h.ini.refuseAfter = 0;
    f.Close();
    EXPECT_TRUE(h.view.destroyed);
    ASSERT_EQ(h.view.errors.size(), 1u);
    EXPECT_EQ(h.view.errors[0], "Unable to write to C:\\Vexta\\vextapro.ini");
}

// The fixture makes the game path exist and turns on the automatic start, so each test only varies
// the circumstances at launch.
struct AutoStart : ::testing::Test {
    FormHarness h;
    void SetUp() override {
        h.files.files[kGame] = "";
        h.ini.Set("Setup", "AutoStart", kGame);
        h.ini.Set("Setup", "AutoRunSL", "1");
        h.ini.Set("DataList", "RoidFiles", "MySelvane.dat;"); // no default list to save and load
    }
};

// The auto-start timer fires 1000 ms after the start. The game is started with no parameters and
// with its own directory as the working directory. The timer then stops itself: 5000 ms more bring
// no second start.
TEST_F(AutoStart, StartsTheGameAfterTheAddOnPassWithItsDirectoryAsWorkingDirectory) {
    h.ini.Set("Setup", "LogEnabled", "1");
    h.ini.Set("Commands", "CmdList", "/cargo;"); // or the start logs that there are none
    TForm1& f = h.Start();
    EXPECT_TRUE(f.Setup.chkAutoStartSL.Checked());
    EXPECT_TRUE(f.Setup.SLAutoStart1.Checked());
    EXPECT_TRUE(f.Setup.tmrAutoStartSL.Enabled());
    EXPECT_FALSE(f.Setup.AutoStartAtLaunch);
    h.clock.Advance(999);
    EXPECT_TRUE(h.shell.calls.empty());
    h.clock.Advance(1);
    ASSERT_EQ(h.shell.calls.size(), 1u);
    EXPECT_EQ(h.shell.calls[0].file, kGame);
    EXPECT_EQ(h.shell.calls[0].params, "");
    EXPECT_EQ(h.shell.calls[0].workDir, "C:\\Games\\Starlane\\");
    EXPECT_TRUE(f.Setup.GameStarted);
    EXPECT_FALSE(f.Setup.tmrAutoStartSL.Enabled());
    // The log list holds two lines, and the second is the auto-start line with the fake clock's
    // time.
    ASSERT_EQ(f.core.Log.lbLogFile.Count(), 2u);
    EXPECT_EQ(f.core.Log.lbLogFile.Items()[1], "21:07; Starlane Auto Startup..");
    h.clock.Advance(5000);
    EXPECT_EQ(h.shell.calls.size(), 1u);
}

// Stopping tmrStartAddon keeps the add-on start pass from running, and the auto-start timer keeps
// waiting for it. Running the pass by hand lets the next tick, 1000 ms later, start the game.
TEST_F(AutoStart, WaitsForTheAddOnStartPass) {
    TForm1& f = h.Start();
    f.AddOns.tmrStartAddon.Stop(); // the pass has not run
    h.clock.Advance(3000);
    EXPECT_TRUE(h.shell.calls.empty());
    EXPECT_TRUE(f.Setup.tmrAutoStartSL.Enabled());
    f.AddOns.tmrStartAddonTimer();
    h.clock.Advance(1000);
    EXPECT_EQ(h.shell.calls.size(), 1u);
}

// Shift (virtual key 16) held at start-up cancels the automatic start for good: releasing it
// afterwards starts nothing, and the timer is stopped.
TEST_F(AutoStart, ShiftHeldSuppressesTheStart) {
    h.keyboard.down.insert(16);
    TForm1& f = h.Start();
    h.clock.Advance(1000);
    h.keyboard.down.clear();
    h.clock.Advance(5000);
    EXPECT_TRUE(h.shell.calls.empty());
    EXPECT_FALSE(f.Setup.tmrAutoStartSL.Enabled());
}

// A window already found under the title "Starlane" counts as a started game: nothing is launched,
// but GameStarted is set.
TEST_F(AutoStart, AGameAlreadyRunningIsOnlyNoted) {
    h.windows.windows["Starlane"] = 77;
    TForm1& f = h.Start();
    h.clock.Advance(1000);
    EXPECT_TRUE(h.shell.calls.empty());
    EXPECT_TRUE(f.Setup.GameStarted);
}

// When the stored game path is missing at launch, both checkmarks are cleared and the path dialog
// opens. The dialog gets the stored path split into directory and file name, focus goes to the
// path button, and the chosen path is stored at once. No launch follows.
TEST_F(AutoStart, APathThatNoLongerExistsUnchecksTheBoxAndOpensThePathDialog) {
    h.files.files.erase(kGame);
    h.setupDialogs.chosenPath = "D:\\SL\\patchit.exe";
    TForm1& f = h.Start();
    EXPECT_FALSE(f.Setup.chkAutoStartSL.Checked());
    EXPECT_FALSE(f.Setup.SLAutoStart1.Checked());
    ASSERT_EQ(h.setupDialogs.pathDialogs.size(), 1u);
    EXPECT_EQ(h.setupDialogs.pathDialogs[0].first, "C:\\Games\\Starlane\\");
    EXPECT_EQ(h.setupDialogs.pathDialogs[0].second, "starlane.exe");
    EXPECT_EQ(h.view.focused, &f.Setup.btnSLPath);
    EXPECT_EQ(h.ini.Get("Setup", "AutoStart"), "D:\\SL\\patchit.exe");
    h.clock.Advance(3000);
    EXPECT_TRUE(h.shell.calls.empty());
}

// The tray item and the setup box mirror each other, but checking either after launch never starts
// the timer.
TEST_F(AutoStart, TheTrayItemTogglesTheBoxButCheckingLaterDoesNotStartTheGame) {
    h.ini.Set("Setup", "AutoRunSL", "0");
    TForm1& f = h.Start();
    f.Setup.SLAutoStart1.Click();
    EXPECT_TRUE(f.Setup.chkAutoStartSL.Checked());
    EXPECT_TRUE(f.Setup.SLAutoStart1.Checked());
    EXPECT_FALSE(f.Setup.tmrAutoStartSL.Enabled()); // only the evaluation at launch starts the timer
    f.Setup.SLAutoStart1.Click();
    EXPECT_FALSE(f.Setup.chkAutoStartSL.Checked());
    EXPECT_FALSE(f.Setup.SLAutoStart1.Checked());
}

// The watch polls about once a second. It first has to see the game window, which sets GameSeen,
// and the first tick without the window then closes the program. Closing this way leaves
// AutoExitVXT stored as "1".
TEST(AutoShutdown, ClosesAboutOneSecondAfterTheGameWindowDisappears) {
    FormHarness h;
    h.ini.Set("Setup", "AutoExitVXT", "1");
    TForm1& f = h.Start();
    h.clock.Advance(10000);
    h.clock.Advance(5000); // no game seen: nothing happens
    EXPECT_FALSE(h.view.destroyed);
    h.windows.windows["Starlane"] = 5;
    h.clock.Advance(1000);
    EXPECT_TRUE(f.Setup.GameSeen);
    h.windows.windows.clear();
    h.clock.Advance(1000);
    EXPECT_TRUE(h.view.destroyed);
    EXPECT_TRUE(f.Setup.AutoExitInProgress);
    EXPECT_EQ(h.ini.Get("Setup", "AutoExitVXT"), "1");
}

// An automatic shutdown is not deferred by the start-up phase: the window is destroyed 2000 ms
// after the start.
TEST(AutoShutdown, WithinTheStartUpPhaseItStillClosesAtOnce) {
    FormHarness h;
    h.ini.Set("Setup", "AutoExitVXT", "1");
    h.windows.windows["Starlane"] = 5;
    h.Start();
    h.clock.Advance(1000);
    h.windows.windows.clear();
    h.clock.Advance(1000);
    EXPECT_TRUE(h.view.destroyed);
}

// With the box unchecked, the game ending only clears GameSeen. Checking the box later does
// nothing until the game window is seen again.
TEST(AutoShutdown, WithTheBoxUncheckedTheGameEndingOnlyResetsTheWatch) {
    FormHarness h;
    TForm1& f = h.Start();
    h.windows.windows["Starlane"] = 5;
    h.clock.Advance(1000);
    h.windows.windows.clear();
    h.clock.Advance(1000);
    EXPECT_FALSE(h.view.destroyed);
    EXPECT_FALSE(f.Setup.GameSeen);
    // Checking it afterwards needs the game to be seen again.
    f.Setup.VXTAutoExit1.Click();
    EXPECT_TRUE(f.Setup.chkAutoExitVXT.Checked());
    h.clock.Advance(3000);
    EXPECT_FALSE(h.view.destroyed);
}

// The window hides only while the game's window (handle 5) is in the foreground and debug output
// is off. With debug output on, the window stays visible.
TEST(AutoShutdown, HidesTheWindowWhileTheGameHasTheFocusAndDebuggingIsOff) {
    FormHarness h;
    h.ini.Set("Console", "DebugState", "0");
    TForm1& f = h.Start();
    h.windows.windows["Starlane"] = 5;
    h.windows.foreground = 6;
    h.clock.Advance(1000);
    EXPECT_TRUE(h.view.visible);
    h.windows.foreground = 5;
    h.clock.Advance(1000);
    EXPECT_FALSE(h.view.visible);
    f.ConfigureVexta1.Click();
    EXPECT_TRUE(h.view.visible);
    f.Overlay.cbDebug.SetChecked(true);
    h.clock.Advance(1000);
    EXPECT_TRUE(h.view.visible);
    // Unchecking the box stops the watch altogether.
    f.Setup.chkAutoExitVXT.SetChecked(true);
    f.Setup.chkAutoExitVXT.SetChecked(false);
    EXPECT_FALSE(f.Setup.tmrAutoExitVXT.Enabled());
    EXPECT_FALSE(f.Setup.VXTAutoExit1.Checked());
}

// Both help items open the help file in the program directory with that directory as the working
// directory. Each about item shows the about box once, and Button2 shows the history.
TEST(TrayAndButtons, ShowHideHelpAboutAndHistory) {
    FormHarness h;
    TForm1& f = h.Start();
    f.Hide1.Click();
    EXPECT_FALSE(h.view.visible);
    f.JvTrayIcon1DblClick();
    EXPECT_TRUE(h.view.visible);
    f.JvFormButtonHide.Click();
    EXPECT_FALSE(h.view.visible);
    f.VextaHelp1.Click();
    f.VextaHelp2.Click();
    ASSERT_EQ(h.shell.calls.size(), 2u);
    EXPECT_EQ(h.shell.calls[0].file, "C:\\Vexta\\vextapro.chm");
    EXPECT_EQ(h.shell.calls[0].workDir, "C:\\Vexta\\");
    f.About1.Click();
    f.About2.Click();
    EXPECT_EQ(h.view.abouts.size(), 2u);
    f.Button2.Click();
    EXPECT_EQ(h.view.histories, 1);
}

// Timer2 fires once after 2000 ms. It empties status pane 1, resets the tray hint to the bare
// caption and disables itself.
TEST(TrayAndButtons, TimerTwoClearsTheStatusTextOnce) {
    FormHarness h;
    TForm1& f = h.Start();
    f.SetStatusText("Loading US Market Data");
    f.TrayHint.SetText(f.Caption.Text() + "\rLoading US Market Data");
    f.Timer2.Start();
    h.clock.Advance(2000);
    EXPECT_EQ(f.StatusBar1[1].Text(), "");
    EXPECT_EQ(f.TrayHint.Text(), f.Caption.Text());
    EXPECT_FALSE(f.Timer2.Enabled());
}

// Starting 256 ticks below the 32-bit wrap makes a 500 ms Delay cross the wrap. The elapsed time
// comes from unsigned subtraction, so it stays between 500 and 520. The 100 ms probe timer firing
// at least five times and the pump count show that Delay keeps pumping messages while it waits.
TEST(Delay, WaitsAtLeastTheTimeAcrossATickWrapAndKeepsTimersRunning) {
    FormHarness h;
    TForm1& f = h.Start();
    h.clock.ticks = 0xFFFFFF00u;
    int fired = 0;
    Timer t(h.clock, "probe", 100, true);
    t.OnTimer = [&] { ++fired; };
    const std::uint32_t start = h.clock.Ticks();
    f.Delay(500);
    EXPECT_GE(h.clock.Ticks() - start, 500u);
    EXPECT_LT(h.clock.Ticks() - start, 520u);
    EXPECT_GE(fired, 5);
    EXPECT_GT(h.clock.pumps, 0);
}

// ---- the radar scanner in the program ---------------------------------------------------------------

using Calls = std::vector<std::string>;

// A yellow dot at (512, 700) lies inside the radar area of the 1024 x 768 fake screen. Keypad *
// (virtual key 106) turns scanning on. The scan 2000 ms later finds the dot: it switches scan mode
// off, shows an empty console page with the found title, and plays the alarm once.
TEST(RadarScanner, TheEnableScanKeyScansAndAHitPopsTheConsoleUpInTheGame) {
    FormHarness h;
    h.screen.Dot(512, 700, 0xFFFF00); // an object in the radar of the 1024 x 768 screen
    TForm1& f = h.Start();
    h.overlay.calls.clear();
    h.debug.lines.clear();
    f.Hook.OnHookKey(testing::HookKey(106, 0)); // the numeric keypad's *
    EXPECT_EQ(h.overlay.CallsOf("SetScanMode"), Calls{"SetScanMode(1)"});
    h.clock.Advance(2000);
    EXPECT_TRUE(f.Overlay.Console.Shown);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "Targetable Object Found!");
    EXPECT_EQ(f.Overlay.Console.Page.LineCount, 0);
    EXPECT_EQ(h.overlay.CallsOf("SetScanMode"), (Calls{"SetScanMode(1)", "SetScanMode(0)"}));
    ASSERT_EQ(h.overlay.CallsOf("ShowConsole"), Calls{"ShowConsole(1)"});
    EXPECT_EQ(h.alarm.plays.size(), 1u);
    EXPECT_FALSE(f.Scanner.Scanning());

    // The key again: scanning on, and the shown console hides; once more: off.
    f.Hook.OnHookKey(testing::HookKey(106, 0));
    EXPECT_FALSE(f.Overlay.Console.Shown);
    EXPECT_TRUE(f.Scanner.Scanning());
    f.Hook.OnHookKey(testing::HookKey(106, 0));
    EXPECT_FALSE(f.Scanner.Scanning());
    Calls scanLines;
    for (const std::string& line : h.debug.lines)
        if (line.find("ZEPHCSetScanMode") != std::string::npos)
            scanLines.push_back(line);
    EXPECT_EQ(scanLines, (Calls{"VextaPro: ZEPHCSetScanMode called with value 1",
                                "VextaPro: ZEPHCSetScanMode called with value 0",
                                "VextaPro: ZEPHCSetScanMode called with value 1",
                                "VextaPro: ZEPHCSetScanMode called with value FALSE"}));
}

// While in flight, the 2000 ms poll only asks the overlay for the station mode. When the overlay
// reports docked, the console is set fully opaque, and a redraw while docked keeps it that way.
// Undocking restores the spin edit's value of 120, not the stored 140.
TEST(RadarScanner, DockedTheConsoleIsHandedOverOpaqueAndBackInFlightWithTheSetOpacity) {
    FormHarness h;
    h.ini.Set("Console", "BMPTransperancy", "140");
    TForm1& f = h.Start();
    h.overlay.calls.clear();
    h.clock.Advance(2000); // in flight: the poll changes nothing
    EXPECT_EQ(h.overlay.calls, Calls{"GetOnStationMode"});
    h.overlay.onStation = true;
    h.clock.Advance(2000);
    EXPECT_TRUE(f.Overlay.Console.Docked);
    EXPECT_EQ(h.overlay.CallsOf("SetColorValue"), Calls{"SetColorValue(255,255,255,255)"});
    f.Overlay.spedtT.SetValue(120); // docked, the console stays opaque
    f.Overlay.RedrawConsole();
    h.clock.Advance(2000);
    EXPECT_EQ(h.overlay.CallsOf("SetColorValue"), Calls(2, "SetColorValue(255,255,255,255)"));
    h.overlay.onStation = false;
    h.clock.Advance(2000);
    EXPECT_FALSE(f.Overlay.Console.Docked);
    EXPECT_EQ(h.overlay.CallsOf("SetColorValue").back(), "SetColorValue(120,255,255,255)");
    EXPECT_NE(std::find(h.debug.lines.begin(), h.debug.lines.end(),
                        "VextaPro: ZEPHCGetOnStationMode return value = false"),
              h.debug.lines.end());
}

// Both close paths, the close box after start-up and the automatic shutdown, leave all three
// scanner timers stopped, even when a scan and the alarm repeat were running.
TEST(RadarScanner, TheCloseStopsTheScannersTimers) {
    for (const bool autoShutdown : {false, true}) {
        FormHarness h;
        h.ini.Set("Setup", "AutoExitVXT", autoShutdown ? "1" : "0");
        TForm1& f = h.Start();
        h.clock.Advance(10000);
        f.Scanner.ToggleRadarScan();
        f.Scanner.tmrSRadarAlarmRepeat.Start();
        if (autoShutdown) {
            h.windows.windows["Starlane"] = 5;
            h.clock.Advance(1000);
            h.windows.windows.clear();
            h.clock.Advance(1000);
        } else {
            f.Close();
        }
        ASSERT_TRUE(h.view.destroyed) << autoShutdown;
        EXPECT_FALSE(f.Scanner.tmrSRadar.Enabled() || f.Scanner.tmrSRadarAlarmRepeat.Enabled() ||
                     f.Scanner.tmrStationSearch.Enabled())
            << autoShutdown;
    }
}

} // namespace
} // namespace vp
