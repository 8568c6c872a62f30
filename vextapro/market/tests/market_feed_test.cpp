// The market feed: "Enable Updates" and the refresh timer, a load from its request to the table
// handed over, the failures that keep the last good table, one worker of each kind at a time,
// and the close while a transfer runs.
#include "market/tests/market_harness.h"

#include "core/tests/background_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FixtureBody;
using testing::InventoryBody;
using testing::kInventoryUrl;
using testing::MarketHarness;

// Looks for a line anywhere in a list, since one load logs several lines.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MarketFeed, EnabledAtStartItLoadsAtOnceAndHandsOverAWholeTable) {
    MarketHarness h;
    h.proxy = {"proxy.local", 8080};
    // After Start(true) the feed has published Server, armed the refresh for 5 minutes (300000 ms)
    // and started the download; the table stays unloaded until the workers finish.
    h.Start(true);
    EXPECT_EQ(h.addOns.values["Server"], "US");
    EXPECT_TRUE(h.market.Timer1.Enabled());
    EXPECT_EQ(h.market.Timer1.Interval(), 5u * 60000u);
    EXPECT_EQ(h.LastStatus(), "Loading US Market Data");
    EXPECT_EQ(h.hints.back(), "Loading US Market Data");
    EXPECT_TRUE(Contains(h.Logged(), "Loading US Market Data"));
    EXPECT_TRUE(h.market.DownloadBusy());
    EXPECT_FALSE(h.market.MarketLoaded);

    // Settle runs the download, its transfer events and the parse to their ends; the progress
    // texts carry the fixture body's length in bytes.
    h.background.Settle();
    const std::string size = std::to_string(FixtureBody().size());
    EXPECT_TRUE(h.Said("Transfering: " + size));
    EXPECT_TRUE(h.Said(size + " bytes of " + size + " bytes."));
    EXPECT_TRUE(h.Said("Sorting US Market Data"));
    EXPECT_EQ(h.LastStatus(), "Finished Market Load");
    EXPECT_EQ(h.hints.back(), "Finished Market Load");
    EXPECT_EQ(h.statusResets, 1);
    EXPECT_TRUE(h.market.MarketLoaded);
    EXPECT_FALSE(h.market.DownloadBusy());
    EXPECT_FALSE(h.market.ParseBusy());

    // The handed-over table matches a direct parse of the same body with capacities 15, 80 and 25;
    // the fixture has 3 sectors and 2 types.
    const MarketParse expected = ParseMarketData(MarketRecords(FixtureBody()), MarketCapacity{15, 80, 25});
    EXPECT_EQ(h.market.Table.text, expected.table.text);
    EXPECT_EQ(h.market.Table.sectorCount, 3);
    EXPECT_EQ(h.market.Table.typeCount, 2);

    // One GET for the load, sent as HTTP 1.0 with the market user agent, following redirects,
    // through the proxy the host reported.
    const auto requests = h.http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, kInventoryUrl);
    EXPECT_EQ(requests[0].userAgent, "Mozilla/3.0 (compatible; Vexta)");
    EXPECT_EQ(requests[0].accept, "text/html, */*");
    EXPECT_TRUE(requests[0].http10);
    EXPECT_TRUE(requests[0].followRedirects);
    EXPECT_EQ(requests[0].proxy, (ProxyConfig{"proxy.local", 8080}));
}

TEST(MarketFeed, RefreshesOnItsIntervalAndAChangedIntervalCountsFromTheChange) {
    MarketHarness h;
    h.Start(true);
    h.background.Settle();
    // One millisecond short of 5 minutes, no second request has gone out; the last millisecond
    // fires the timer.
    h.clock.Advance(5 * 60000 - 1);
    EXPECT_EQ(h.http.Requests().size(), 1u);
    h.clock.Advance(1);
    h.background.Settle();
    EXPECT_EQ(h.http.Requests().size(), 2u);
    EXPECT_EQ(h.LastStatus(), "Finished Market Load");

    // Changing the interval restarts the timer, so the next refresh comes 3 minutes after the
    // change rather than after the last load.
    h.market.seMarketUpdateInterval.SetValue(3);
    EXPECT_EQ(h.market.MarketUpdateInterval, 3);
    h.clock.Advance(3 * 60000);
    h.background.Settle();
    EXPECT_EQ(h.http.Requests().size(), 3u);
    h.clock.Advance(3 * 60000);
    h.background.Settle();
    EXPECT_EQ(h.http.Requests().size(), 4u);
}

