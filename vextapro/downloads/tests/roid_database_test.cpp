// The roid database check: what its two replies lead to (the completion rules), the requests it
// makes, one check at a time, the start-up rule, the close while it runs, and its settings.
#include "downloads/roid_database.h"
#include "downloads/roid_conversion.h"
#include "downloads/tests/downloads_fakes.h"
#include "fake_http_get.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FakeHttpGet;

// The three addresses the harness writes into the Setup section; the check takes them only when
// Load runs.
constexpr char kDate[] = "http://roids.test/dblastchange.txt";
constexpr char kVersion[] = "http://roids.test/vextabeta/_tracking.php?id=";
constexpr char kRaw[] = "http://roids.test/html/rawdata2.php";
// kVersion followed by "3.11", an underscore and the harness's install code, which is the address
// the version request is expected to use.
constexpr char kVersionRequest[] = "http://roids.test/vextabeta/_tracking.php?id=3.11_abcdefghijklmnopqrstuv";
// Where the tests expect the converted database, under the data directory the harness registers;
// FakeDataFileWriter stores it in the fake file system's map.
constexpr char kDatFile[] = "C:\\Vexta\\Data\\MySelvane.dat";

// Served at kRaw by every harness: more than 100 characters, so it passes the raw-size rule, with
// the date 08-17-02 in its header and three records.
const std::string kRawDatabase = "Updated: 08-17-02 12:00;Selvane roid database\n"
                                 "101;Alpha Core;Nav 1;12345;-4000;88249;prec. metals;small;\n"
                                 "102;Alpha Core;Nav 1;-1250;300;77000;ice;big;\n"
                                 "104;Beta Reach;Gate West;100;200;300;radioactive;med.;\n";

// A check wired to fakes: requests go to http, the download window runs through window, and the
// callbacks record statuses, questions, caption changes and flash lengths for the assertions.
struct DatabaseHarness : testing::CoreHarness {
    FakeHttpGet http;
    testing::FakeConversionWindow window;
    // Writes land in the shared fake file system, so a finished download shows up in files.files.
    testing::FakeDataFileWriter dataFiles{files};
    std::vector<std::string> statuses;
    std::vector<std::string> questions;
    // What confirm returns for every question; false stands for No.
    bool answer = false;
    // The caption a newer-version notice replaces; a test that sees it unchanged knows no notice
    // was given.
    std::string caption = "Vexta Pro 3.11.3 Beta";
    std::vector<unsigned> flashes;
    ProxyConfig proxy;
    RoidDatabase db{core,
                    {http, window, dataFiles},
                    {.setStatusText = [this](std::string_view t) { statuses.emplace_back(t); },
                     .proxy = [this] { return proxy; },
                     .installCode = [] { return std::string("abcdefghijklmnopqrstuv"); },
                     .confirm =
                         [this](const std::string& q) {
                             questions.push_back(q);
                             return answer;
                         },
                     .setCaption = [this](const std::string& c) { caption = c; },
                     .flashWindow = [this](unsigned ms) { flashes.push_back(ms); }}};

    // Settings go only into the fake ini; nothing reaches db until Load, so a test that changes
    // SelDate must do it before calling Load.
    DatabaseHarness() {
        core.Program.ProductNameText = "Vexta Pro";
        ini.Set("Setup", "DBDateURL", kDate);
        ini.Set("Setup", "VextaVersionURL", kVersion);
        ini.Set("Setup", "DatabaseURL", kRaw);
        files.dirs.insert("C:\\Vexta\\Data\\");
        http.Serve(kRaw, kRawDatabase);
        // The download window runs its transfer and conversion while it is open.
        window.onShow = [this](TfmVextaConv&) { background.Settle(); };
    }
    // Returns the harness so calls can chain; calling it again rereads the ini, which one test
    // uses to change SelDate after a first load.
    DatabaseHarness& Load() {
        db.Load(core.ini);
        return *this;
    }
    // Empty both when no status was set and when the last one set was empty, as after a download.
    std::string LastStatus() const { return statuses.empty() ? "" : statuses.back(); }
};

// One row per rule: the replies (nothing: the request fails), the local date, the flags, the
// pilot's answer; then what follows.
struct Case {
    // A missing dateReply makes the date request fail with 404; a missing versionReply leaves the
    // version address unserved.
    const char* rule;
    std::optional<std::string> dateReply, versionReply;
    const char* selDate;
    // force is the argument to CheckRoidDatabase, ask sets AskWhenCurrent, and answer is the reply
    // to the question.
    bool force, ask, answer;
    bool downloads;
    const char* lastStatus;
    // asked means the question was put once; notice means the caption and flash of a newer
    // version.
    bool asked, notice;
};

