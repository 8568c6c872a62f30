// The radar scanner with a manual clock: scanning on and off, the scan of the radar rectangle
// every 2 s, the hit (pop-up, alarm, scanning off), the repeated alarm, the scan indicator, the
// station watch's opacity, the radar options page, the Enable Scan key and the settings.
#include "core/tests/core_fakes.h"
#include "scanner/radar_scanner.h"
#include "scanner/tests/scanner_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

constexpr RadarPixel kFuchsia = 0xFF00FF;
constexpr RadarPixel kYellow = 0xFFFF00;
constexpr char kOffLine[] = "VextaPro: ZEPHCSetScanMode called with value FALSE";
constexpr int kVkMultiply = 106;

struct Scanner : ::testing::Test {
    testing::CoreHarness h;
    testing::FakeScreen screen;
    testing::FakeAlarmSound sound;
    testing::FakeScannerDialogs dialogs;
    testing::ScannerConsole console;
    // What reached the overlay: scan modes with their own debug line ("" for the usual one).
    std::vector<std::pair<int, std::string>> scanModes;
    bool onStation = false;
    bool docked = false;
    int opacity = 170;
    int inFlight = 170;
    RadarScanner scanner{
        h.core,
        {.screen = screen, .sound = sound, .dialogs = dialogs},
        console,
        {.setScanMode = [this](int mode, std::string_view line) { scanModes.emplace_back(mode, line); },
         .onStationMode = [this] { return onStation; },
         .setDocked = [this](bool d) { docked = d; },
         .setConsoleOpacity = [this](int o) { opacity = o; },
         .inFlightOpacity = [this] { return inFlight; }}};

    void SetUp() override {
        h.core.Log.LogEnabled = true;
        h.core.Router.SetKeyMap([](KeyFunction f) { return f == kmStartScan ? kVkMultiply : kNoKey; });
        scanner.InitialiseScanner();
    }
    // The command log's lines of this run, without their times ("21:07; ").
    std::vector<std::string> Logged() const {
        std::vector<std::string> lines;
        for (const std::string& l : h.core.Log.lbLogFile.Items())
            if (l.rfind("Log created", 0) != 0)
                lines.push_back(l.substr(l.find("; ") + 2));
        return lines;
    }
    // A blip of the target's colour in the middle of the 1024 x 768 screen's radar (437, 666 to
    // 587, 741).
    void Blip(RadarPixel colour = kFuchsia) { screen.Dot(512, 700, colour); }
};

TEST_F(Scanner, ScanningReadsTheRadarEveryTwoSecondsAndAHitPopsUpSoundsAndStopsIt) {
    scanner.rbScanColor.SetItemIndex(kFlux);
    scanner.ToggleRadarScan();
    EXPECT_TRUE(scanner.Scanning());
    EXPECT_EQ(scanModes, (std::vector<std::pair<int, std::string>>{{1, ""}}));
    // Nothing of the class in the radar (a fuchsia pixel just outside it, a yellow one inside).
    screen.Dot(436, 700, kFuchsia);
    screen.Dot(512, 741, kFuchsia);
    screen.Dot(512, 665, kFuchsia);
    screen.Dot(512, 700, kYellow);
    h.clock.Advance(1999);
    EXPECT_TRUE(screen.reads.empty());
    h.clock.Advance(1);
    h.clock.Advance(2000);
    // Only the radar's rectangle is read, never the whole screen.
    EXPECT_EQ(screen.reads, (std::vector<RadarRect>(2, RadarRect{437, 666, 587, 741})));
    EXPECT_EQ(scanner.RadarImage.width, 150);
    EXPECT_EQ(scanner.RadarImage.height, 75);
    EXPECT_TRUE(console.calls.empty());
    EXPECT_TRUE(scanner.Scanning());

    Blip(kFuchsia);
    h.clock.Advance(2000);
    EXPECT_EQ(console.calls, (std::vector<std::string>{"Size(100)", "Clear",
                                                       "Title(Targetable Object Found!)", "Redraw", "Show"}));
    EXPECT_EQ(sound.plays.size(), 1u);
    EXPECT_FALSE(scanner.Scanning());
    EXPECT_FALSE(scanner.tmrSRadarAlarmRepeat.Enabled()); // "Repeat Sound" is not ticked
    EXPECT_EQ(scanModes.back(), std::make_pair(0, std::string()));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Radar Scanning Enabled", "Targetable Object Detected",
                                                  "Radar Scanning Disabled"}));
    h.clock.Advance(10000);
    EXPECT_EQ(screen.reads.size(), 3u); // scanning stays off after a hit
}