TEST(MarketFeed, UntickedTheTimerStopsAndThePagesSayUnavailableThoughTheTableStays) {
    MarketHarness h;
    h.Start(true);
    h.background.Settle();
    // Unticking stops the timer and clears ActiveURL but keeps the table; MarketDataAvailable also
    // needs MarketEnabled, so the pages show the unavailable line.
    h.market.cbMarketEnable.SetChecked(false);
    EXPECT_EQ(h.LastStatus(), "Market Updates Disabled");
    EXPECT_EQ(h.hints.back(), "Market Updates Disabled");
    EXPECT_TRUE(Contains(h.Logged(), "Market Updates Disabled"));
    EXPECT_FALSE(h.market.Timer1.Enabled());
    EXPECT_TRUE(h.market.ActiveURL.empty());
    EXPECT_EQ(h.market.Table.typeCount, 2);
    EXPECT_FALSE(h.market.MarketDataAvailable());
    // An hour with updates off sends no request.
    h.clock.Advance(60 * 60000);
    EXPECT_EQ(h.http.Requests().size(), 1u);
}

TEST(MarketFeed, GetMarketWithUpdatesDisabledTicksTheBoxAndLoads) {
    MarketHarness h;
    h.Start(false);
    EXPECT_TRUE(h.http.Requests().empty());
    // What "//getmarket" does: tick "Enable Updates", then LoadMarketData.
    h.market.cbMarketEnable.SetChecked(true);
    h.market.LoadMarketData(); // the download already runs: only its texts appear again
    // Ticking the box had already started a download, so the second call made no new worker and no
    // new request.
    EXPECT_EQ(h.background.threads.size(), 1u);
    EXPECT_EQ(h.LastStatus(), "Loading US Market Data");
    h.background.Settle();
    EXPECT_EQ(h.http.Requests().size(), 1u);
    EXPECT_TRUE(h.market.MarketDataAvailable());
}

// One failure of the second load: a label for the trace, the set-up of the server's reply, and the
// line expected in the command log.
struct Fault {
    const char* what;
    std::function<void(MarketHarness&)> arrange;
    const char* logged;
};

TEST(MarketFeed, AFailedLoadKeepsTheLastGoodTableShownAndSaysSo) {
    const Fault faults[] = {
        {"no connection",
         [](MarketHarness& h) { h.http.Fail(kInventoryUrl, "could not connect to the server"); },
         "US Market Data Unavailable. Could not download from server."},
        {"an error status", [](MarketHarness& h) { h.http.Fail(kInventoryUrl, "HTTP 500", 500); },
         "US Market Data Unavailable. Could not download from server."},
        {"the header alone (48 characters)",
         [](MarketHarness& h) { h.http.Serve(kInventoryUrl, FixtureBody().substr(0, 48)); },
         "US Market Data Unavailable. Could not download from server."},
        {"more sectors than NumOfMarketSectors",
         [](MarketHarness& h) {
             // 26 sectors of one type and one item make one record each, so the 26th sector is
             // record 26, past the capacity of 25.
             std::vector<std::string> sectors;
             for (int i = 0; i < 26; ++i)
                 sectors.push_back("Sector " + std::to_string(i));
             h.http.Serve(kInventoryUrl, InventoryBody(sectors, {"Ore"}, 1));
         },
         "US Market Data Unavailable. Range check error: more than 25 sectors (NumOfMarketSectors) at record "
         "26"},
    };
    // Each fault runs in a fresh harness after a good first load, whose table must survive the
    // failing second load.
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        MarketHarness h;
        h.Start(true);
        h.background.Settle();
        // A copy, so the checks below compare against the table as it was before the failing load.
        const MarketTable before = h.market.Table;
        f.arrange(h);
        h.market.LoadMarketData();
        h.background.Settle();
        // Status and hint show the short text, while the log line adds the reason after a full
        // stop.
        EXPECT_EQ(h.LastStatus(), "US Market Data Unavailable");
        EXPECT_EQ(h.hints.back(), "US Market Data Unavailable");
        EXPECT_TRUE(Contains(h.Logged(), f.logged));
        EXPECT_EQ(h.market.Table.text, before.text);
        EXPECT_EQ(h.market.Table.sectorCount, before.sectorCount);
        EXPECT_EQ(h.market.Table.priceLines.size(), before.priceLines.size());
        EXPECT_TRUE(h.market.MarketDataAvailable());
        EXPECT_EQ(h.statusResets, 1); // only the good load's
    }
}

