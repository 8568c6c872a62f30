// The settings file: value rules, the first start, the start-up load through the handlers, the
// savers and the proxy.
#include "form/tests/form_harness.h"

#include "core/ini_file.h"
#include "core/settings.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::FakeProfileStore;
using testing::FormHarness;

// The keys a feature's saver writes, all of them in `section`.
std::vector<std::string> WrittenBy(const std::function<void(IniFile&)>& save, const std::string& section) {
    // A fresh fake store for each call means the recorded keys are only this saver's writes, in
    // the order it made them.
    testing::FakeProfileStore store;
    IniFile ini(store);
    save(ini);
    const std::vector<std::string> keys = store.WrittenKeys();
    // Keys are recorded as section and name joined by a slash, so the first section.size() + 1
    // characters must equal the section plus "/". For "Console" that is the first 8 characters.
    for (const std::string& k : keys)
        EXPECT_EQ(k.substr(0, section.size() + 1), section + "/");
    // An empty list would pass the loop above without checking anything, so it is rejected on its
    // own and the section is printed on failure.
    EXPECT_FALSE(keys.empty()) << section;
    return keys;
}

TEST(Settings, FirstStartGivesTheDefaultsAndWritesAnInstallCode) {
    FormHarness h;
    TForm1& f = h.Start();
    EXPECT_EQ(f.Market.seMarketUpdateInterval.Value(), 5);
    EXPECT_EQ(f.core.Log.LogBufSize, 100);
    // KeyPanels index i holds KM(i + 1), so these are the first-start codes of KM1 to KM9 in panel
    // order.
    const int keys[] = {301, 293, 295, 294, 296, 19, 145, 106, 109};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f.Hook.KeyPanels[static_cast<std::size_t>(i)].Tag(), keys[i]) << "KM" << i + 1;
    for (int i = kmF1; i <= kmF12; ++i)
        EXPECT_EQ(f.Hook.KeyPanels[static_cast<std::size_t>(i)].Tag(), 255);
    EXPECT_EQ(f.Overlay.spedtT.Value(), 170);
    EXPECT_EQ(f.Overlay.spedtConOpenSpeed.Value(), 128);
    EXPECT_EQ(f.Overlay.PopupSpeed, 129);
    EXPECT_EQ(f.Overlay.seConsPosX.Value(), 2);
    EXPECT_EQ(f.Overlay.seConsPosY.Value(), 14);
    EXPECT_EQ(f.Overlay.TextColor, 0xFFFFFF);
    EXPECT_EQ(f.Overlay.HighLightColor, 0x00FFFF);
    EXPECT_EQ(f.Overlay.MarkerColor, 0x0000FF);
    EXPECT_EQ(f.Overlay.ConsoleTextFont.name, "OCR A Extended");
    EXPECT_EQ(f.Overlay.ConsoleTextFont.size, 8);
    EXPECT_EQ(f.Overlay.ConsoleBitmapPath, "C:\\Vexta\\crest.bmp");
    EXPECT_TRUE(f.Scanner.cbxSRadarAlarmWAV.Checked());
    EXPECT_TRUE(f.Scanner.cbxSRadarAlarmPU.Checked());
    EXPECT_FALSE(f.Scanner.cbxSRadarAlarmRepeat.Checked());
    EXPECT_EQ(f.Scanner.rbScanColor.ItemIndex(), kObject);
    EXPECT_TRUE(f.Overlay.cbDebug.Checked());
    EXPECT_FALSE(f.core.Program.DebugOff);
    EXPECT_TRUE(f.RoidDb.cbDBAutoUpdate.Checked());
    EXPECT_EQ(f.RoidDb.lblSelFileDate.Text(), "00-00-00");

    // The installation code: 22 characters from "0" to "y", saved with the Setup section at once.
    const auto code = h.ini.Get("Setup", "InstallCode");
    ASSERT_TRUE(code);
    ASSERT_EQ(code->size(), 22u);
    // Each character is checked against the '0' to 'y' range, and any character that fails is
    // printed.
    for (char c : *code)
        EXPECT_TRUE(c >= '0' && c <= 'y') << c;
    EXPECT_EQ(h.ini.Get("Setup", "MarketServer"), "US");
    EXPECT_EQ(h.ini.Get("DataList", "LoadData"), "1");
    EXPECT_EQ(f.Setup.InstallCode, *code);
    // The Roid Position List's default, stored at once.
    EXPECT_EQ(h.ini.Get("DataList", "RoidFiles"), "MySelvane.dat;");
    EXPECT_EQ(h.ini.Get("DataList", "ArtiFiles"), "");
}