TEST_F(Scanner, ToggleSwitchesOffWithItsOwnDebugLineAndTheEnableScanKeyToggles) {
    h.core.Router.Dispatch({kVkMultiply, KeyAction::Released, false});
    EXPECT_FALSE(scanner.Scanning());
    h.core.Router.Dispatch({kVkMultiply, KeyAction::Pressed, false});
    EXPECT_TRUE(scanner.Scanning());
    h.core.Router.Dispatch({kVkMultiply, KeyAction::Pressed, false});
    EXPECT_FALSE(scanner.Scanning());
    EXPECT_EQ(scanModes, (std::vector<std::pair<int, std::string>>{{1, ""}, {0, kOffLine}}));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Radar Scanning Enabled", "Radar Scanning Disabled"}));
    h.clock.Advance(4000);
    EXPECT_TRUE(screen.reads.empty());
}

TEST_F(Scanner, AHitWithoutTheMessageOnlySoundsAndLogs) {
    scanner.cbxSRadarAlarmPU.SetChecked(false);
    Blip(kYellow); // Object, the default target
    scanner.ToggleRadarScan();
    h.clock.Advance(2000);
    EXPECT_TRUE(console.calls.empty());
    EXPECT_EQ(sound.plays.size(), 1u);
    EXPECT_FALSE(scanner.Scanning());
    // Neither message nor sound: the hit is only logged.
    scanner.cbxSRadarAlarmWAV.SetChecked(false);
    scanner.ToggleRadarScan();
    h.clock.Advance(2000);
    EXPECT_EQ(sound.plays.size(), 1u);
    EXPECT_FALSE(scanner.Scanning());
    EXPECT_EQ(Logged().size(), 6u);
}

TEST_F(Scanner, TheRepeatedAlarmSoundsEverySixSecondsUntilAKeyIsPressed) {
    scanner.cbxSRadarAlarmRepeat.SetChecked(true);
    Blip(kYellow);
    scanner.ToggleRadarScan();
    h.clock.Advance(2000);
    EXPECT_EQ(sound.plays.size(), 1u);
    h.clock.Advance(5999);
    EXPECT_EQ(sound.plays.size(), 1u);
    h.clock.Advance(1);
    h.clock.Advance(6000);
    EXPECT_EQ(sound.plays.size(), 3u);
    h.core.Router.Dispatch({65, KeyAction::Released, false}); // a release acknowledges nothing
    h.clock.Advance(6000);
    EXPECT_EQ(sound.plays.size(), 4u);
    h.core.Router.Dispatch({65, KeyAction::Pressed, false});
    h.clock.Advance(60000);
    EXPECT_EQ(sound.plays.size(), 4u);
}

TEST_F(Scanner, RepeatTickedOnlyAfterTheHitDoesNotRepeatAndUntickingStopsTheRepeat) {
    Blip(kYellow);
    scanner.ToggleRadarScan();
    h.clock.Advance(2000);
    scanner.cbxSRadarAlarmRepeat.SetChecked(true);
    h.clock.Advance(12000);
    EXPECT_EQ(sound.plays.size(), 1u);

    scanner.ToggleRadarScan();
    h.clock.Advance(2000); // the second hit starts the repeat
    h.clock.Advance(6000);
    EXPECT_EQ(sound.plays.size(), 3u);
    scanner.cbxSRadarAlarmWAV.SetChecked(false); // the next tick stops it without a sound
    h.clock.Advance(6000);
    EXPECT_FALSE(scanner.tmrSRadarAlarmRepeat.Enabled());
    EXPECT_EQ(sound.plays.size(), 3u);
}

TEST_F(Scanner, AFailedCaptureIsLoggedAndScanningGoesOn) {
    Blip(kYellow);
    screen.fails = true;
    scanner.ToggleRadarScan();
    h.clock.Advance(4000);
    EXPECT_TRUE(scanner.Scanning());
    EXPECT_TRUE(console.calls.empty());
    screen.fails = false;
    h.clock.Advance(2000);
    EXPECT_FALSE(scanner.Scanning());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Radar Scanning Enabled", "ERROR Scanning Radar",
                                                  "ERROR Scanning Radar", "Targetable Object Detected",
                                                  "Radar Scanning Disabled"}));
}