TEST(MarketFeed, ABodyOneCharacterPastTheHeaderIsALoadedTableWithoutTypes) {
    MarketHarness h;
    // 49 characters: the header's 48 with its CR and one more, which MarketBodyUsable accepts.
    h.http.Serve(kInventoryUrl, FixtureBody().substr(0, 49));
    h.Start(true);
    h.background.Settle();
    EXPECT_EQ(h.LastStatus(), "Finished Market Load");
    EXPECT_TRUE(h.market.MarketLoaded);
    EXPECT_EQ(h.market.Table.typeCount, 0);
}

TEST(MarketFeed, FifteenTypesFitTheDefaultCapacities) {
    MarketHarness h;
    std::vector<std::string> types;
    for (int i = 1; i <= 15; ++i)
        types.push_back("Type " + std::to_string(i));
    h.http.Serve(kInventoryUrl, InventoryBody({"Alpha", "Beta"}, types, 2));
    h.Start(true);
    h.background.Settle();
    EXPECT_EQ(h.LastStatus(), "Finished Market Load");
    EXPECT_EQ(h.market.Table.typeCount, 15);
    EXPECT_EQ(h.market.Table.TypeName(15), "Type 15");
}

TEST(MarketFeed, TheCapacitiesComeFromTheSettings) {
    MarketHarness h;
    // NumOfMarketTypes from the settings caps the parse at 1 type, so the fixture's second type
    // stops it at record 4; with no good load before, MarketLoaded stays false.
    h.ini.Set("Setup", "NumOfMarketTypes", "1");
    h.Start(true);
    h.background.Settle();
    EXPECT_EQ(h.LastStatus(), "US Market Data Unavailable");
    EXPECT_FALSE(h.market.MarketLoaded);
    EXPECT_TRUE(
        Contains(h.Logged(),
                 "US Market Data Unavailable. Range check error: more than 1 item types (NumOfMarketTypes) "
                 "at record 4"));
}

TEST(MarketFeed, WhileClosingATransfersProgressStopsItAndTheCompletionsOnlySaySo) {
    MarketHarness h;
    h.Start(true);
    h.background.RunThreads(); // the transfer has run; its events wait for the GUI thread
    // Raised after the transfer ran but before its events reach the GUI thread, so the first
    // progress event sees the shutdown.
    h.core.Program.ShuttingDown = true;
    h.background.Settle();
    EXPECT_TRUE(h.Said("Please wait. Vexta is Shutting Down!"));
    EXPECT_EQ(h.hints.back(), "Please wait. Vexta is Shutting Down!");
    EXPECT_EQ(h.LastStatus(), "Please wait. Vexta is Shutting Down!");
    // No parse starts and no table is handed over.
    EXPECT_FALSE(h.Said("Sorting US Market Data"));
    EXPECT_FALSE(h.market.MarketLoaded);
}

TEST(MarketFeed, TheCloseFreesBothWorkersAndNothingOfThemArrivesLater) {
    MarketHarness h;
    h.Start(true);
    h.background.RunThreads();
    h.background.RunPosted(); // downloaded; the parse is started
    ASSERT_TRUE(h.market.ParseBusy());
    h.market.LoadMarketData(); // and a second download
    ASSERT_TRUE(h.market.DownloadBusy());
    // Counting the statuses now shows whether either worker reports anything after the close.
    const std::size_t seen = h.statuses.size();
    // FormClose stops the refresh and drops both workers without waiting, so both Busy checks read
    // false at once.
    h.market.FormClose();
    EXPECT_FALSE(h.market.DownloadBusy());
    EXPECT_FALSE(h.market.ParseBusy());
    EXPECT_FALSE(h.market.Timer1.Enabled());
    h.background.Settle();
    // What the abandoned workers post never runs: no status appears, and the parse's table is
    // never handed over.
    EXPECT_EQ(h.statuses.size(), seen);
    EXPECT_FALSE(h.market.MarketLoaded);
    EXPECT_EQ(h.http.Requests().size(), 1u); // the second transfer saw its stop first
}

