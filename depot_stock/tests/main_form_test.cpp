// The add-on's side of the add-on interface, played against the host's side on the in-memory
// registry: registration, activation, the pages of every level, keys and chat search, the update
// and its download events, the region, and the program's end.
#include "model/main_form.h"

#include "common/addon_protocol.h"
#include "common/memory_registry.h"
#include "host_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vp::depot {
namespace {

namespace ap = vp::addon;
using vp::testing::HostPlayer;

// Addresses the form requests for the US and EU regions. FakeHttp answers only exact matches, so a
// test that switches region must add a reply for the other address.
constexpr char kUsUrl[] = "http://us.vextapro.example.net/database/inventory/depot_stk.txt";
constexpr char kEuUrl[] = "http://eu.vextapro.example.net/database/inventory/depot_stk.txt";
// The same key ParseInventory writes for region US, read directly to check stored stations and the
// timestamp.
constexpr char kUsStore[] = "Software\\VextaPro\\Depot_Stock\\US";

// Serves fixed replies by address; an unknown address is a connection that failed.
struct FakeHttp : HttpGet {
    // Every request is recorded before it is answered, so tests can check the address, user agent
    // and proxy of each one.
    HttpResult Get(const HttpRequest& request, const HttpProgress& progress) override {
        requests.push_back(request);
        const auto it = replies.find(request.url);
        if (it == replies.end())
            return {false, 0, "", "connection refused"};
        const HttpResult& r = it->second;
        // Progress is reported once, with the whole body as both bytes done and total.
        const auto size = static_cast<long long>(r.body.size());
        if (progress && !progress(size, size))
            return {false, r.status, "", "cancelled"};
        // The stored reply is returned as is, including replies marked failed that still carry a
        // body (a short or 500 reply).
        return r;
    }
    std::map<std::string, HttpResult> replies;
    std::vector<HttpRequest> requests;
};

// The download as the program runs it, with the worker's part done when the test says so.
struct QueuedDownload : InventoryDownload {
    explicit QueuedDownload(HttpGet& http) : http(http) {}
    // Only the request is recorded; nothing is fetched until Deliver. That lets a test act while a
    // download counts as running, such as closing or clicking update again.
    void Start(const HttpRequest& request) override {
        if (failStart)
            throw std::runtime_error("no worker");
        pending = request;
        cancelled = false;
        ++starts;
    }
    // Only sets the flag. It turns the result into a cancelled one at the next progress call
    // during Deliver.
    void Cancel() override {
        cancelled = true;
        ++cancels;
    }
    // Runs the pending request and hands its events to the form; false when none is pending.
    bool Deliver(TForm1& form) {
        if (!pending)
            return false;
        const HttpRequest request = *pending;
        // Cleared before the fetch, so a Start the form makes from DownloadFinished (a queued
        // update) leaves a new pending request for the next Deliver.
        pending.reset();
        const HttpResult result = http.Get(request, [&](long long, long long) {
            // The form sees progress first. If it cancels there, the same call answers false and
            // the fetch ends as cancelled.
            form.DownloadProgressed();
            return !cancelled;
        });
        // The form gets every result, successful, failed or cancelled.
        form.DownloadFinished(result);
        return true;
    }
    HttpGet& http;
    std::optional<HttpRequest> pending;
    bool cancelled = false;
    bool failStart = false;
    int starts = 0;
    int cancels = 0;
};

struct FakeDesktop : Desktop {
    // Fixed date and time make the stored UpdateTimeStamp predictable: ShortDate, one space, then
    // LongTime.
    std::string ShortDate() override { return "02/03/2024"; }
    std::string LongTime() override { return "21:07:33"; }
    void Beep() override { ++beeps; }
    int beeps = 0;
};

struct FakeView : FormView {
    void Changed(Part) override {}
    // Counted, so tests can check the program is ended exactly once.
    void Terminate() override { ++terminated; }
    int terminated = 0;
};

std::string Block(const std::string& header, const std::vector<std::string>& lines) {
    std::string text = header + "\r\n";
    for (const auto& l : lines)
        text += l + "\r\n";
    return text + "\r\n";
}

// A US file: three sectors; Sol has two stations.
const std::string kInventory = Block("\"Alpha Base\",Owner,3,Sol,1.5,-2.25,300,Public,Ammo:10 Fuel:20 Rep:30",
                                     {"Shield", "Cargo Bay", "Refinery", "Ore,100,c1500", "Fuel Cell,5,200",
                                      "Dark Matter Cells XL,3,9000", "Synth XL Gyro Rig MK,1,50"}) +
                               Block("\"Zulu\",Owner,0,Sol,1,2,3,Guild,Ammo:1 Fuel:2 Rep:3", {"Ice,7,70"}) +
                               Block("\"Beta\",Owner,0,Vega,4,5,6,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,1"}) +
                               Block("\"Far\",Owner,0,andromeda,7,8,9,Open,Ammo:1 Fuel:2 Rep:3", {"Gas,1,1"});