TEST(RoidDatabaseCheck, TheRepliesDecideBetweenDownloadQuestionAndStatusText) {
    const std::string current = "Database is current";
    const std::string unverifiedDb = "Unable to verify version of database";
    const std::string unverifiedVexta = "Unable to verify version of Vexta";
    // Traces: "bytes reduced to 7 bits" clears each byte's top bit (0xB0 becomes 0x30), giving a
    // date newer than the local one; "<html>" is no number, so nothing downloads unless forced; a
    // failed date request blocks even a forced download; and "2.10" against "3.11" compares '2'
    // with '3' first, so no notice.
    const Case cases[] = {
        {"a first download: no question", "08-17-02", "3.11", "00-00-00", false, false, false, true, "",
         false, false},
        {"a newer database downloads at once", "08-18-02", "3.11", "08-17-02", false, true, false, true, "",
         false, false},
        {"current: said so", "08-17-02", "3.11", "08-17-02", false, false, false, false, current.c_str(),
         false, false},
        {"current after Update, No", "08-17-02", "3.11", "08-17-02", false, true, false, false,
         current.c_str(), true, false},
        {"current after Update, Yes", "08-17-02", "3.11", "08-17-02", false, true, true, true, "", true,
         false},
        {"local copy newer", "08-16-02", "3.11", "08-17-02", false, false, false, false, current.c_str(),
         false, false},
        {"//getroid downloads a current database", "08-17-02", "3.11", "08-17-02", true, false, false, true,
         "", false, false},
        {"the date endpoint down: nothing, even forced", std::nullopt, "3.11", "00-00-00", true, false, false,
         false, unverifiedDb.c_str(), false, false},
        {"both down: the version's text replaces it", std::nullopt, std::nullopt, "00-00-00", false, false,
         false, false, unverifiedVexta.c_str(), false, false},
        {"a date file ended by CR LF is read", "08-18-02\r\n", "3.11", "08-17-02", false, false, false, true,
         "", false, false},
        {"bytes reduced to 7 bits", "\xB0\xB8-18-02", "3.11", "08-17-02", false, false, false, true, "",
         false, false},
        {"a date that is no number: not verified", "<html>", "3.11", "00-00-00", false, true, false, false,
         unverifiedDb.c_str(), false, false},
        {"... unless forced", "<html>", "3.11", "00-00-00", true, false, false, true, "", false, false},
        {"a local date that is no number", "08-17-02", "3.11", "garbage", false, false, false, false,
         unverifiedDb.c_str(), false, false},
        {"a newer version: the notice", "08-17-02", "3.12", "08-17-02", false, false, false, false,
         current.c_str(), false, true},
        {"2.10 sorts before 3.11: no notice", "08-17-02", "2.10", "08-17-02", false, false, false, false,
         current.c_str(), false, false},
        {"a version reply ended by a line break", "08-17-02", "3.11\r\n", "08-17-02", false, false, false,
         false, current.c_str(), false, false},
        {"an error page is no version", "08-17-02", "<html>oops</html>", "08-17-02", false, false, false,
         false, unverifiedVexta.c_str(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh harness per row, so window, question and caption records start empty.
        DatabaseHarness h;
        // Set before Load, so the row's local date is the one the check compares.
        h.ini.Set("Setup", "SelDate", c.selDate);
        h.Load();
        if (c.dateReply)
            h.http.Serve(kDate, *c.dateReply);
        else
            h.http.Fail(kDate, "HTTP 404 Not Found", 404);
        // Left unserved otherwise, which the "both down" row shows is taken as a failed version
        // request.
        if (c.versionReply)
            h.http.Serve(kVersionRequest, *c.versionReply);
        h.answer = c.answer;
        h.db.AskWhenCurrent = c.ask;
        h.db.CheckRoidDatabase(c.force);
        // Runs the check's worker; when the download window opens, it settles its own work from
        // onShow.
        h.background.Settle();
        EXPECT_EQ(h.window.shown, c.downloads ? 1 : 0);
        EXPECT_EQ(h.LastStatus(), c.lastStatus);
        EXPECT_EQ(h.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(h.questions[0], "You all ready have the latest Data. Do you want to retrieve anyway?");
        }
        if (c.notice) {
            EXPECT_EQ(h.caption, "Vexta Pro 3.11  *** Update Available @ roids.test ***");
            EXPECT_EQ(h.flashes, std::vector<unsigned>{300});
        } else {
            EXPECT_EQ(h.caption, "Vexta Pro 3.11.3 Beta");
            EXPECT_TRUE(h.flashes.empty());
        }
        // Whatever the outcome, the check clears both flags and is no longer running, so the next
        // check starts from a clean state.
        EXPECT_FALSE(h.db.AskWhenCurrent);
        EXPECT_FALSE(h.db.ForceRetrieve);
        EXPECT_FALSE(h.db.CheckRunning());
    }
}

TEST(RoidDatabaseCheck, AskTheDateThenTheVersionWithTheInstallCodeThroughTheProxy) {
    DatabaseHarness h;
    h.Load();
    // Set after Load, yet every request carries it, so the proxy is taken when requests are made,
    // not at Load.
    h.proxy = {"proxy.local", 8080};
    h.http.Serve(kDate, "08-17-02");
    h.http.Serve(kVersionRequest, "3.11");
    h.db.CheckRoidDatabase();
    h.background.Settle();
    const auto requests = h.http.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, kDate);
    EXPECT_EQ(requests[1].url, kVersionRequest);
    for (const HttpRequest& r : requests) {
        EXPECT_EQ(r.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(r.accept, "text/html, */*");
        EXPECT_FALSE(r.followRedirects);
        EXPECT_FALSE(r.http10);
        EXPECT_EQ(r.proxy, (ProxyConfig{"proxy.local", 8080}));
    }
    // The download window's transfer copies the proxy of the main window's client.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].url, kRaw);
    EXPECT_EQ(requests[2].proxy, (ProxyConfig{"proxy.local", 8080}));
}

TEST(RoidDatabaseCheck, OneCheckAtATimeSayingSoEvery100Milliseconds) {
    DatabaseHarness h;
    h.Load();
    h.http.Serve(kDate, "08-17-02");
    h.http.Serve(kVersionRequest, "3.11");
    h.ini.Set("Setup", "SelDate", "08-17-02");
    // Loaded a second time so the local date 08-17-02 matches the reply, and only the forced flag
    // below can lead to a download.
    h.Load();
    h.db.CheckRoidDatabase();
    EXPECT_EQ(h.LastStatus(), "Checking for new versions");
    // A foreign status pushed in between; the check's 100 ms repeat must write its own text over
    // it again.
    h.statuses.push_back("something else");
    h.clock.Advance(100);
    EXPECT_EQ(h.LastStatus(), "Checking for new versions");
    h.db.CheckRoidDatabase(/*force=*/true); // ignored as a start, but the flag counts
    EXPECT_EQ(h.background.threads.size(), 1u);
    h.background.Settle();
    EXPECT_EQ(h.http.Requests().size(), 3u); // date, version, and the forced download
    EXPECT_EQ(h.window.shown, 1);
    const std::size_t seen = h.statuses.size();
    h.clock.Advance(1000);
    EXPECT_EQ(h.statuses.size(), seen); // the repeat stopped with the check
}

TEST(RoidDatabaseCheck, AtTheCloseTheCheckOnlySaysTheProgramIsShuttingDown) {
    DatabaseHarness h;
    h.Load();
    h.http.Serve(kDate, "09-01-02");
    h.http.Serve(kVersionRequest, "3.12");
    h.db.CheckRoidDatabase();
    h.core.Program.ShuttingDown = true; // a close deferred during the start-up phase
    h.background.Settle();
    // Although the date and version are both newer, the only effect is the shutdown text: no
    // window and no update notice.
    EXPECT_EQ(h.LastStatus(), "Please wait. Vexta is Shutting Down!");
    EXPECT_EQ(h.window.shown, 0);
    EXPECT_TRUE(h.flashes.empty());
}

TEST(RoidDatabaseCheck, TheCloseFreesARunningCheckWithoutWaitingForIt) {
    DatabaseHarness h;
    h.Load();
    h.http.Serve(kDate, "09-01-02");
    h.http.Serve(kVersionRequest, "3.12");
    h.db.CheckRoidDatabase();
    // Closed before the worker has run at all.
    h.db.FormClose();
    EXPECT_FALSE(h.db.CheckRunning());
    const std::size_t seen = h.statuses.size();
    h.background.Settle(); // the worker runs on: its job was told to stop
    // Not even the date request is made, and the 100 ms repeat has stopped too, as the clock
    // advance below shows.
    EXPECT_TRUE(h.http.Requests().empty());
    EXPECT_EQ(h.statuses.size(), seen);
    EXPECT_EQ(h.window.shown, 0);
    h.clock.Advance(1000);
    EXPECT_EQ(h.statuses.size(), seen);
}

TEST(RoidDatabaseCheck, AtStartAnExistingDatabaseIsCheckedAndAMissingOneDownloaded) {
    {
        DatabaseHarness h;
        h.Load();
        // With an existing database file, start-up only starts a check, which stays running
        // because the worker has not been settled.
        h.files.files[kDatFile] = "(old)\r\n";
        h.db.CheckOrRetrieveAtStart();
        EXPECT_EQ(h.window.shown, 0);
        EXPECT_TRUE(h.db.CheckRunning());
    }
    {
        DatabaseHarness h;
        h.Load();
        // No file: the download runs at once, synchronously through the window, whose onShow
        // settles the transfer and conversion.
        h.db.CheckOrRetrieveAtStart();
        EXPECT_EQ(h.window.shown, 1);
        EXPECT_EQ(h.window.captions[0], "Downloading Selvane Database from roids.test");
        EXPECT_EQ(h.files.files[kDatFile], ConvertRoidDatabase(kRawDatabase).datFile);
        EXPECT_EQ(h.db.SelDate, "08-17-02");
        EXPECT_EQ(h.db.lblSelFileDate.Text(), "08-17-02");
        EXPECT_EQ(h.ini.Get("Setup", "SelDate"), "08-17-02");
        // The status is set while retrieving and cleared afterwards; SelDate reaches the field,
        // the label and the ini.
        EXPECT_EQ(h.statuses, (std::vector<std::string>{"Retrieving Roid Database", ""}));
        EXPECT_FALSE(h.db.CheckRunning());
    }
}

TEST(RoidDatabaseCheck, AFailedDownloadKeepsTheDateAndTheWindowSaysWhy) {
    DatabaseHarness h;
    h.ini.Set("Setup", "SelDate", "08-10-02");
    h.Load();
    h.files.files[kDatFile] = "(old)\r\n";
    // Only the raw download fails; the old file and the date 08-10-02 must both survive it.
    h.http.Fail(kRaw, "HTTP 500 Internal Server Error", 500);
    h.db.RetrieveRoidDatabase();
    EXPECT_EQ(h.window.lastStatus, "Unable to Retrieve Data! Check Internet connection or proxy settings.");
    EXPECT_FALSE(h.window.closedByItself[0]); // it waits for the pilot
    EXPECT_EQ(h.files.files[kDatFile], "(old)\r\n");
    EXPECT_EQ(h.db.SelDate, "08-10-02");
    EXPECT_EQ(h.ini.Get("Setup", "SelDate"), "08-10-02");
}

TEST(RoidDatabaseCheck, TheWindowOpensOnceEvenWhenAskedAgainWhileItIsOpen) {
    DatabaseHarness h;
    h.Load();
    // A second request from inside the open window must neither open another window nor leave
    // WindowOpen set afterwards.
    h.window.onShow = [&](TfmVextaConv&) { h.db.RetrieveRoidDatabase(); };
    h.db.RetrieveRoidDatabase();
    EXPECT_EQ(h.window.shown, 1);
    EXPECT_FALSE(h.db.WindowOpen());
}

TEST(RoidDatabaseSettings, ReadsTheAddressesAndDateAndWritesTheBox) {
    DatabaseHarness h;
    h.ini.Set("Setup", "SelDate", "07-01-02");
    h.ini.Set("Setup", "DBAutoUpdate", "0");
    h.Load();
    EXPECT_EQ(h.db.DatabaseURL, kRaw);
    EXPECT_EQ(h.db.DBDateURL, kDate);
    EXPECT_EQ(h.db.VextaVersionURL, kVersion);
    EXPECT_EQ(h.db.lblSelFileDate.Text(), "07-01-02");
    EXPECT_FALSE(h.db.cbDBAutoUpdate.Checked());
    // Cleared so WrittenKeys shows that Save writes only the auto-update box, not the addresses or
    // the date.
    h.ini.writes.clear();
    h.db.cbDBAutoUpdate.SetChecked(true);
    h.db.Save(h.core.ini);
    EXPECT_EQ(h.ini.WrittenKeys(), std::vector<std::string>{"Setup/DBAutoUpdate"});
    EXPECT_EQ(h.ini.Get("Setup", "DBAutoUpdate"), "1");

    DatabaseHarness defaults;
    // With no ini sections at all, Load falls back to the built-in address, the date 00-00-00 and
    // auto-update on.
    defaults.ini.sections.clear();
    defaults.Load();
    EXPECT_EQ(defaults.db.DatabaseURL, "http://www.vextapro.example.net/html/rawdata2.php");
    EXPECT_EQ(defaults.db.SelDate, "00-00-00");
    EXPECT_TRUE(defaults.db.cbDBAutoUpdate.Checked());
}

TEST(RoidDatabaseCheck, UpdateAsksWhenCurrent) {
    DatabaseHarness h;
    h.ini.Set("Setup", "SelDate", "08-17-02");
    h.Load();
    h.http.Serve(kDate, "08-17-02");
    h.http.Serve(kVersionRequest, "3.11");
    // The button starts a check that asks when the database is current; the default answer, No,
    // means no window opens.
    h.db.btnDownload.Click();
    h.background.Settle();
    EXPECT_EQ(h.questions.size(), 1u);
    EXPECT_EQ(h.window.shown, 0);
}

} // namespace
} // namespace vp