TEST_F(Scanner, TheIndicatorBoxesReachTheOverlayOnlyWhileScanning) {
    scanner.cbScanIndDisable.SetChecked(true);
    EXPECT_TRUE(scanModes.empty());
    EXPECT_EQ(scanner.ScanIndicator, 0);
    EXPECT_FALSE(scanner.cbScanIndAlt.Enabled());
    scanner.ToggleRadarScan();
    EXPECT_EQ(scanModes.back().first, 0);
    scanner.cbScanIndAlt.SetChecked(true); // while "Disable" is ticked: nothing changes
    EXPECT_EQ(scanModes.size(), 1u);
    EXPECT_EQ(scanner.ScanIndicator, 0);
    scanner.cbScanIndDisable.SetChecked(false);
    EXPECT_EQ(scanModes.back(), std::make_pair(2, std::string()));
    EXPECT_TRUE(scanner.cbScanIndAlt.Enabled());
    scanner.cbScanIndAlt.SetChecked(false);
    EXPECT_EQ(scanModes.back().first, 1);
    scanner.cbScanIndDisable.SetChecked(true); // sent at once while scanning
    EXPECT_EQ(scanModes.back().first, 0);
    EXPECT_EQ(scanModes.size(), 4u);
    // Scanning switched on again hands over the indicator chosen meanwhile.
    scanner.ToggleRadarScan();
    scanner.cbScanIndDisable.SetChecked(false);
    scanner.ToggleRadarScan();
    EXPECT_EQ(scanModes.back().first, 1);
}

TEST_F(Scanner, DockedTheConsoleIsOpaqueAndInFlightItTakesTheSetOpacityAgain) {
    h.clock.Advance(6000); // in flight from the start: nothing
    EXPECT_TRUE(console.calls.empty());
    EXPECT_EQ(opacity, 170);

    onStation = true;
    h.clock.Advance(2000);
    EXPECT_TRUE(docked);
    EXPECT_EQ(opacity, 255);
    EXPECT_EQ(console.calls, (std::vector<std::string>{"Redraw"}));
    opacity = 100; // changed meanwhile: forced back at every poll while docked
    inFlight = 120;
    h.clock.Advance(4000);
    EXPECT_EQ(opacity, 255);
    EXPECT_EQ(console.calls.size(), 1u);

    onStation = false;
    h.clock.Advance(2000);
    EXPECT_FALSE(docked);
    EXPECT_EQ(opacity, 120);
    EXPECT_EQ(console.calls.size(), 2u);
    opacity = 90;
    h.clock.Advance(4000);
    EXPECT_EQ(opacity, 90); // in flight the poll leaves the console alone
    EXPECT_EQ(console.calls.size(), 2u);

    onStation = true;
    h.clock.Advance(2000);
    EXPECT_EQ(console.calls.size(), 3u);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"Docked(Non-Flight Scrn)", "In Flight", "Docked(Non-Flight Scrn)"}));
}

TEST_F(Scanner, TheCloseStopsEveryTimer) {
    scanner.cbxSRadarAlarmRepeat.SetChecked(true);
    scanner.ToggleRadarScan();
    scanner.tmrSRadarAlarmRepeat.Start();
    scanner.StopTimers();
    onStation = true;
    h.clock.Advance(20000);
    EXPECT_TRUE(screen.reads.empty());
    EXPECT_TRUE(sound.plays.empty());
    EXPECT_TRUE(console.calls.empty());
}

// ---- the console page "Advanced Radar Options" -----------------------------------------------------

TEST_F(Scanner, TheOptionsPageShowsTheStateAndChecksTheTargetsButton) {
    scanner.ScanColor = kOct; // as the page's own "next target" leaves it
    EXPECT_EQ(scanner.ShowRadarOptionsPage("[Advanced Radar Options]", 3), kRadarOptionCount);
    EXPECT_EQ(console.lines, (std::vector<std::string>{
                                 "5 Radar Scanning: OFF", "5 Scan For: OCT", "5 Target Found Sound: ON",
                                 "5 Repeat Alarm Sound: OFF", "5 Target Popup Msg: ON"}));
    EXPECT_EQ(console.calls,
              (std::vector<std::string>{"Size(5)", "Clear", "Title([Advanced Radar Options])", "Select(3)"}));
    EXPECT_EQ(scanner.rbScanColor.ItemIndex(), kOct);
}

TEST_F(Scanner, EachOptionCarriedOutShowsItsNewStateOnThePage) {
    struct Case {
        int option;
        std::string line; // the option's line after it was carried out
    } cases[] = {
        {kOptionScanning, "Radar Scanning: ON"},   {kOptionScanning, "Radar Scanning: OFF"},
        {kOptionTarget, "Scan For: SOL"},          {kOptionSound, "Target Found Sound: OFF"},
        {kOptionRepeat, "Repeat Alarm Sound: ON"}, {kOptionPopup, "Target Popup Msg: OFF"},
        {kOptionPopup, "Target Popup Msg: ON"},
    };
    for (const Case& c : cases) {
        scanner.CarryOutRadarOption(c.option);
        scanner.ShowRadarOptionsPage("[Advanced Radar Options]", c.option);
        EXPECT_EQ(console.lines[static_cast<std::size_t>(c.option)], "5 " + c.line);
    }
    EXPECT_EQ(scanner.ScanColor, kSol);
    EXPECT_EQ(scanModes.size(), 2u); // scanning on and off reached the overlay
    // The next target after Quan is Flux; the radio button follows.
    scanner.rbScanColor.SetItemIndex(kQuan);
    scanner.CarryOutRadarOption(kOptionTarget);
    EXPECT_EQ(scanner.ScanColor, kFlux);
    EXPECT_EQ(scanner.rbScanColor.ItemIndex(), kFlux);
    // A line that is no option does nothing.
    const auto before = scanner.RadarOptionText(kOptionSound);
    scanner.CarryOutRadarOption(5);
    scanner.CarryOutRadarOption(-1);
    EXPECT_EQ(scanner.RadarOptionText(kOptionSound), before);
    EXPECT_FALSE(scanner.Scanning());
}