class DepotStock : public ::testing::Test {
protected:
    void Create() {
        // Built over the shared registry and fakes. FormCreate runs the form's start, which can
        // already start a download when the host has published its region.
        form = std::make_unique<TForm1>(Services{registry, download, desktop, view}, info);
        form->FormCreate();
    }
    // One add-on poll, then one host poll.
    void Tick() {
        form->Timer1Timer();
        host.Poll();
    }
    std::string Key(const std::string& command) {
        // The host writes the key (or leaves, when released), then one tick lets the add-on take
        // it and the host read the new page.
        const std::string typed = host.Key(command);
        Tick();
        return typed;
    }
    // The host runs with region US; the add-on starts, registers and loads `file`.
    void StartWithInventory(const std::string& file = kInventory) {
        // StartWithInventory uses a fixture function, so ASSERT failures end only this helper's
        // caller flow.
        http.replies[kUsUrl] = {true, 200, file, ""};
        // The host must run before Create, or the form waits for it and sends no registration.
        host.Start("US");
        Create();
        // This host poll takes whatever the form wrote at its start before the download is
        // delivered.
        host.Poll();
        // Runs the download the host's region started, so the stations are stored before any page
        // is shown.
        ASSERT_TRUE(download.Deliver(*form));
        Tick();
    }
    // The pilot opens the add-on's page.
    void Open() {
        // The host writes the active add-on; the tick lets the form publish its top page and the
        // host read it.
        host.Open(kAddOnName);
        Tick();
    }
    // Page lines are numbered from 1, as on the host; Line(1) is lines[0].
    std::string Line(int n) const { return host.lines[static_cast<std::size_t>(n - 1)]; }
    std::string Value(const char* name) { return host.Read(name); }

    MemoryRegistry registry;
    FakeHttp http;
    QueuedDownload download{http};
    FakeDesktop desktop;
    FakeView view;
    // Version parts 1, 5 and 12 appear on the preferences page as "Version: 1.05.12".
    ProgramInfo info{
        "C:\\Games\\Vexta\\depot_stock.exe", 1, 5, 12, "Depot Stock", "Copyright us", "01/02/2024"};
    std::unique_ptr<TForm1> form;
    // Declared after registry, so the host player's reference binds to a registry that is already
    // built.
    HostPlayer host{registry};
};

// ---- Registration and the host's presence ----------------------------------------------------------

TEST_F(DepotStock, WritesNothingBeforeTheHostRunsAndRegistersWithinTwoPolls) {
    Create();
    // Three polls with no host running.
    for (int i = 0; i < 3; ++i)
        form->Timer1Timer();
    EXPECT_FALSE(registry.KeyExists(ap::kInterfaceKey)) << "an add-on started before the host waits for it";

    host.Start();
    // The first poll after the host starts asks for registration, with the add-on's name and
    // executable path.
    form->Timer1Timer();
    EXPECT_EQ(Value(ap::kAppReg), kAddOnName);
    EXPECT_EQ(Value(ap::kAppExe), info.exePath);
    host.Poll();
    EXPECT_EQ(host.registered, std::vector<std::string>{kAddOnName}) << "listed by the host's next poll";
    // FormatRegList ends each name with a comma.
    EXPECT_EQ(Value(ap::kAddOnRegList), "Depot_Stock,");
    form->Timer1Timer();
    EXPECT_EQ(Value(ap::kAppReg), "") << "listed: no more requests";

    // The host's start clears its list and the registration values, while the form still counts
    // itself as listed.
    host.Start(); // a new host empties the list: the running add-on registers again
    // One tick is enough, because the add-on writes the request before the host polls.
    Tick();
    EXPECT_EQ(host.registered, std::vector<std::string>{kAddOnName});
}