// With both the install code and RoidFiles already stored, start-up has nothing to write, so the
// harness's write log must stay empty.
TEST(Settings, AnExistingInstallCodeIsKeptAndNothingIsWrittenAtStart) {
    FormHarness h;
    h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
    h.ini.Set("DataList", "RoidFiles", "MySelvane.dat;");
    h.Start();
    EXPECT_TRUE(h.ini.writes.empty());
}

TEST(Settings, StoredValuesAreReadWithTheirRules) {
    FormHarness h;
    // 0x12D is 301 in hex, so KM1 reads as 301. KM2's unreadable text falls back to its default,
    // 293.
    h.ini.Set("KeyMap", "KM1", "0x12D");
    h.ini.Set("KeyMap", "KM2", "garbage");
    // The -1 is kept as stored, and KM10 is read back through the kmF1 panel.
    h.ini.Set("KeyMap", "KM10", "-1");
    // ScanColor 7 reads back as the default kObject, while ScanIndicator 2 checks the Alt box and
    // leaves Disable unchecked.
    h.ini.Set("Scanner", "ScanColor", "7");
    h.ini.Set("Scanner", "ScanIndicator", "2");
    h.ini.Set("Setup", "MarketUpdateInterval", "1");
    // "$10" is read as hex 16. PopupSpeed comes out one higher at 17, just as the default 128
    // gives 129.
    h.ini.Set("Console", "ConOpenSpeed", "$10");
    TForm1& f = h.Start();
    EXPECT_EQ(f.Hook.KeyPanels[kmDisplay].Tag(), 301);
    EXPECT_EQ(f.Hook.KeyPanels[kmUpLevel].Tag(), 293);
    EXPECT_EQ(f.Hook.KeyPanels[kmF1].Tag(), -1);
    EXPECT_EQ(f.Scanner.rbScanColor.ItemIndex(), kObject);
    EXPECT_FALSE(f.Scanner.cbScanIndDisable.Checked());
    EXPECT_TRUE(f.Scanner.cbScanIndAlt.Checked());
    EXPECT_EQ(f.Market.seMarketUpdateInterval.Value(), 3); // the spin edit keeps 3 to 30
    EXPECT_EQ(f.Overlay.PopupSpeed, 17);
}

TEST(Settings, BoxesSetByTheLoadRunTheirHandlersOnlyWhenTheyChange) {
    {
        FormHarness h;
        // Each case has its own harness, so the first case's handler effects cannot carry over
        // into the second.
        h.ini.Set("Setup", "AutoExitVXT", "1");
        h.ini.Set("Setup", "LogEnabled", "1");
        TForm1& f = h.Start();
        EXPECT_TRUE(f.Setup.VXTAutoExit1.Checked()); // the handler gave the tray item the box's state
        EXPECT_TRUE(f.Setup.tmrAutoExitVXT.Enabled());
        EXPECT_TRUE(f.core.Log.LogEnabled);
    }
    {
        FormHarness h;
        h.ini.Set("Setup", "AutoExitVXT", "0");
        h.ini.Set("Scanner", "SRadarAlarmPU", "0");
        TForm1& f = h.Start();
        EXPECT_FALSE(f.Setup.VXTAutoExit1.Checked());
        EXPECT_TRUE(f.Setup.tmrAutoExitVXT.Enabled()); // no change, no handler: the watch runs from start
        EXPECT_FALSE(f.Scanner.cbxSRadarAlarmPU.Checked());
    }
}

