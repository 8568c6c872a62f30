// The settings file: value rules, the first start, the start-up load through the handlers, the
// savers and the proxy.
#include "fakes.h"

#include "core/ini_file.h"
#include "core/settings.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::FakeProfileStore;
using testing::FormHarness;

// Hex may be written with 0x, 0X or $, and a sign or leading spaces are accepted. Trailing text or
// space, a bare prefix or sign, a decimal point and the empty string give the fallback. Decimal is
// range-checked as a signed 32-bit value (2147483648 falls back), while eight hex digits wrap into
// it ($FFFFFFFF reads as -1); a ninth digit (0x100000000) falls back.
TEST(ProfileInt, ConvertsDecimalAndHexAndFallsBackOnGarbage) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"301", 301},
        {"0x12D", 301},
        {"0X12d", 301},
        {"$12D", 301},
        {"-5", -5},
        {"+7", 7},
        {"  42", 42},
        {"0x", -99},
        {"$", -99},
        {"abc", -99},
        {"12abc", -99},
        {"12 ", -99},
        {"", -99},
        {"-", -99},
        {"2147483647", 2147483647},
        {"2147483648", -99},
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"0x100000000", -99},
        {"1.5", -99},
    };
    // The streamed text names the failing input, in quotes so that spaces show.
    for (const auto& c : cases)
        EXPECT_EQ(ParseProfileInt(c.text, -99), c.expected) << '"' << c.text << '"';
}