TEST_F(DepotStock, EndsWhenTheHostGoesAndUnregistersWhenClosed) {
    StartWithInventory();
    Open();
    host.Stop();
    form->Timer1Timer();
    EXPECT_EQ(view.terminated, 1);
    EXPECT_EQ(Value(ap::kAppUnReg), "") << "no host to tell";
    // The timer is off after terminating, so later polls cannot write to an interface with no
    // host.
    EXPECT_FALSE(form->Timer1Enabled());

    // A close by the pilot while the host runs: released and unregistered.
    FakeView otherView;
    HostPlayer otherHost{registry};
    otherHost.Start("US");
    TForm1 other(Services{registry, download, desktop, otherView}, info);
    other.FormCreate();
    // Runs the download this form started at creation, so nothing is busy when the close is asked.
    download.Deliver(other);
    otherHost.Poll();
    otherHost.Open(kAddOnName);
    other.Timer1Timer();
    // FormCloseQuery answers true only when no download runs (compare the close test during a
    // download).
    ASSERT_TRUE(other.FormCloseQuery());
    other.FormClose();
    // The page is released before the add-on unregisters.
    EXPECT_EQ(Value(ap::kAddOnRelease), kAddOnName);
    EXPECT_EQ(Value(ap::kAppUnReg), kAddOnName);
    otherHost.Poll();
    EXPECT_TRUE(otherHost.registered.empty());
    // The unregistered name was the active one, so the host's Leave cleared ActiveAddon.
    EXPECT_EQ(Value("ActiveAddon"), "") << "the host leaves the page of an add-on that is gone";
}

TEST_F(DepotStock, AHostThatGoesDuringADownloadEndsItOnlyAfterTheDownload) {
    StartWithInventory();
    // Starts an update, so a download is pending when the host goes.
    form->Button1Click();
    host.Stop();
    form->Timer1Timer();
    EXPECT_EQ(view.terminated, 0);
    // The program does not end while the download is pending; it only marks itself as shutting
    // down.
    EXPECT_TRUE(form->ShuttingDown());
    ASSERT_TRUE(download.Deliver(*form));
    EXPECT_EQ(download.cancels, 1) << "the response is cancelled when it arrives";
    // Timer3 does the deferred end once the download is over.
    EXPECT_TRUE(form->Timer3Enabled());
    form->Timer3Timer();
    EXPECT_EQ(view.terminated, 1);
    // The host has stopped, so no unregistration is written.
    EXPECT_EQ(Value(ap::kAppUnReg), "");
}

TEST_F(DepotStock, ACloseDuringADownloadWaitsForItThenEndsAndUnregisters) {
    StartWithInventory();
    form->Button1Click();
    // The close is refused but remembered, so it happens once the download ends.
    EXPECT_FALSE(form->FormCloseQuery()) << "closing waits while a download runs";
    ASSERT_TRUE(download.Deliver(*form));
    EXPECT_EQ(form->StatusText(), "Please wait. Shutting Down!");
    EXPECT_EQ(download.cancels, 1);
    // ASSERT, because calling Timer3Timer when it was not enabled would make the checks below
    // meaningless.
    ASSERT_TRUE(form->Timer3Enabled())
        << "the pilot asked to close: the program ends once the download is over";
    form->Timer3Timer();
    EXPECT_EQ(view.terminated, 1);
    EXPECT_EQ(Value(ap::kAppUnReg), kAddOnName) << "the host still runs and is told";
}

// ---- Pages -----------------------------------------------------------------------------------------------

TEST_F(DepotStock, ActivationPublishesTheSectorPageAndReleases) {
    StartWithInventory();
    // Pages taken during StartWithInventory, if any, so the counts below measure only what
    // activation adds.
    const int before = host.pages;
    Tick();
    EXPECT_EQ(host.pages, before) << "inactive: nothing published";
    Open();
    EXPECT_EQ(host.pages, before + 1);
    EXPECT_EQ(host.title, "(Setup: Cntrl ->)");
    // "Item Search: " followed by the filter " All Items", whose own leading space makes the two
    // spaces.
    EXPECT_EQ(Line(1), "Item Search:  All Items");
    // Sectors follow the search line, sorted without regard to case.
    EXPECT_EQ(Line(2), "andromeda");
    EXPECT_EQ(Line(3), "Sol");
    EXPECT_EQ(Line(4), "Vega");
    EXPECT_EQ(Line(5), "");
    // The top page starts on the search line.
    EXPECT_EQ(host.highlight, 1);
    EXPECT_TRUE(host.released) << "the top page releases";
    EXPECT_EQ(Value(ap::kAddOnRelease), "") << "taken by the host";
    EXPECT_TRUE(form->Active());

    Tick();
    EXPECT_EQ(host.pages, before + 1) << "no key, no new page";
    // host.Key sees the release and leaves without writing a cursor, so the form receives no key.
    Key(ap::kUpLevel); // released: the host leaves the page
    EXPECT_EQ(Value("ActiveAddon"), "");
    // The form sees ActiveAddon emptied only on its next poll.
    Tick();
    EXPECT_FALSE(form->Active());
}

