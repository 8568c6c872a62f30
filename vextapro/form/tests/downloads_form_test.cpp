// The downloads in the main window: the start-up rule of the roid database in its place in the
// creation sequence, the status texts and tray hints the market and the check give, the update
// notice, and the close while the workers still run.
#include "form/tests/form_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FormHarness;

constexpr char kDatFile[] = "C:\\Vexta\\Data\\MySelvane.dat";
constexpr char kSite[] = "http://site.test";

// The program's download addresses on kSite, the site serving the sample replies.
void ServeSite(FormHarness& h, const std::string& date = "08-17-02", const std::string& version = "3.11") {
    h.ini.Set("Setup", "InstallCode", "abcdefghijklmnopqrstuv");
    h.ini.Set("Setup", "DatabaseURL", std::string(kSite) + "/html/rawdata2.php");
    h.ini.Set("Setup", "DBDateURL", std::string(kSite) + "/dblastchange.txt");
    h.ini.Set("Setup", "VextaVersionURL", std::string(kSite) + "/vextabeta/_tracking.php?id=");
    h.ini.Set("Setup", "USKLEMURL", std::string(kSite) + "/database/inventory/inventory.txt");
    h.http.Serve(std::string(kSite) + "/dblastchange.txt", date);
    h.http.Serve(std::string(kSite) + "/vextabeta/_tracking.php?id=3.11_abcdefghijklmnopqrstuv", version);
    h.http.Serve(std::string(kSite) + "/html/rawdata2.php",
                 "Updated: 08-17-02 12:00;x\n1;Alpha;Nav 1;1000;2000;3000;ice;chip;\n"
                 "2;Alpha;Nav 1;4000;5000;6000;ice;small;\n");
    std::string inventory(48, '#');
    inventory += "\nAlpha Core,Ore,Iron,110,1200\r\nBeta Reach,Ore,Iron,111,1201\r";
    h.http.Serve(std::string(kSite) + "/database/inventory/inventory.txt", inventory);
}

TEST(Downloads, AFirstStartDownloadsTheDatabaseBeforeTheHookIsLoaded) {
    FormHarness h;
    ServeSite(h);
    std::vector<std::string> hookCallsThen;
    h.conversionWindow.onShow = [&](TfmVextaConv&) {
        hookCallsThen = h.hook.calls;
        h.background.Settle();
    };
    TForm1& f = h.Start();
    EXPECT_EQ(h.conversionWindow.shown, 1);
    EXPECT_TRUE(hookCallsThen.empty()); // the window came first
    EXPECT_FALSE(h.hook.calls.empty());
    EXPECT_EQ(h.files.files[kDatFile],
              "(Alpha)\r\n[Nav 1]\r\n1.0 2.0 3.0 ice chip  <1>\r\n4.0 5.0 6.0 ice small <2>\r\n");
    EXPECT_EQ(f.RoidDb.lblSelFileDate.Text(), "08-17-02");
    EXPECT_EQ(h.ini.Get("Setup", "SelDate"), "08-17-02");
    EXPECT_TRUE(h.view.errors.empty());
}

TEST(Downloads, WithADatabaseTheStartChecksItAndSaysWhatItFound) {
    FormHarness h;
    ServeSite(h, "08-17-02", "3.12");
    h.ini.Set("Setup", "SelDate", "08-17-02");
    h.files.dirs.insert("C:\\Vexta\\Data\\");
    h.files.files[kDatFile] = "(old)\r\n";
    TForm1& f = h.Start();
    EXPECT_EQ(f.StatusBar1[1].Text(), "Checking for new versions");
    h.background.Settle();
    EXPECT_EQ(h.conversionWindow.shown, 0);
    EXPECT_EQ(f.StatusBar1[1].Text(), "Database is current");
    EXPECT_EQ(f.Caption.Text(), "Vexta Pro 3.11  *** Update Available @ site.test ***");
    EXPECT_EQ(h.view.flashes, std::vector<unsigned>{300});
}

TEST(Downloads, TheMarketsTextsGoToTheStatusBarAndTheTrayHintAndAreClearedLater) {
    FormHarness h;
    ServeSite(h);
    h.ini.Set("Setup", "MarketEnable", "1");
    h.ini.Set("Setup", "SelDate", "08-17-02");
    h.files.dirs.insert("C:\\Vexta\\Data\\");
    h.files.files[kDatFile] = "(old)\r\n";
    TForm1& f = h.Start();
    h.background.Settle();
    // The check and the load ran side by side; the load's last text is shown with the hint.
    EXPECT_EQ(f.TrayHint.Text(), f.Caption.Text() + "\rFinished Market Load");
    EXPECT_TRUE(f.Market.MarketLoaded);
    EXPECT_TRUE(f.Timer2.Enabled());
    h.clock.Advance(2000);
    EXPECT_EQ(f.StatusBar1[1].Text(), "");
    EXPECT_EQ(f.TrayHint.Text(), f.Caption.Text());
    EXPECT_EQ(h.addOns.values["Server"], "US");
}

TEST(Downloads, TheCloseFreesTheRunningWorkersAndNothingOfThemArrivesAfterIt) {
    FormHarness h;
    ServeSite(h);
    h.ini.Set("Setup", "MarketEnable", "1");
    h.files.dirs.insert("C:\\Vexta\\Data\\");
    h.files.files[kDatFile] = "(old)\r\n";
    TForm1& f = h.Start();
    ASSERT_TRUE(f.Market.DownloadBusy());
    ASSERT_TRUE(f.RoidDb.CheckRunning());
    h.clock.Advance(10000); // past the start-up phase
    f.Close();
    ASSERT_TRUE(h.view.destroyed);
    EXPECT_FALSE(f.Market.DownloadBusy());
    EXPECT_FALSE(f.RoidDb.CheckRunning());
    const std::string status = f.StatusBar1[1].Text();
    h.background.Settle();
    EXPECT_EQ(f.StatusBar1[1].Text(), status);
    EXPECT_EQ(h.conversionWindow.shown, 0);
    EXPECT_FALSE(f.Market.MarketLoaded);
    EXPECT_EQ(h.ini.Get("Setup", "MarketEnable"), "1");
}

} // namespace
} // namespace vp