// A 3000-character value comes back cut to 2047. A missing key gives the default, but an empty
// stored value is returned as empty text. ReadInteger gives its default for both empty and
// non-numeric text. ReadBool takes the stored 2 as true and falls back to its default for text
// that is no number.
TEST(IniFile, ReadsAtMost2047CharactersAndMissingKeysGiveDefaults) {
    FakeProfileStore store;
    IniFile ini(store);
    store.Set("Commands", "CmdList", std::string(3000, 'x'));
    store.Set("Setup", "Empty", "");
    store.Set("Setup", "Garbage", "twelve");
    store.Set("Setup", "Flag", "2");
    EXPECT_EQ(ini.ReadString("Commands", "CmdList", "").size(), 2047u);
    EXPECT_EQ(ini.ReadString("Setup", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Setup", "Empty", "dflt"), "");
    EXPECT_EQ(ini.ReadInteger("Setup", "Empty", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Setup", "Garbage", 5), 5);
    EXPECT_TRUE(ini.ReadBool("Setup", "Flag", false));
    EXPECT_FALSE(ini.ReadBool("Setup", "Garbage", false));
    EXPECT_TRUE(ini.ReadBool("Setup", "Garbage", true));
}

// A is written while the store still accepts writes. Once refuseAfter is set, the next write
// raises VpError naming the file, and the checks after it show A kept and B never stored.
TEST(IniFile, RefusedWriteRaisesAndKeepsEarlierWrites) {
    FakeProfileStore store;
    IniFile ini(store);
    ini.WriteInteger("Setup", "A", 1);
    store.refuseAfter = 1;
    try {
        ini.WriteBool("Setup", "B", true);
        // Reached only when WriteBool returns instead of throwing.
        FAIL() << "no error";
    } catch (const VpError& e) {
        EXPECT_STREQ(e.what(), "Unable to write to C:\\Vexta\\vextapro.ini");
    }
    EXPECT_EQ(store.Get("Setup", "A"), "1");
    EXPECT_FALSE(store.Get("Setup", "B"));
}

TEST(Settings, FirstStartGivesTheDefaultsAndWritesAnInstallCode) {
    FormHarness h;
    TForm1& f = h.Start();
    EXPECT_EQ(f.seMarketUpdateInterval.Value(), 5);
    EXPECT_EQ(f.Log.LogBufSize, 100);
    // KeyPanels indexes 0 to 8 hold KM1 to KM9, whose defaults are these codes in order.
    const int keys[] = {301, 293, 295, 294, 296, 19, 145, 106, 109};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f.KeyPanels[static_cast<std::size_t>(i)].Tag(), keys[i]) << "KM" << i + 1;
    // The function-key panels from kmF1 to kmF12 default to 255.
    for (int i = kmF1; i <= kmF12; ++i)
        EXPECT_EQ(f.KeyPanels[static_cast<std::size_t>(i)].Tag(), 255);
    EXPECT_EQ(f.spedtT.Value(), 170);
    EXPECT_EQ(f.spedtConOpenSpeed.Value(), 128);
    // PopupSpeed comes out one more than the open speed: 128 gives 129, and a stored 16 gives 17
    // in a later test.
    EXPECT_EQ(f.PopupSpeed, 129);
    EXPECT_EQ(f.seConsPosX.Value(), 2);
    EXPECT_EQ(f.seConsPosY.Value(), 14);
    EXPECT_EQ(f.btnTextColor.Tag, 0xFFFFFF);
    EXPECT_EQ(f.btnHighLightColor.Tag, 0x00FFFF);
    EXPECT_EQ(f.btnTextMarkColor.Tag, 0x0000FF);
    EXPECT_EQ(f.ConsoleTextFont.name, "OCR A Extended");
    EXPECT_EQ(f.ConsoleTextFont.size, 8);
    EXPECT_EQ(f.ConsoleBitmapPath, "C:\\Vexta\\crest.bmp");
    EXPECT_TRUE(f.cbxSRadarAlarmWAV.Checked());
    EXPECT_TRUE(f.cbxSRadarAlarmPU.Checked());
    EXPECT_FALSE(f.cbxSRadarAlarmRepeat.Checked());
    EXPECT_EQ(f.rbScanColor.ItemIndex(), settings::kObject);
    EXPECT_TRUE(f.cbDebug.Checked());
    EXPECT_FALSE(f.DebugOff());
    EXPECT_TRUE(f.cbDBAutoUpdate.Checked());
    EXPECT_EQ(f.lblSelFileDate.Text(), "00-00-00");

    // The installation code: 22 characters from "0" to "y", saved with the Setup section at once.
    const auto code = h.ini.Get("Setup", "InstallCode");
    ASSERT_TRUE(code);
    ASSERT_EQ(code->size(), 22u);
    for (char c : *code)
        EXPECT_TRUE(c >= '0' && c <= 'y') << c;
    // The first start also stores MarketServer and LoadData, so these keys are written with no
    // pilot action.
    EXPECT_EQ(h.ini.Get("Setup", "MarketServer"), "US");
    EXPECT_EQ(h.ini.Get("DataList", "LoadData"), "1");
    // The form keeps the very code it wrote, not a second one.
    EXPECT_EQ(f.InstallCode, *code);
}

// With a code already stored, the start needs no first-start save, so the store's write log stays
// empty. This is what lets later tests count only their own writes.
TEST(Settings, AnExistingInstallCodeIsKeptAndNothingIsWrittenAtStart) {
    FormHarness h;
    h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
    h.Start();
    EXPECT_TRUE(h.ini.writes.empty());
}

// Each stored value goes through the reader's rules. KM1 0x12D reads as 301, and KM2 garbage falls
// back to its 293 default. KM10 puts -1 on kmF1, ScanColor 7 leaves the default kObject, and
// ScanIndicator 2 picks the alternate indicator. ConOpenSpeed $10 is 16, giving PopupSpeed 17.
TEST(Settings, StoredValuesAreReadWithTheirRules) {
    FormHarness h;
    h.ini.Set("KeyMap", "KM1", "0x12D");
    h.ini.Set("KeyMap", "KM2", "garbage");
    h.ini.Set("KeyMap", "KM10", "-1");
    h.ini.Set("Scanner", "ScanColor", "7");
    h.ini.Set("Scanner", "ScanIndicator", "2");
    h.ini.Set("Setup", "MarketUpdateInterval", "1");
    h.ini.Set("Console", "ConOpenSpeed", "$10");
    TForm1& f = h.Start();
    EXPECT_EQ(f.KeyPanels[kmDisplay].Tag(), 301);
    EXPECT_EQ(f.KeyPanels[kmUpLevel].Tag(), 293);
    EXPECT_EQ(f.KeyPanels[kmF1].Tag(), -1);
    EXPECT_EQ(f.rbScanColor.ItemIndex(), settings::kObject);
    EXPECT_FALSE(f.cbScanIndDisable.Checked());
    EXPECT_TRUE(f.cbScanIndAlt.Checked());
    EXPECT_EQ(f.seMarketUpdateInterval.Value(), 3); // the spin edit keeps 3 to 30
    EXPECT_EQ(f.PopupSpeed, 17);
}

// A stored 1 differs from the unchecked default, so setting the box fires its handler, which
// checks the tray item; logging is on as well. A stored 0 matches the default, so no handler runs.
TEST(Settings, BoxesSetByTheLoadRunTheirHandlersOnlyWhenTheyChange) {
    {
        FormHarness h;
        h.ini.Set("Setup", "AutoExitVXT", "1");
        h.ini.Set("Setup", "LogEnabled", "1");
        TForm1& f = h.Start();
        EXPECT_TRUE(f.VXTAutoExit1.Checked()); // the handler gave the tray item the box's state
        EXPECT_TRUE(f.tmrAutoExitVXT.Enabled());
        EXPECT_TRUE(f.Log.LogEnabled);
    }
    {
        FormHarness h;
        h.ini.Set("Setup", "AutoExitVXT", "0");
        // SRadarAlarmPU defaults to checked, so a stored 0 is a change and unchecks it.
        h.ini.Set("Scanner", "SRadarAlarmPU", "0");
        TForm1& f = h.Start();
        EXPECT_FALSE(f.VXTAutoExit1.Checked());
        EXPECT_TRUE(f.tmrAutoExitVXT.Enabled()); // no change, no handler: the watch runs from start
        EXPECT_FALSE(f.cbxSRadarAlarmPU.Checked());
    }
}

// DebugState 0 leaves the box unchecked. The debug sink receiving no lines shows its handler did
// not run, while DebugOff still reports true.
TEST(Settings, DebugStateOffLeavesTheBoxUncheckedAndItsHandlerUnrun) {
    FormHarness h;
    h.ini.Set("Console", "DebugState", "0");
    TForm1& f = h.Start();
    EXPECT_FALSE(f.cbDebug.Checked());
    EXPECT_TRUE(f.DebugOff());
    EXPECT_TRUE(h.debug.lines.empty());
}

// The stored install code keeps the start from writing, so WrittenKeys holds only what Close
// saves. The sections come in the order Setup, KeyMap, Console, Scanner, each key in its saver's
// order. RadarWavFileName is absent because no sound file is set.
TEST(Settings, SaversWriteTheirKeysInOrderAndCloseSavesSetupKeyMapConsoleScanner) {
    FormHarness h;
    h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
    TForm1& f = h.Start();
    h.clock.Advance(10000); // past the start-up phase
    f.Close();
    // The write order is checked only once the close has gone all the way to destroying the view.
    ASSERT_TRUE(h.view.destroyed);
    const std::vector<std::string> expected = {
        "Setup/InstallCode",
        "Setup/LogEnabled",
        "Setup/AutoRunSL",
        "Setup/AutoExitVXT",
        "Setup/ProxyEnabled",
        "Setup/MarketServer",
        "Setup/MarketUpdateInterval",
        "DataList/LoadData",
        "Setup/MarketEnable",
        "Setup/PhotoEnabled",
        "Setup/DBAutoUpdate",
        "KeyMap/KM1",
        "KeyMap/KM2",
        "KeyMap/KM3",
        "KeyMap/KM4",
        "KeyMap/KM5",
        "KeyMap/KM6",
        "KeyMap/KM7",
        "KeyMap/KM8",
        "KeyMap/KM9",
        "KeyMap/KM10",
        "KeyMap/KM11",
        "KeyMap/KM12",
        "KeyMap/KM13",
        "KeyMap/KM14",
        "KeyMap/KM15",
        "KeyMap/KM16",
        "KeyMap/KM17",
        "KeyMap/KM18",
        "KeyMap/KM19",
        "KeyMap/KM20",
        "KeyMap/KM21",
        "Console/BMPTransperancy",
        "Console/ConOpenSpeed",
        "Console/PositionX",
        "Console/PositionY",
        "Console/TextColor",
        "Console/HighLightColor",
        "Console/MarkerColor",
        "Console/FontSize",
        "Console/Font",
        "Console/ConsoleBMP",
        "Console/EscRefresh",
        "Console/AASafe",
        "Console/WideConsole",
        "Console/DebugState",
        "Scanner/SRadarAlarmPU",
        "Scanner/SRadarAlarmWAV",
        "Scanner/SRadarAlarmRepeat",
        "Scanner/ScanColor",
        "Scanner/ScanIndicator",
    };
    EXPECT_EQ(h.ini.WrittenKeys(), expected);
    // The written values are the form's current state: the default-checked debug box gives 1 and
    // KM1 its default 301.
    EXPECT_EQ(h.ini.Get("Console", "DebugState"), "1");
    EXPECT_EQ(h.ini.Get("KeyMap", "KM1"), "301");
}

// An empty file name is not written, so the stored name survives a save; a set name replaces it.
TEST(Settings, AStoredSoundFileIsWrittenBackOnlyWhenSet) {
    FormHarness h;
    h.ini.Set("Scanner", "RadarWavFileName", "C:\\alarm.wav");
    TForm1& f = h.Start();
    f.RadarWavFileName.clear();
    f.SaveScannerSettings();
    EXPECT_EQ(h.ini.Get("Scanner", "RadarWavFileName"), "C:\\alarm.wav");
    f.RadarWavFileName = "D:\\other.wav";
    f.SaveScannerSettings();
    EXPECT_EQ(h.ini.Get("Scanner", "RadarWavFileName"), "D:\\other.wav");
}

TEST(Settings, LeavingATabSavesItsSection) {
    FormHarness h;
    TForm1& f = h.Start(); // the Console tab is showing
    // Clearing the log leaves only the writes made by the tab change.
    h.ini.writes.clear();
    f.spedtT.SetValue(200);
    f.PageControl1.SetActivePage(Tab::tsKeyMap);
    EXPECT_EQ(h.ini.Get("Console", "BMPTransperancy"), "200");
    // 14 is the number of Console keys in the close order above, so leaving the tab saves that
    // section alone.
    EXPECT_EQ(h.ini.writes.size(), 14u);
    f.PageControl1.SetActivePage(Tab::tsScanner);
    // Leaving the KeyMap tab in turn saves its keys, here KM21 at its default 255.
    EXPECT_EQ(h.ini.Get("KeyMap", "KM21"), "255");
}

// With ProxyEnabled 1, the stored host and port go to both HTTP and HTTP2 and are published to the
// add-ons. Without it, the clients keep an empty config and the add-ons get an empty host and port
// 0.
TEST(Proxy, TheLoadAppliesAndPublishesTheStoredProxyOnlyWhenUsed) {
    {
        FormHarness h;
        h.ini.Set("Setup", "ProxyEnabled", "1");
        h.ini.Set("Setup", "ProxyURL", "proxy.local");
        h.ini.Set("Setup", "ProxyPort", "8080");
        TForm1& f = h.Start();
        EXPECT_EQ(f.HTTP, (ProxyConfig{"proxy.local", 8080}));
        EXPECT_EQ(f.HTTP2, f.HTTP);
        EXPECT_EQ(h.addOns.values["ProxyURL"], "proxy.local");
        EXPECT_EQ(h.addOns.values["ProxyPort"], "8080");
    }
    {
        FormHarness h;
        h.ini.Set("Setup", "ProxyURL", "proxy.local");
        h.ini.Set("Setup", "ProxyPort", "8080");
        TForm1& f = h.Start();
        EXPECT_EQ(f.HTTP, ProxyConfig{});
        EXPECT_EQ(h.addOns.values["ProxyURL"], "");
        EXPECT_EQ(h.addOns.values["ProxyPort"], "0");
    }
}

// With only a port stored there is no host to use. Checking Use therefore leaves HTTP empty and
// publishes exactly two values, host then port, both meaning no proxy.
TEST(Proxy, CheckingUseWithNoStoredHostClearsAndPublishesNoProxy) {
    FormHarness h;
    h.ini.Set("Setup", "ProxyPort", "3128");
    TForm1& f = h.Start();
    h.addOns.writes.clear();
    f.chkProxyEnabled.SetChecked(true);
    EXPECT_EQ(f.HTTP, ProxyConfig{});
    const std::vector<std::pair<std::string, std::string>> expected = {{"ProxyURL", ""}, {"ProxyPort", "0"}};
    EXPECT_EQ(h.addOns.writes, expected);
}

// The dialog shows the stored host and port, and Clear puts them back after edits. Save stores the
// new values and applies them to both clients even though Use stays unchecked, without publishing
// to the add-ons.
TEST(Proxy, DialogShowsStoredValuesSavesAndAppliesEvenWhenNotUsed) {
    FormHarness h;
    h.ini.Set("Setup", "ProxyURL", "old.host");
    h.ini.Set("Setup", "ProxyPort", "81");
    TForm1& f = h.Start();
    h.addOns.writes.clear();
    h.view.onProxyDialog = [](TfrmProxy& d) {
        d.FormShow();
        EXPECT_EQ(d.eProxyName.Text(), "old.host");
        EXPECT_EQ(d.meProxyPort.Text(), "81");
        d.eProxyName.SetText("new.host");
        d.meProxyPort.SetText("9");
        d.bClearClick(); // restores the stored values
        EXPECT_EQ(d.eProxyName.Text(), "old.host");
        d.eProxyName.SetText("new.host");
        d.meProxyPort.SetText("3128");
        d.bSaveClick();
        EXPECT_TRUE(d.Done);
    };
    f.bProxySet.Click();
    EXPECT_FALSE(f.chkProxyEnabled.Checked());
    EXPECT_EQ(f.HTTP, (ProxyConfig{"new.host", 3128}));
    EXPECT_EQ(f.HTTP2, f.HTTP);
    EXPECT_EQ(h.ini.Get("Setup", "ProxyURL"), "new.host");
    EXPECT_EQ(h.ini.Get("Setup", "ProxyPort"), "3128");
    EXPECT_TRUE(h.addOns.writes.empty()); // the dialog does not publish

    // The next toggle of "Use" goes back to what the box says.
    f.chkProxyEnabled.SetChecked(true);
    f.chkProxyEnabled.SetChecked(false);
    EXPECT_EQ(f.HTTP, ProxyConfig{});
}

// An empty port cannot be parsed: Save throws VpError but still marks the dialog done, and neither
// the store nor HTTP changes.
TEST(Proxy, APortThatIsNoNumberClosesTheDialogWithAnErrorAndChangesNothing) {
    FormHarness h;
    TForm1& f = h.Start();
    h.ini.writes.clear();
    h.view.onProxyDialog = [](TfrmProxy& d) {
        d.FormShow();
        d.eProxyName.SetText("new.host");
        d.meProxyPort.SetText("");
        EXPECT_THROW(d.bSaveClick(), VpError);
        EXPECT_TRUE(d.Done);
    };
    f.bProxySet.Click();
    EXPECT_TRUE(h.ini.writes.empty());
    EXPECT_EQ(f.HTTP, ProxyConfig{});
}

} // namespace
} // namespace vp