TEST_F(DepotStock, WalksSectorStationAndInformationAndTypesThePosition) {
    StartWithInventory();
    Open();
    // Two moves take the cursor from the search line (1) to the third line, Sol.
    Key(ap::kDownList);
    Key(ap::kDownList);
    EXPECT_EQ(host.highlight, 3);
    EXPECT_EQ(Value(ap::kCursor), "") << "the command is taken";
    EXPECT_EQ(form->ListBox1.Selected(), "Sol") << "the window's sector list follows";
    EXPECT_EQ(form->ListBox2.items, (std::vector<std::string>{"Alpha Base", "Zulu"}));

    // The down-level key enters Sol's stations.
    EXPECT_EQ(Key(ap::kDownLevel), "") << "a line without & types nothing";
    EXPECT_EQ(host.title, "Depot_Stock/Sol");
    EXPECT_EQ(Line(1), "Alpha Base");
    EXPECT_EQ(Line(2), "Zulu");
    EXPECT_EQ(host.highlight, 1);
    EXPECT_FALSE(host.released);
    EXPECT_EQ(form->Station.name, "Alpha Base") << "the details follow the cursor";

    // From the station list to the station's menu.
    Key(ap::kDownLevel);
    EXPECT_EQ(host.title, "Alpha Base");
    EXPECT_EQ(Line(1), "Station Information ->");
    EXPECT_EQ(Line(2), "Station Inventory   ->");
    EXPECT_EQ(host.highlight, 1);

    // The information line is the only one marked with '&'. host.Key types its text without the
    // mark.
    Key(ap::kDownLevel);
    EXPECT_EQ(host.title, "Alpha Base");
    const std::vector<std::string> information = {"&/selvane  1.5 -2.25 300",
                                                  "Sector:   Sol",
                                                  "Access:   Public",
                                                  "",
                                                  "Ammo:10, Fuel:20, Rep:30",
                                                  std::string(48, '-'),
                                                  "POS Size: 3",
                                                  "Module1:  Shield",
                                                  "Module2:  Cargo Bay",
                                                  "Module3:  Refinery",
                                                  "Module4:  ",
                                                  "",
                                                  "",
                                                  "",
                                                  ""};
    // The AFP value is shown as stored, the separator line is 48 dashes, and the page is padded to
    // all fifteen lines.
    EXPECT_EQ(std::vector<std::string>(host.lines.begin(), host.lines.end()), information);
    EXPECT_EQ(host.highlight, 1);
    // host.Key drops the leading '&' from the line under the highlight.
    EXPECT_EQ(Key(ap::kDownLevel), "/selvane  1.5 -2.25 300") << "the & line is typed into the chat";
    EXPECT_EQ(form->Level(), 4) << "there is no level below";

    // Two up-levels go from the information page to the menu, then to the station list.
    Key(ap::kUpLevel);
    Key(ap::kUpLevel);
    EXPECT_EQ(host.title, "Depot_Stock/Sol");
    Key(ap::kUpLevel);
    EXPECT_EQ(host.title, "(Setup: Cntrl ->)");
    EXPECT_EQ(host.highlight, 3) << "each level keeps the cursor it was left with";
    EXPECT_TRUE(host.released);
}

TEST_F(DepotStock, TheInventoryPageShortensLongNamesAndPadsItsRows) {
    StartWithInventory();
    Open();
    Key(ap::kDownList);
    Key(ap::kDownList);
    // Into Sol's stations, then into Alpha Base's menu.
    Key(ap::kDownLevel);
    Key(ap::kDownLevel);
    Key(ap::kDownList);
    Key(ap::kDownLevel);
    EXPECT_EQ(host.title, "Alpha Base");
    // "Dark Matter Cells XL" is 20 characters. Dropping its four lowercase vowels (a, e, e, a)
    // gives 16, the width of the name column, then the count is padded to 8.
    EXPECT_EQ(Line(1), "Drk Mttr Clls XL3       9000") << "20 characters, four vowels: 16";
    // "Fuel Cell" needs no shortening; it is padded from 9 to 16 characters, then "5" is padded to
    // 8.
    EXPECT_EQ(Line(2), "Fuel Cell       5       200");
    EXPECT_EQ(Line(3), "Ore             100     1500");
    // The name is shortened to 18 characters, which still overflows the 16-wide column, so no
    // padding follows it and the row is two characters longer.
    EXPECT_EQ(Line(4), "Synth XL Gyr Rg MK1       50") << "20 characters, two vowels: 18, not cut";
    // A blank row is 16 plus 8 spaces, the width of the name and count columns.
    EXPECT_EQ(Line(5), std::string(24, ' ')) << "rows past the last are blank lines";
    EXPECT_EQ(host.highlight, 1);
    Key(ap::kShiftDownList);
    EXPECT_EQ(host.highlight, 4) << "the cursor stops at the last row";
}