// A transfer that stalls on a real worker thread: the close returns at once, and what the
// worker hands over when it finally ends never runs.
TEST(MarketFeed, TheCloseDoesNotWaitForAStalledTransfer) {
    testing::FakeHttpGet stalled; // outlives the worker, which the threads' owner joins
    stalled.Stall(kInventoryUrl);
    // Real threads here, unlike the fakes that Settle drives on this thread in the other tests.
    testing::ThreadedBackgroundWork work;
    MarketHarness h;
    // The harness's settings and view, with the threaded work in place of its fakes.
    Core threaded(h.Services(h.ini, &work), h.view);
    std::vector<std::string> statuses;
    {
        // Only status texts are recorded; the block ends the feed's life before the stalled
        // transfer is released.
        MarketFeed market(threaded, {stalled}, h.console,
                          {.setStatusText = [&](std::string_view t) { statuses.emplace_back(t); },
                           .setTrayHintStatus = {},
                           .startStatusReset = {},
                           .proxy = {}});
        market.Load(threaded.ini);
        // Ticking the box starts the download on a real thread, which stalls in its request.
        market.cbMarketEnable.SetChecked(true);
        ASSERT_TRUE(stalled.WaitForRequests(1, 5000));
        threaded.Program.ShuttingDown = true;
        market.FormClose(); // returns although the transfer still hangs
    }
    // Released after the feed is gone, the transfer ends and its worker finishes.
    stalled.Release();
    const std::size_t seen = statuses.size();
    // Waits up to 200 ms for any new status text and expects none: the ended worker's hand-over
    // never runs.
    EXPECT_FALSE(work.RunUntil([&] { return statuses.size() != seen; }, 200));
}

TEST(MarketSettings, ReadWithTheirRangesAndWrittenInTheirTwoPlaces) {
    MarketHarness h;
    // Values outside the ranges: an interval above the spin edit's maximum of 30, and capacities
    // above 15, 80 and 25.
    h.ini.Set("Setup", "MarketUpdateInterval", "45");
    h.ini.Set("Setup", "NumOfMarketTypes", "20");
    h.ini.Set("Setup", "NumOfItemTypes", "200");
    h.ini.Set("Setup", "NumOfMarketSectors", "40");
    h.Start(false);
    // The interval is clamped to 30 in both the spin edit and the field, while the capacities are
    // taken as written.
    EXPECT_EQ(h.market.seMarketUpdateInterval.Value(), 30);
    EXPECT_EQ(h.market.MarketUpdateInterval, 30);
    EXPECT_EQ(h.market.Capacity.types, 20);
    EXPECT_EQ(h.market.Capacity.items, 200);
    EXPECT_EQ(h.market.Capacity.sectors, 40);
    EXPECT_EQ(h.market.USKLEMURL, kInventoryUrl);
    EXPECT_FALSE(h.market.cbMarketEnable.Checked());
    EXPECT_TRUE(h.addOns.writes.empty()); // the box ran no handler
    h.ini.writes.clear();
    // The two save calls write the three keys in this order, the two places SaveSetupSettings
    // writes them; MarketEnable is 0 for the unticked box.
    h.market.SaveServerAndInterval(h.core.ini);
    h.market.SaveEnable(h.core.ini);
    EXPECT_EQ(
        h.ini.WrittenKeys(),
        (std::vector<std::string>{"Setup/MarketServer", "Setup/MarketUpdateInterval", "Setup/MarketEnable"}));
    EXPECT_EQ(h.ini.Get("Setup", "MarketServer"), "US");
    EXPECT_EQ(h.ini.Get("Setup", "MarketUpdateInterval"), "30");
    EXPECT_EQ(h.ini.Get("Setup", "MarketEnable"), "0");
}

TEST(MarketSettings, EnterInTheIntervalMovesTheFocusToEnableUpdates) {
    MarketHarness h;
    // A key other than 13, the Enter code, leaves the focus where it was.
    h.market.seMarketUpdateIntervalKeyDown(65);
    EXPECT_EQ(h.view.focused, nullptr);
    h.market.seMarketUpdateIntervalKeyDown(13);
    EXPECT_EQ(h.view.focused, &h.market.cbMarketEnable);
}

} // namespace
} // namespace vp
