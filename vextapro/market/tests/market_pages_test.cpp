// The console's Market Database pages: item types, the items of a type, one price line per
// sector; the remembered type and item; the unavailable page and the levels it refuses.
#include "market/tests/market_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::MarketHarness;
using testing::RecordingConsole;

constexpr char kMode[] = "Market Database";

// The fixture's market, loaded: sectors Alpha Core, Beta Reach, Coral Deep; types Ore and Fuel
// of three items each.
struct Loaded : MarketHarness {
    Loaded() {
        Start(true);
        background.Settle();
    }
};

TEST(MarketPages, TypesItemsAndSectorsWithTheirTitles) {
    Loaded h;
    EXPECT_EQ(h.market.ShowMarketTypes(kMode), 0);
    EXPECT_EQ(h.console.title, "[Market Database]");
    EXPECT_EQ(h.console.lines, (std::vector<RecordingConsole::Line>{{"Ore", 5}, {"Fuel", 5}}));
    EXPECT_EQ(h.console.sized, 2);
    EXPECT_EQ(h.console.selection, 0);

    EXPECT_EQ(h.market.ShowMarketItems(kMode, 1, false), 0);
    EXPECT_EQ(h.console.title, "[Market Database/Fuel]");
    EXPECT_EQ(h.console.Texts(), (std::vector<std::string>{"Fuel item 1", "Fuel item 2", "Fuel item 3"}));

    EXPECT_EQ(h.market.ShowMarketSectors(kMode, 2), 0);
    EXPECT_EQ(h.console.title, "[Market Database/Fuel/Fuel item 3]");
    EXPECT_EQ(h.console.Texts(),
              (std::vector<std::string>{"Alph Core       Q103     c1000", "Beta Reac       Q103     c1001",
                                        "Cora Deep       Q103     c1002"}));
    for (const auto& line : h.console.lines)
        EXPECT_EQ(line.color, 5);
    EXPECT_EQ(h.console.selection, 0);
}

TEST(MarketPages, TheChosenTypeAndItemAreHighlightedAgainOnTheWayBack) {
    Loaded h;
    h.market.ShowMarketTypes(kMode);
    h.market.ShowMarketItems(kMode, 1, false);
    h.market.ShowMarketSectors(kMode, 2);
    // Up from the sectors: the items of Fuel, item 3 highlighted.
    EXPECT_EQ(h.market.ShowMarketItems(kMode, 0, /*returning=*/true), 2);
    EXPECT_EQ(h.console.title, "[Market Database/Fuel]");
    EXPECT_EQ(h.console.selection, 2);
    // Up again: Fuel highlighted.
    EXPECT_EQ(h.market.ShowMarketTypes(kMode), 1);
    EXPECT_EQ(h.console.selection, 1);
    // Down into the same type: its item still highlighted; a move on level 2 forgets it.
    EXPECT_EQ(h.market.ShowMarketItems(kMode, 1, false), 2);
    h.market.ResetMarketItemPosition();
    EXPECT_EQ(h.market.ShowMarketItems(kMode, 1, true), 0);
    // A move on level 1 (or 0, or the menu built again) forgets both.
    h.market.ShowMarketSectors(kMode, 1);
    h.market.ResetMarketPositions();
    EXPECT_EQ(h.market.ShowMarketTypes(kMode), 0);
    EXPECT_EQ(h.market.ShowMarketItems(kMode, 0, false), 0);
    EXPECT_EQ(h.console.title, "[Market Database/Ore]");
}

TEST(MarketPages, WithoutDataOnlyTheFirstLevelShowsAndItSaysUnavailable) {
    const auto unavailable = std::vector<RecordingConsole::Line>{{"**** Market Data Unavailable ****", 3}};
    {
        MarketHarness h; // never enabled
        h.Start(false);
        EXPECT_EQ(h.market.ShowMarketTypes(kMode), 0);
        EXPECT_EQ(h.console.lines, unavailable);
        EXPECT_EQ(h.console.title, "[Market Database]");
        EXPECT_EQ(h.console.selection, 0);
        EXPECT_EQ(h.market.ShowMarketItems(kMode, 0, false), std::nullopt);
        EXPECT_EQ(h.market.ShowMarketSectors(kMode, 0), std::nullopt);
    }
    {
        MarketHarness h; // enabled, the first load still running
        h.Start(true);
        EXPECT_EQ(h.market.ShowMarketTypes(kMode), 0);
        EXPECT_EQ(h.console.lines, unavailable);
        EXPECT_EQ(h.market.ShowMarketItems(kMode, 0, false), std::nullopt);
    }
    {
        Loaded h; // loaded, then disabled
        h.market.ShowMarketItems(kMode, 1, false);
        h.market.cbMarketEnable.SetChecked(false);
        h.market.ShowMarketTypes(kMode);
        EXPECT_EQ(h.console.lines, unavailable);
        EXPECT_EQ(h.market.ShowMarketItems(kMode, 1, true), std::nullopt);
    }
}

TEST(MarketPages, ALineThatIsNotOnTheTableIsNoPage) {
    Loaded h;
    const std::string title = (h.market.ShowMarketTypes(kMode), h.console.title);
    EXPECT_EQ(h.market.ShowMarketItems(kMode, 2, false), std::nullopt);
    EXPECT_EQ(h.market.ShowMarketItems(kMode, -1, false), std::nullopt);
    EXPECT_EQ(h.console.title, title); // nothing drawn
    h.market.ShowMarketItems(kMode, 0, false);
    EXPECT_EQ(h.market.ShowMarketSectors(kMode, 3), std::nullopt);
    EXPECT_EQ(h.console.title, "[Market Database/Ore]");
}

TEST(MarketPages, ANewTableWithFewerTypesHighlightsItsFirst) {
    Loaded h;
    h.market.ShowMarketItems(kMode, 1, false); // Fuel remembered
    h.http.Serve(testing::kInventoryUrl, testing::InventoryBody({"Alpha"}, {"Gas"}, 2));
    h.market.LoadMarketData();
    h.background.Settle();
    EXPECT_EQ(h.market.ShowMarketTypes(kMode), 0);
    EXPECT_EQ(h.console.Texts(), std::vector<std::string>{"Gas"});
}

} // namespace
} // namespace vp