// "S01" ... "S16".
std::string SectorName(int i) {
    // Room for "S", two digits and the terminator.
    char name[8];
    std::snprintf(name, sizeof name, "S%02d", i);
    return name;
}

TEST_F(DepotStock, FarDownTheSectorListTheWindowScrollsAndTheSearchLineStays) {
    std::string file;
    for (int i = 1; i <= 16; ++i) {
        const std::string n = SectorName(i).substr(1);
        // Sixteen one-station sectors S01 to S16, each holding Ore.
        file += Block("\"Station " + n + "\",Owner,0,S" + n + ",1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,1"});
    }
    StartWithInventory(file);
    Open();
    Key(ap::kShiftDownList);
    // Cursor 1 is the search line, so cursor 9 is the eighth sector, S08.
    Key(ap::kDownList); // cursor 9
    EXPECT_EQ(Line(1), "Item Search:  All Items");
    for (int line = 2; line <= 15; ++line)
        EXPECT_EQ(Line(line), SectorName(line));
    EXPECT_EQ(host.highlight, 8);
    EXPECT_EQ(form->ListBox1.Selected(), "S08");
    for (int i = 0; i < 3; ++i)
        Key(ap::kShiftDownList);
    // Cursor 17 is sector 16 behind the search line; further moves stay there.
    EXPECT_EQ(form->Cursor(), 17) << "the cursor stops at the last sector";
    EXPECT_EQ(Line(8), "S16");
    EXPECT_EQ(Line(9), "");
    EXPECT_EQ(host.highlight, 8);
}

TEST_F(DepotStock, AnUpLevelBeforeTheHostTookTheReleaseStaysOnTheTopPage) {
    StartWithInventory();
    Open();
    host.released = false; // the host had not yet seen the release
    // With the release not taken, the key goes to the form as a cursor command and does not leave
    // the page.
    Key(ap::kUpLevel);
    EXPECT_EQ(host.title, "(Setup: Cntrl ->)");
    EXPECT_TRUE(host.released) << "released again";
    // Now released, so the host leaves.
    Key(ap::kUpLevel);
    EXPECT_EQ(Value("ActiveAddon"), "");
}

TEST_F(DepotStock, ChatSearchOpensTheItemPageOnTheFirstMatch) {
    StartWithInventory();
    Open();
    // A search prefix with no text after it.
    host.Chat("//=");
    Tick();
    EXPECT_EQ(Value(ap::kInput), "") << "taken";
    EXPECT_EQ(host.title, "(Setup: Cntrl ->)") << "and ignored";

    // The text after "//=" is looked up in the item list without regard to case.
    host.Chat("//=fU");
    Tick();
    EXPECT_EQ(host.title, "Select item to find. (Lookup //=Item)");
    const std::vector<std::string> items = {" All Items", "Dark Matter Cells XL", "Fuel Cell", "Gas", "Ice",
                                            "Ore",        "Synth XL Gyro Rig MK"};
    EXPECT_EQ(std::vector<std::string>(host.lines.begin(), host.lines.begin() + 7), items);
    EXPECT_EQ(host.highlight, 3) << "Fuel Cell, found whatever the letter case";
    EXPECT_EQ(form->ListBox3.Selected(), "Fuel Cell");

    // Entering the item makes it the filter and returns to the top page, which releases again.
    Key(ap::kDownLevel); // the item becomes the filter and the sector page follows
    EXPECT_TRUE(host.released);
    Tick();
    EXPECT_EQ(host.title, "(Setup: Cntrl ->)");
    EXPECT_EQ(Line(1), "Item Search: Fuel Cell");
    // Only Sol has a station holding Fuel Cell.
    EXPECT_EQ(Line(2), "Sol");
    EXPECT_EQ(Line(3), "");
    EXPECT_EQ(form->ItemFilter(), "Fuel Cell");

    host.Chat("//=zzz");
    Tick();
    // With no match nothing is highlighted, and the window's item list selects nothing (-1).
    EXPECT_EQ(host.highlight, 0) << "no match: no highlight";
    EXPECT_EQ(form->ListBox3.itemIndex, -1);
    // A line without the search prefix is still taken, but only emptied.
    host.Chat("not a search");
    Tick();
    EXPECT_EQ(Value(ap::kInput), "");
    EXPECT_EQ(host.title, "Select item to find. (Lookup //=Item)") << "other chat lines change nothing";
}

