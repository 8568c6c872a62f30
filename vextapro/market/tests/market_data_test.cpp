// Market data: the inventory file parsed into the table of the Market Database pages.
#include "market/market_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using vp::MarketCapacity;
using vp::ParseMarketData;
using Lines = std::vector<std::string>;

// MarketBodyUsable rejects any body of 48 characters or fewer, which is exactly this header with
// its CR, so a body counts only with at least one character past it.
const std::string kHeader = "KLEM market inventory export, Aug 17 2002 12:00"; // 47 + CR = 48

// A body as the server sends it: the header line, then the records, CR LF after each.
std::string Body(const Lines& records) {
    // Each record, like the header, ends in CR LF; record numbers in the parse's errors count from
    // 1 at the first line after this header.
    std::string body = kHeader + "\r\n";
    for (const auto& r : records)
        body += r + "\r\n";
    return body;
}

// The default-constructed capacity allows 15 item types, as the first range-check case below
// shows; pass another to test the limits.
vp::MarketParse Parse(const Lines& records, MarketCapacity capacity = {}) {
    return ParseMarketData(vp::MarketRecords(Body(records)), capacity);
}

// sectors x types x items records, in the file's order; Q and c tell them apart.
Lines Market(const Lines& sectors, const Lines& types, int items) {
    // The loops nest sector, then type, then item, so all of a sector's records come before the
    // next sector's, which is the order the parse stores by position.
    Lines records;
    for (std::size_t s = 0; s < sectors.size(); ++s)
        for (std::size_t t = 0; t < types.size(); ++t)
            for (int i = 1; i <= items; ++i)
                records.push_back(sectors[s] + "," + types[t] + "," + types[t] + " item " +
                                  std::to_string(i) + "," + std::to_string(100 * (s + 1) + 10 * (t + 1) + i) +
                                  "," + std::to_string(i * 5));
    return records;
}

TEST(MarketData, ThreeSectorsOfTwoTypesGiveThePagesTheirLines) {
    const auto parsed = Parse(Market({"Alpha Core", "Beta Reach", "Coral Deep"}, {"Ore", "Fuel"}, 3));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const auto& t = parsed.table;
    EXPECT_EQ(t.sectorCount, 3);
    EXPECT_EQ(t.TypeLines(), (Lines{"Ore", "Fuel"}));
    EXPECT_EQ(t.ItemLines(2), (Lines{"Fuel item 1", "Fuel item 2", "Fuel item 3"}));
    // Arguments are type then item, 1-based: Fuel item 3 gives Q = 100 x sector + 23 and c15, and
    // each sector name is shortened to four characters per word.
    EXPECT_EQ(t.SectorLines(2, 3), (Lines{"Alph Core       Q123     c15", "Beta Reac       Q223     c15",
                                          "Cora Deep       Q323     c15"}));
    // PriceLine takes type, item and sector; a sector past sectorCount gives an empty line, as a
    // type past typeCount gives no items.
    EXPECT_EQ(t.PriceLine(1, 1, 2), "Beta Reac       Q211     c5");
    EXPECT_EQ(t.PriceLine(1, 1, 4), ""); // no fourth sector
    EXPECT_EQ(t.ItemLines(3), Lines{});  // no third type
}