// DebugOff still ends up true even though the box's handler never runs, and no debug line is
// written.
TEST(Settings, DebugStateOffLeavesTheBoxUncheckedAndItsHandlerUnrun) {
    FormHarness h;
    h.ini.Set("Console", "DebugState", "0");
    TForm1& f = h.Start();
    EXPECT_FALSE(f.Overlay.cbDebug.Checked());
    EXPECT_TRUE(f.core.Program.DebugOff);
    EXPECT_TRUE(h.debug.lines.empty());
}

TEST(Settings, SaversWriteTheirKeysInOrderAndCloseSavesSetupKeyMapConsoleScanner) {
    FormHarness h;
    h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
    h.ini.Set("DataList", "RoidFiles", "MySelvane.dat;");
    TForm1& f = h.Start();
    // Close must go through and destroy the view before the write log is complete, hence the
    // assert.
    h.clock.Advance(10000); // past the start-up phase
    f.Close();
    ASSERT_TRUE(h.view.destroyed);
    // The Setup section in its order (its keys belong to several features), then each feature's
    // section as its saver writes it (the order within each: the features' own tests).
    std::vector<std::string> expected = {
        "Setup/InstallCode",          "Setup/LogEnabled",   "Setup/AutoRunSL",
        "Setup/AutoExitVXT",          "Setup/ProxyEnabled", "Setup/MarketServer",
        "Setup/MarketUpdateInterval", "DataList/LoadData",  "Setup/MarketEnable",
        "Setup/PhotoEnabled",         "Setup/DBAutoUpdate",
    };
    // Each feature's part is taken from running its saver into a fresh store, so this test does
    // not restate the keys those features write.
    for (const auto& keys : {WrittenBy([&](IniFile& i) { f.Hook.Save(i); }, "KeyMap"),
                             WrittenBy([&](IniFile& i) { f.Overlay.Save(i); }, "Console"),
                             WrittenBy([&](IniFile& i) { f.Scanner.Save(i); }, "Scanner")})
        expected.insert(expected.end(), keys.begin(), keys.end());
    // The whole write log is compared in order: the Setup keys first, then the KeyMap, Console and
    // Scanner sections.
    EXPECT_EQ(h.ini.WrittenKeys(), expected);
    EXPECT_EQ(h.ini.Get("Console", "DebugState"), "1");
    // KM1 is written back in decimal even though it was the default, not a stored hex text.
    EXPECT_EQ(h.ini.Get("KeyMap", "KM1"), "301");
}

// Clearing the name and saving leaves the stored file name alone, while a non-empty name
// overwrites it.
TEST(Settings, AStoredSoundFileIsWrittenBackOnlyWhenSet) {
    FormHarness h;
    h.ini.Set("Scanner", "RadarWavFileName", "C:\\alarm.wav");
    TForm1& f = h.Start();
    f.Scanner.RadarWavFileName.clear();
    f.SaveScannerSettings();
    EXPECT_EQ(h.ini.Get("Scanner", "RadarWavFileName"), "C:\\alarm.wav");
    f.Scanner.RadarWavFileName = "D:\\other.wav";
    f.SaveScannerSettings();
    EXPECT_EQ(h.ini.Get("Scanner", "RadarWavFileName"), "D:\\other.wav");
}

TEST(Settings, LeavingATabSavesItsSection) {
    FormHarness h;
    TForm1& f = h.Start(); // the Console tab is showing
    // The start-up writes are cleared so that only the writes made by switching tabs are compared.
    h.ini.writes.clear();
    f.Overlay.spedtT.SetValue(200);
    f.PageControl1.SetActivePage(Tab::tsKeyMap);
    EXPECT_EQ(h.ini.Get("Console", "BMPTransperancy"), "200");
    // Leaving the Console tab writes exactly the Console saver's keys and nothing from any other
    // section.
    EXPECT_EQ(h.ini.WrittenKeys(), WrittenBy([&](IniFile& i) { f.Overlay.Save(i); }, "Console"));
    f.PageControl1.SetActivePage(Tab::tsScanner);
    // Moving on from the KeyMap tab saves that section, and KM21 goes out as its first-start
    // value, 255.
    EXPECT_EQ(h.ini.Get("KeyMap", "KM21"), "255");
}

} // namespace
} // namespace vp