TEST_F(DepotStock, AnItemPageLeftUpwardsIsNotAppliedByALaterStationMenu) {
    StartWithInventory();
    Open();
    // Down-level on the search line (cursor 1) opens the item page.
    Key(ap::kDownLevel); // the search line: the item page
    EXPECT_EQ(host.title, "Select item to find. (Lookup //=Item)");
    Key(ap::kUpLevel);
    Key(ap::kDownList);
    Key(ap::kDownList);
    Key(ap::kDownLevel); // Sol's stations
    Key(ap::kDownLevel);
    EXPECT_EQ(host.title, "Alpha Base") << "the station menu, not the item filter";
    EXPECT_EQ(Line(1), "Station Information ->");
    // Leaving the item page upwards set no filter, so a later down-level in the station menu opens
    // the station's page.
    EXPECT_EQ(form->ItemFilter(), "");
}

TEST_F(DepotStock, PreferencesPageAndItsChoices) {
    StartWithInventory();
    Open();
    Key(ap::kDownList);
    Key(ap::kCntrlDownLevel);
    EXPECT_EQ(host.title, "Depot_Stock Preferences...");
    const std::vector<std::string> preferences = {"Search Item ->  All Items",
                                                  "Update Inventories -> Completed",
                                                  "",
                                                  "",
                                                  std::string(54, '-'),
                                                  "",
                                                  "Name: Depot Stock",
                                                  "Version: 1.05.12",
                                                  "File Date: 01/02/2024",
                                                  "Copyright us",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  ""};
    EXPECT_EQ(std::vector<std::string>(host.lines.begin(), host.lines.end()), preferences);
    EXPECT_EQ(host.highlight, 1);
    EXPECT_FALSE(host.released);

    // Cntrl-down-level on the preferences page opens the item search, whichever line is
    // highlighted.
    Key(ap::kCntrlDownLevel); // always "Search Item ->"
    EXPECT_EQ(host.title, "Select item to find. (Lookup //=Item)");
    EXPECT_FALSE(form->PreferencesMode());

    Key(ap::kUpLevel);
    Key(ap::kCntrlDownLevel);
    Key(ap::kDownList);
    Key(ap::kDownList);
    EXPECT_EQ(host.highlight, 2) << "two lines to choose from";
    Key(ap::kDownLevel); // "Update Inventories ->"
    EXPECT_EQ(Line(2), "Update Inventories -> Retrieving");
    EXPECT_EQ(host.highlight, 2);
    // The update waits in QueuedDownload until Deliver runs it.
    EXPECT_TRUE(download.pending.has_value());
    Key(ap::kDownList); // busy: dropped, the page published again
    EXPECT_EQ(host.highlight, 2);
    ASSERT_TRUE(download.Deliver(*form));
    // The host reads the page DownloadFinished published, before the next tick moves on.
    host.Poll();
    EXPECT_EQ(Line(2), "Update Inventories -> Completed");
    Tick();
    EXPECT_EQ(host.title, "(Setup: Cntrl ->)") << "after the update: the top page";
}

// ---- Update, region and the stored inventories -------------------------------------------------------