// ---- settings and the sound file ---------------------------------------------------------------------

TEST_F(Scanner, SettingsAreReadWithTheirRulesAndWrittenInOrder) {
    h.ini.Set("Scanner", "ScanColor", "7");
    h.ini.Set("Scanner", "ScanIndicator", "0");
    h.ini.Set("Scanner", "SRadarAlarmPU", "0");
    scanner.Load(h.core.ini);
    EXPECT_EQ(scanner.ScanColor, kObject);
    EXPECT_EQ(scanner.rbScanColor.ItemIndex(), kObject);
    EXPECT_TRUE(scanner.cbScanIndDisable.Checked());
    EXPECT_FALSE(scanner.cbxSRadarAlarmPU.Checked());
    EXPECT_TRUE(scanner.cbxSRadarAlarmWAV.Checked());
    h.ini.writes.clear();
    scanner.Save(h.core.ini);
    const std::vector<std::string> expected = {"Scanner/SRadarAlarmPU", "Scanner/SRadarAlarmWAV",
                                               "Scanner/SRadarAlarmRepeat", "Scanner/ScanColor",
                                               "Scanner/ScanIndicator"};
    EXPECT_EQ(h.ini.WrittenKeys(), expected);

    // An indicator above 2 is the alternate one, and a target class is checked by its button.
    h.ini.Set("Scanner", "ScanIndicator", "5");
    h.ini.Set("Scanner", "ScanColor", "2");
    scanner.Load(h.core.ini);
    EXPECT_EQ(scanner.ScanIndicator, 2);
    EXPECT_FALSE(scanner.cbScanIndDisable.Checked());
    EXPECT_TRUE(scanner.cbScanIndAlt.Checked());
    EXPECT_EQ(scanner.ScanColor, kSol);
    EXPECT_EQ(scanner.rbScanColor.ItemIndex(), kSol);
}

TEST_F(Scanner, TheStoredSoundIsLoadedAndOneThatCannotBeKeepsItsName) {
    h.ini.Set("Scanner", "RadarWavFileName", "C:\\Sounds\\ping.wav");
    scanner.Load(h.core.ini);
    EXPECT_EQ(sound.loaded, "C:\\Sounds\\ping.wav");

    sound.loaded.clear();
    sound.unreadable.insert("C:\\Sounds\\ping.wav");
    scanner.Load(h.core.ini);
    EXPECT_EQ(sound.loaded, "");
    EXPECT_EQ(scanner.RadarWavFileName, "C:\\Sounds\\ping.wav");
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Cannot load the alarm sound C:\\Sounds\\ping.wav: it is not a WAV file"}));
    EXPECT_TRUE(h.view.errors.empty());
}

TEST_F(Scanner, TheSoundFileButtonLoadsTheChosenFileOrKeepsTheOldOne) {
    scanner.Button1Click();                         // cancelled
    EXPECT_EQ(dialogs.asked.back(), "C:\\Vexta\\"); // the program's folder
    EXPECT_TRUE(scanner.RadarWavFileName.empty());

    dialogs.answer = "D:\\Alarms\\klaxon.wav";
    scanner.Button1Click();
    EXPECT_EQ(scanner.RadarWavFileName, "D:\\Alarms\\klaxon.wav");
    EXPECT_EQ(sound.loaded, "D:\\Alarms\\klaxon.wav");

    // The dialog starts in the program's folder again; a file that is no sound raises and changes
    // nothing.
    dialogs.answer = "D:\\Alarms\\notes.wav";
    sound.unreadable.insert("D:\\Alarms\\notes.wav");
    EXPECT_THROW(scanner.Button1Click(), VpError);
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>(3, "C:\\Vexta\\")));
    EXPECT_EQ(scanner.RadarWavFileName, "D:\\Alarms\\klaxon.wav");
    EXPECT_EQ(sound.loaded, "D:\\Alarms\\klaxon.wav");
}

} // namespace
} // namespace vp