TEST(MarketData, PriceLines) {
    const struct {
        const char *sector, *q, *c, *line;
    } cases[] = {
        {"Alpha Core", "150", "1200", "Alph Core       Q150     c1200"},
        {"Alpha  Core", "150", "1200", "Alph  Core      Q150     c1200"},     // an empty word keeps its space
        {"Outer Rim Station Nine", "7", "", "Oute Rim Stat Nine Q7       c"}, // longer than 16: not cut
        {"Sol", "123456789", "12", "Sol             Q123456789c12"},
        {"", "", "", "                Q        c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vp::MarketPriceLine(c.sector, c.q, c.c), c.line) << c.sector;
    // ShortSectorName keeps the first four characters of each space-separated word and puts a
    // space after every word, the last included.
    EXPECT_EQ(vp::ShortSectorName("Alpha Core"), "Alph Core ");
    EXPECT_EQ(vp::ShortSectorName("Alpha  Core"), "Alph  Core ");
}

TEST(MarketData, FieldsMissingAreEmptyAndFieldsPastTheFifthIgnored) {
    // Fields split at commas: the first record's sixth and seventh are dropped, Nickel has no
    // quantity or price, and Gas has no item name at all.
    const auto parsed = Parse({"Alpha,Ore,Iron,150,1200,extra,more", "Alpha,Ore,Nickel", "Alpha,Gas"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.table.PriceLine(1, 1, 1), "Alph            Q150     c1200");
    EXPECT_EQ(parsed.table.PriceLine(1, 2, 1), "Alph            Q        c");
    // Gas still becomes type 2, with one item whose name is empty.
    EXPECT_EQ(parsed.table.ItemLines(2), Lines{""});
}

TEST(MarketData, TheHeaderDecidesWhetherThereIsABodyAtAll) {
    EXPECT_FALSE(vp::MarketBodyUsable(""));
    // 48 characters, the header's length with its CR, is still too short; the 49th character makes
    // the body usable.
    EXPECT_FALSE(vp::MarketBodyUsable(std::string(48, 'h')));
    ASSERT_TRUE(vp::MarketBodyUsable(std::string(49, 'h')));
    // The one character past the 48 makes no record, so the parse succeeds with no types.
    const auto parsed = ParseMarketData(vp::MarketRecords(std::string(49, 'h')), {});
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.table.typeCount, 0);
    EXPECT_EQ(parsed.table.TypeLines(), Lines{});
    // A last record without its CR is read; a lone character after the last CR is not a record.
    const auto last =
        ParseMarketData(vp::MarketRecords(kHeader + "\r\nAlpha,Ore,Iron,1,2\r\nBeta,Ore,Iron,3,4"), {});
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(last.table.SectorLines(1, 1),
              (Lines{"Alph            Q1       c2", "Beta            Q3       c4"}));
}

TEST(MarketData, FifteenTypesFitTheDefaultCapacities) {
    Lines types;
    for (int i = 1; i <= 15; ++i)
        types.push_back("Type " + std::to_string(i));
    const auto parsed = Parse(Market({"Alpha", "Beta"}, types, 2));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.table.TypeLines().size(), 15u);
    EXPECT_EQ(parsed.table.TypeLines().back(), "Type 15");
    // Type 15, item 2 in Beta: Q = 200 + 150 + 2 = 352 and c = 5 x 2 = 10.
    EXPECT_EQ(parsed.table.PriceLine(15, 2, 2), "Beta            Q352     c10");

    // The names of the items go by type, not by sector: more types than sectors fit.
    const auto fewSectors = Parse(Market({"Alpha"}, types, 2), {15, 80, 1});
    ASSERT_TRUE(fewSectors.ok) << fewSectors.error;
    EXPECT_EQ(fewSectors.table.ItemName(15, 2), "Type 15 item 2");
}

TEST(MarketData, ARecordBeyondACapacityStopsTheParseNamingIt) {
    Lines sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.push_back("Type " + std::to_string(i));
    const struct {
        Lines records;
        MarketCapacity capacity;
        const char* error;
    } cases[] = {
        {Market({"Alpha"}, sixteen, 1),
         {},
         "Range check error: more than 15 item types (NumOfMarketTypes) at record 16"},
        {Market({"Alpha"}, {"Ore"}, 3),
         {15, 2, 25},
         "Range check error: more than 2 items of a type (NumOfItemTypes) at record 3"},
        {Market({"A", "B", "C"}, {"Ore"}, 2),
         {15, 80, 2},
         "Range check error: more than 2 sectors (NumOfMarketSectors) at record 5"},
        {Market({"A"}, {"Ore"}, 1),
         {0, 80, 25},
         "Range check error: more than 0 item types (NumOfMarketTypes) at record 1"},
    };
    // Alpha's sixteenth type starts at record 16, the third Ore item is record 3, sector C starts
    // at record 5 after two records each for A and B, and a capacity of 0 types fails on record 1.
    for (const auto& c : cases) {
        const auto parsed = Parse(c.records, c.capacity);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(MarketData, CapacitiesNoTableCanHaveAreAnError) {
    for (const MarketCapacity capacity :
         {MarketCapacity{-1, 80, 25}, MarketCapacity{15, 80, -25},
          MarketCapacity{2000000000, 2000000000, 2000000000}, MarketCapacity{1000, 1000, 1000}}) {
        // Negative counts and counts as large as 1000 each are refused with an out-of-range error,
        // not a range check at a record.
        const auto parsed = Parse(Market({"Alpha"}, {"Ore"}, 1), capacity);
        EXPECT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find("out of range"), std::string::npos) << parsed.error;
    }
}

TEST(MarketData, EverySectorStartsItsFirstTypeEvenWhenItIsNamedAsThePreviousLast) {
    // One type only: each sector's first record continues "Ore" by name, yet starts type 1 of its
    // sector, so that its lines are where the pages look for them.
    const auto parsed = Parse(Market({"Alpha", "Beta", "Coral"}, {"Ore"}, 2));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.table.TypeLines(), Lines{"Ore"});
    // Item 2 of Ore: Q = 100 x sector + 12 and c10 in each of the three sectors.
    EXPECT_EQ(parsed.table.SectorLines(1, 2),
              (Lines{"Alph            Q112     c10", "Beta            Q212     c10",
                     "Cora            Q312     c10"}));
}

TEST(MarketData, LaterSectorsAreStoredByPositionNotByName) {
    const auto parsed = Parse({"Alpha,Ore,Iron,1,1", "Alpha,Ore,Nickel,2,2", "Beta,Ore,Nickel,3,3",
                               "Beta,Ore,Iron,4,4", "Beta,Ore,Cobalt,5,5"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const auto& t = parsed.table;
    // Item names come from the first sector; later sectors fill the slots in the order of their
    // records, whatever their names.
    EXPECT_EQ(t.ItemName(1, 1), "Iron");
    EXPECT_EQ(t.PriceLine(1, 1, 2), "Beta            Q3       c3"); // Beta's Nickel under Iron
    EXPECT_EQ(t.Items(1), 3);                                       // the last sector's count
    // Only Alpha named slots 1 and 2, so Cobalt's slot 3 has an empty name.
    EXPECT_EQ(t.ItemLines(1), (Lines{"Iron", "Nickel", ""}));
}

TEST(MarketData, AShutdownStopsTheParse) {
    // Set before the call, the flag stops the parse: ok is false and stopped is true, which tells
    // a stop apart from a parse error.
    std::atomic<bool> shuttingDown{true};
    const auto parsed =
        ParseMarketData(vp::MarketRecords(Body(Market({"Alpha"}, {"Ore"}, 3))), {}, &shuttingDown);
    EXPECT_FALSE(parsed.ok);
    EXPECT_TRUE(parsed.stopped);
}

} // namespace