TEST_F(DepotStock, TheHostsRegionStartsTheFirstDownloadAsVextaPro) {
    // The host's proxy settings, stored as interface values.
    registry.Write(ap::kInterfaceKey, ap::kProxyURL, "proxy.example");
    registry.Write(ap::kInterfaceKey, ap::kProxyPort, "8080");
    StartWithInventory();
    // Exactly one request: the region the host published at start causes one download and no more.
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].url, kUsUrl);
    EXPECT_EQ(http.requests[0].userAgent, "VextaPro");
    EXPECT_EQ(http.requests[0].proxy, (ProxyConfig{"proxy.example", 8080})) << "the host's proxy";
    // A region the host publishes disables the window's own region choice; index 0 is US.
    EXPECT_FALSE(form->RadioGroup2.enabled) << "the host's region rules";
    EXPECT_EQ(form->RadioGroup2.itemIndex, 0);
    EXPECT_EQ(form->UpdateStatus(), " Completed");
    // The store's timestamp is written after a complete download.
    EXPECT_EQ(registry.ReadText(kUsStore, "UpdateTimeStamp"), "02/03/2024 21:07:33");
    EXPECT_EQ(form->lblDate, "02/03/2024");
    EXPECT_EQ(form->ListBox1.items, (std::vector<std::string>{"andromeda", "Sol", "Vega"}));

    http.replies[kEuUrl] = {true, 200, Block("\"Euro\",0,Lyra,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Tin,1,1"}),
                            ""};
    // The host publishes a different region while the form runs.
    host.Write(ap::kServer, "EU");
    form->Timer1Timer();
    ASSERT_TRUE(download.Deliver(*form)) << "a new host region downloads at once";
    EXPECT_EQ(http.requests.back().url, kEuUrl);
    // Lyra is read as a sector only because the EU layout has no extra field after the name.
    EXPECT_EQ(form->ListBox1.items, std::vector<std::string>{"Lyra"}) << "an EU file has no extra field";
    // The host's region is saved as the form's own setting.
    EXPECT_EQ(registry.ReadText("Software\\VextaPro\\Depot_Stock", "Server"), "EU");
}

TEST_F(DepotStock, WithoutAHostRegionTheWindowsOwnChoiceWaitsForTheUpdateButton) {
    // With no host region, the form's saved setting chooses the region, and AlternateServer
    // replaces the request address's scheme and host while keeping the path.
    registry.Write("Software\\VextaPro\\Depot_Stock", "Server", "EU");
    registry.Write("Software\\VextaPro\\Depot_Stock", "AlternateServer", "http://127.0.0.1:8123");
    host.Start();
    Create();
    EXPECT_TRUE(form->RadioGroup2.enabled);
    EXPECT_EQ(form->RadioGroup2.itemIndex, 1);
    EXPECT_FALSE(download.pending) << "no download by itself";
    form->Button1Click();
    // The update button starts the download that creation did not.
    ASSERT_TRUE(download.pending);
    EXPECT_EQ(download.pending->url, "http://127.0.0.1:8123/database/inventory/depot_stk.txt");
    download.Deliver(*form);

    form->SelectRegion(0);
    // Choosing a region in the window saves it.
    form->RadioGroup2Click();
    EXPECT_EQ(registry.ReadText("Software\\VextaPro\\Depot_Stock", "Server"), "US");
    host.Write(ap::kServer, "EU");
    form->Timer1Timer();
    // Once the window made the choice, a region the host publishes later is not followed.
    EXPECT_EQ(form->Region(), "US") << "the host's region is not followed while the choice is the window's";
}

TEST_F(DepotStock, AFailedOrShortDownloadKeepsTheInventoryThePilotHad) {
    StartWithInventory();
    const std::vector<std::string> sectors = {"andromeda", "Sol", "Vega"};
    // In order: a 500 reply, a reply cut short, a complete reply that is no inventory, a block
    // with a non-number module count, and a refused connection.
    const HttpResult failures[] = {
        {false, 500, "<html>Internal Server Error</html>", "HTTP 500"},
        {false, 200, kInventory.substr(0, 150), "the reply ended early"},
        {true, 200, "<html>maintenance</html>\r\n", ""},
        {true, 200, Block("\"Bad\",Owner,x,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,1"}), ""},
        {false, 0, "", "connection refused"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.body);
        http.replies[kUsUrl] = failure;
        form->Button1Click();
        // During the update the window lists are empty, so no half-parsed data shows.
        EXPECT_TRUE(form->ListBox1.items.empty()) << "the lists are emptied while the update runs";
        ASSERT_TRUE(download.Deliver(*form));
        EXPECT_EQ(form->UpdateStatus(), " Failed");
        // The update failed, but the earlier stations are still in the store, so the form stays
        // browsable.
        EXPECT_FALSE(form->Failed()) << "the stored stations can still be browsed";
        EXPECT_EQ(form->ListBox1.items, sectors);
        EXPECT_EQ(form->ListBox3.items.size(), 7u);
        EXPECT_EQ(registry.ReadText(SubKeyPath(kUsStore, "Sol\\Alpha Base"), "Ore"), "100,1500");
        // No key named Staging may remain under the program's key after a failure.
        EXPECT_FALSE(registry.KeyExists("Software\\VextaPro\\Depot_Stock\\Staging"));
        EXPECT_FALSE(form->Busy());
    }
    // A failed update leaves the old timestamp.
    EXPECT_EQ(registry.ReadText(kUsStore, "UpdateTimeStamp"), "02/03/2024 21:07:33");

    // A complete download replaces the stations, the old ones included.
    http.replies[kUsUrl] = {true, 200,
                            Block("\"New\",Owner,0,Orion,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,1"}), ""};
    form->Button1Click();
    download.Deliver(*form);
    EXPECT_EQ(form->UpdateStatus(), " Completed");
    EXPECT_EQ(form->ListBox1.items, std::vector<std::string>{"Orion"});
    // The old sector Sol is removed, not merged with the new data.
    EXPECT_FALSE(registry.KeyExists(SubKeyPath(kUsStore, "Sol")));
}

TEST_F(DepotStock, WithNothingStoredAFailedDownloadShowsTheFailureAndOnlyThePreferencesAreReachable) {
    // A failing reply, and no stations stored from before.
    http.replies[kUsUrl] = {false, 500, "", "HTTP 500"};
    host.Start("US");
    Create();
    host.Poll();
    download.Deliver(*form);
    EXPECT_TRUE(form->Failed());
    // With nothing to list, the sector list holds the failure message as three lines.
    EXPECT_EQ(form->ListBox1.items,
              (std::vector<std::string>{"Depot Stock retrieval", "FAILED! Check your network",
                                        "connection and settings."}));
    Open();
    EXPECT_EQ(Line(1), "") << "no search line after a failure";
    EXPECT_EQ(Line(2), "Depot Stock retrieval");
    Key(ap::kDownLevel);
    EXPECT_EQ(form->Level(), 1) << "down-level is ignored";
    Key(ap::kCntrlDownLevel);
    EXPECT_EQ(host.title, "Depot_Stock Preferences...");
    // Preferences report the failed update.
    EXPECT_EQ(Line(2), "Update Inventories -> Failed");
}

TEST_F(DepotStock, AFilterTheNewDataLacksCountsAsFailedButKeepsTheNewData) {
    StartWithInventory();
    Open();
    // A search, then down-level on the match, makes Gas the filter.
    host.Chat("//=Gas");
    Tick();
    Key(ap::kDownLevel);
    ASSERT_EQ(form->ItemFilter(), "Gas");
    http.replies[kUsUrl] = {true, 200,
                            Block("\"New\",Owner,0,Orion,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,1"}), ""};
    form->Button1Click();
    download.Deliver(*form);
    // The new file has no station with Gas, so the filtered lists are empty, which counts as
    // failed.
    EXPECT_EQ(form->UpdateStatus(), " Failed");
    EXPECT_TRUE(form->Failed());
    // The new station is still stored.
    EXPECT_TRUE(registry.KeyExists(SubKeyPath(kUsStore, "Orion\\New")));
}

TEST_F(DepotStock, AnUpdateAskedForDuringADownloadFollowsIt) {
    StartWithInventory();
    // StartWithInventory's download already counted one start; this click is the second.
    form->Button1Click();
    // A click during the download starts nothing and is remembered.
    form->Button1Click();
    EXPECT_EQ(download.starts, 2) << "one download at a time";
    ASSERT_TRUE(download.Deliver(*form));
    // The remembered click starts from DownloadFinished, and QueuedDownload keeps it pending.
    EXPECT_EQ(download.starts, 3) << "the second click is answered when the first ends";
    ASSERT_TRUE(download.Deliver(*form));
    // After the follow-up download, nothing is queued any more.
    EXPECT_FALSE(form->Busy());
}

TEST_F(DepotStock, ADownloadThatCannotStartEndsTheUpdateAtOnce) {
    host.Start("US");
    download.failStart = true;
    // FormCreate's download cannot start, because QueuedDownload throws.
    Create();
    EXPECT_FALSE(form->Busy());
    EXPECT_EQ(form->UpdateStatus(), " Failed");
    // No download counts as running, so the window may close.
    EXPECT_TRUE(form->FormCloseQuery()) << "nothing runs: the window may close";
}

TEST_F(DepotStock, NothingIsTakenWhileInactive) {
    StartWithInventory();
    // Values the host wrote while the add-on was not active.
    host.Write("cursor", ap::kDownList);
    host.Chat("//=Ore");
    form->Timer1Timer();
    // Left untouched, so they still reach whichever add-on becomes active.
    EXPECT_EQ(Value(ap::kCursor), ap::kDownList);
    EXPECT_EQ(Value(ap::kInput), "//=Ore");
}

} // namespace
} // namespace vp::depot
