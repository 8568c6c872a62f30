// ParseInventory over a table of inventory files (hostile names among them), and the lists and
// station details read back from the store.
#include "model/inventory.h"

#include "common/memory_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vp::depot {
namespace {

// Store key that every ParseInventory call here writes below. Stations are read back through
// SubKeyPath or StationKey, and the table test checks that the parent key then holds only this one
// subkey.
constexpr char kStore[] = "Software\\VextaPro\\Depot_Stock\\US";

// One station block of an "EU" file (no extra field after the name), lines ended by CR LF.
std::string Block(const std::string& header, const std::vector<std::string>& lines) {
    // The header and each line end with CR LF, and one more CR LF follows. For example, Block(h,
    // {"Ore,1,2"}) gives h CR LF, "Ore,1,2" CR LF, CR LF. That empty line closes the block, and
    // the next block's header can follow it directly.
    std::string text = header + "\r\n";
    for (const auto& l : lines)
        text += l + "\r\n";
    return text + "\r\n";
}

// One registry value checked after a parse. The station path is joined to kStore by SubKeyPath, so
// it is written in its escaped form, such as "Sol%5CIota\\Iota" for sector "Sol\Iota".
struct Expect {
    std::string station; // sector key \ station key, below the store
    std::string value;
    std::optional<std::string> text; // nullopt: the value (or the key) must not exist
};

// One inventory file with its layout flag (us: one extra field after the name is skipped), the
// values it must leave, and what ParseResult must report. stations counts blocks stored, so a
// repeated station counts twice. refused counts blocks left out for an empty name. items is the
// item list in first-seen order.
struct ParseCase {
    const char* what;
    std::string file;
    bool us;
    std::vector<Expect> expect;
    int stations;
    int refused;
    std::vector<std::string> items;
};

TEST(ParseInventory, StoresEveryBlockAsTheFileSays) {
    // The module count of 2 makes the next two lines modules ("Shield", "Cargo Bay"), and the
    // lines after them items. The price "c1500" is stored as "1500".
    const std::string alpha = Block("\"Alpha Base\",2,Sol,1.5,2.5,-3,Public,Ammo:10 Fuel:20 Rep:30",
                                    {"Shield", "Cargo Bay", "Ore,100,c1500", "Fuel Cell,5,200"});
    // Details are checked under value names starting with '*' (Position, Access, Size, Modules,
    // AFP). Items are checked under their own names, as "count,price". Worked example:
    // "Ore,100,c1500" becomes value Ore = "100,1500".
    const std::vector<ParseCase> cases = {
        {"an EU block: header, modules, items; a price's leading c is dropped",
         alpha,
         false,
         {{"Sol\\Alpha Base", "*Position", "1.5,2.5,-3"},
          {"Sol\\Alpha Base", "*Access", "Public"},
          {"Sol\\Alpha Base", "*Size", "2"},
          {"Sol\\Alpha Base", "*Modules", "Shield,Cargo Bay"},
          {"Sol\\Alpha Base", "*AFP", "Ammo:10, Fuel:20, Rep:30"},
          {"Sol\\Alpha Base", "Ore", "100,1500"},
          {"Sol\\Alpha Base", "Fuel Cell", "5,200"}},
         1,
         0,
         {"Ore", "Fuel Cell"}},
        {"a US block has an extra field after the name, which is skipped",
         Block("\"Beta\",owner,0,Vega,1,2,3,Guild,Ammo:1 Fuel:2 Rep:3", {"Ice,7,c9"}),
         true,
         {{"Vega\\Beta", "*Position", "1,2,3"}, {"Vega\\Beta", "*Size", "0"}, {"Vega\\Beta", "Ice", "7,9"}},
         1,
         0,
         {"Ice"}},
        {"a name that begins with a quote keeps its quotes",
         Block("\"\"Big\" Station\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}),
         false,
         {{"Sol\\\"Big\" Station", "Ore", "1,2"}},
         1,
         0,
         {"Ore"}},
        {"spaces around the name are trimmed; a price without c stays",
         Block("\"  Gamma  \",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,1500"}),
         false,
         {{"Sol\\Gamma", "Ore", "1,1500"}},
         1,
         0,
         {"Ore"}},
        {"a second block of the same station overwrites; items only the first had remain",
         Block("\"Delta\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,10", "Ice,2,20"}) +
             Block("\"Delta\",0,Sol,4,5,6,Closed,Ammo:1 Fuel:2 Rep:3", {"Ore,9,90"}),
         false,
         {{"Sol\\Delta", "*Position", "4,5,6"}, {"Sol\\Delta", "Ore", "9,90"}, {"Sol\\Delta", "Ice", "2,20"}},
         2,
         0,
         {"Ore", "Ice"}},
        {"fields past the price are ignored; a missing price is empty",
         Block("\"Eps\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2,extra,more", "Ice,7"}),
         false,
         {{"Sol\\Eps", "Ore", "1,2"}, {"Sol\\Eps", "Ice", "7,"}},
         1,
         0,
         {"Ore", "Ice"}},
        {"a last line without a line end is the block's last item",
         "\"Zeta\",1,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3\r\nShield\r\nOre,1,2\r\nIce,3,4",
         false,
         {{"Sol\\Zeta", "*Modules", "Shield"}, {"Sol\\Zeta", "Ore", "1,2"}, {"Sol\\Zeta", "Ice", "3,4"}},
         1,
         0,
         {"Ore", "Ice"}},
        {"items differing only in case share one value (the later wins) and one list entry",
         Block("\"Eta\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2", "ORE,3,4"}),
         false,
         {{"Sol\\Eta", "ore", "3,4"}},
         1,
         0,
         {"Ore"}},
        {"blank lines after the last block end the data quietly",
         Block("\"Theta\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}) + "\r\n\r\n  \r\n",
         false,
         {{"Sol\\Theta", "Ore", "1,2"}},
         1,
         0,
         {"Ore"}},
        {"a backslash in a station name stays inside its sector's key",
         Block("\"..\\..\\..\\Interface\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"ActiveAddOn,1,2"}),
         false,
         {{"Sol\\..%5C..%5C..%5CInterface", "ActiveAddOn", "1,2"},
          {"Interface", "ActiveAddOn", std::nullopt}},
         1,
         0,
         {"ActiveAddOn"}},
        {"a backslash in a sector name makes no deeper key; % is escaped too",
         Block("\"Iota\",0,Sol\\Iota,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}) +
             Block("\"Kappa\",0,50% Off,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}),
         false,
         {{"Sol%5CIota\\Iota", "Ore", "1,2"},
          {"Sol\\Iota", "Ore", std::nullopt},
          {"50%25 Off\\Kappa", "Ore", "1,2"}},
         2,
         0,
         {"Ore"}},
        {"a block with an empty sector or station name is left out, and the next one read",
         Block("\"Lambda\",0,,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"UpdateTimeStamp,1,2"}) +
             Block("\"   \",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}) +
             Block("\"Mu\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ice,1,2"}),
         false,
         {{"Sol\\Mu", "Ice", "1,2"},
          {"Lambda", "UpdateTimeStamp", std::nullopt},
          {"Sol", "Ore", std::nullopt}},
         1,
         2,
         {"Ice"}},
        {"a module count beyond the file's end reads what is there",
         "\"Nu\",999999,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3\r\nShield\r\n",
         false,
         {{"Sol\\Nu", "*Modules", "Shield,"}},
         1,
         0,
         {}},
    };
    for (const auto& c : cases) {
        // Every failure below is tagged with the case's description, so a failing row can be found
        // in the table.
        SCOPED_TRACE(c.what);
        // A fresh in-memory registry per case, so no case sees values left by another.
        MemoryRegistry registry;
        const ParseResult result = ParseInventory(c.file, c.us, registry, kStore);
        EXPECT_EQ(result.stations, c.stations);
        EXPECT_EQ(result.refused, c.refused);
        // No file in the table is damaged. A module count that is not a number is covered by its
        // own test below.
        EXPECT_FALSE(result.damaged);
        // Item names are compared without regard to case. In the Eta case "ORE" adds no second
        // entry, and the list keeps the first spelling, "Ore".
        EXPECT_EQ(result.items, c.items);
        // An expected nullopt matches only when Read finds no such value or key.
        for (const auto& e : c.expect)
            EXPECT_EQ(registry.Read(SubKeyPath(kStore, e.station), e.value), e.text)
                << e.station << " " << e.value;
        // The escape cases put "..\" into names; this checks none of them reached a key outside
        // the store.
        EXPECT_FALSE(registry.KeyExists("Software\\VextaPro\\Interface")) << "nothing outside the store";
        // The escape cases must not create sibling keys next to the store either.
        EXPECT_EQ(registry.SubKeys("Software\\VextaPro\\Depot_Stock"), std::vector<std::string>{"US"});
    }
}

// The blocks run Good, then Bad with module count "two", then Later. Good is stored and Bad is
// named in damagedStation. Later is never read, because the parse stops at Bad instead of skipping
// it.
TEST(ParseInventory, AModuleCountThatIsNoNumberStopsTheParseAsDamaged) {
    MemoryRegistry registry;
    const std::string file = Block("\"Good\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}) +
                             Block("\"Bad\",two,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}) +
                             Block("\"Later\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"});
    const ParseResult result = ParseInventory(file, false, registry, kStore);
    EXPECT_TRUE(result.damaged);
    EXPECT_EQ(result.damagedStation, "Bad");
    EXPECT_EQ(result.stations, 1);
    // Later's absence is what shows the parse stopped rather than skipped the damaged block.
    EXPECT_FALSE(registry.KeyExists(SubKeyPath(kStore, "Sol\\Later")));
}

TEST(ParseInventory, TextThatIsNoInventoryStoresNothing) {
    // Three non-inventories: empty text, an HTML error page, and a first line where a NUL byte
    // comes before a valid-looking header.
    for (const std::string& junk : {std::string(), std::string("<html>Internal Server Error</html>\r\n"),
                                    std::string("x") + '\0' + "\"A\",0,S,1,2,3,O,Ammo:1 Fuel:2 Rep:3\r\n"}) {
        MemoryRegistry registry;
        const ParseResult result = ParseInventory(junk, true, registry, kStore);
        EXPECT_EQ(result.stations, 0) << junk;
        // Not even the store key may be created by text that holds no block.
        EXPECT_FALSE(registry.KeyExists(kStore)) << junk;
    }
}

TEST(ParseInventory, AStopRequestEndsItBeforeTheNextBlock) {
    MemoryRegistry registry;
    const std::string file = Block("\"A\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"}) +
                             Block("\"B\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,1,2"});
    // The stop callback's first call answers false and every later one true. So exactly one block
    // is stored before the result is marked stopped.
    int asked = 0;
    const ParseResult result = ParseInventory(file, false, registry, kStore, [&] { return ++asked > 1; });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.stations, 1);
}

// Four stations in three sectors. The lowercase names "alpha" and "andromeda" test case-blind
// sorting, and "Back\Slash" tests that an escaped key name comes back as the file wrote it.
class StoreLists : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = Block("\"Zulu\",2,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3",
                                       {"Shield", "Dock", "Ore,5,10", "Ice,1,3"}) +
                                 Block("\"alpha\",0,Sol,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Gas,1,1"}) +
                                 Block("\"Back\\Slash\",0,Vega,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Ore,2,2"}) +
                                 Block("\"Far\",0,andromeda,1,2,3,Open,Ammo:1 Fuel:2 Rep:3", {"Gas,1,1"});
        // ASSERT, so a parse that stored a different number of stations ends the test before the
        // list checks run on wrong data.
        ASSERT_EQ(ParseInventory(file, false, registry, kStore).stations, 4);
    }
    MemoryRegistry registry;
};

// An empty filter passes every sector and station. A filter passes only those holding that item,
// matched without regard to case ("ore" finds "Ore").
TEST_F(StoreLists, SectorsAndStationsPassTheItemFilterAndAreSortedWithoutRegardToCase) {
    // "andromeda" sorts before "Sol" because case is ignored; a plain byte compare would put it
    // last.
    EXPECT_EQ(FillSectorList(registry, kStore, ""), (std::vector<std::string>{"andromeda", "Sol", "Vega"}));
    EXPECT_EQ(FillSectorList(registry, kStore, "ore"), (std::vector<std::string>{"Sol", "Vega"}));
    EXPECT_EQ(FillSectorList(registry, kStore, "Nothing"), std::vector<std::string>{});
    EXPECT_EQ(StationList(registry, kStore, "Sol", ""), (std::vector<std::string>{"alpha", "Zulu"}));
    EXPECT_EQ(StationList(registry, kStore, "Sol", "Gas"), std::vector<std::string>{"alpha"});
    // The key holds "Back%5CSlash"; the list gives back the unescaped name.
    EXPECT_EQ(StationList(registry, kStore, "Vega", ""), std::vector<std::string>{"Back\\Slash"})
        << "shown as the file names it";
    // " All Items" heads the list, followed by each distinct item once.
    EXPECT_EQ(CollectItems(registry, kStore), (std::vector<std::string>{" All Items", "Gas", "Ice", "Ore"}));
}

TEST_F(StoreLists, StationDetailsHoldEightModuleSlotsAndSortedRows) {
    // LoadStation takes the unescaped station name and escapes it itself.
    const StationDetails d = LoadStation(registry, kStore, "Vega", "Back\\Slash");
    EXPECT_EQ(d.name, "Back\\Slash");
    ASSERT_EQ(d.rows.size(), 1u);
    // A row splits the stored "2,2" into count and price after the item name.
    EXPECT_EQ(d.rows[0], (GridRow{"Ore", "2", "2"}));

    // Value names fold case, so "ore" overwrites the stored "Ore" value. The row below still shows
    // the name as "Ore", with count 15.
    registry.Write(StationKey(kStore, "Sol", "Zulu"), "ore", "15,2");
    // A price that is not a number is kept as text, and "Aaa" sorts first.
    registry.Write(StationKey(kStore, "Sol", "Zulu"), "Aaa", "1,x");
    const StationDetails z = LoadStation(registry, kStore, "Sol", "Zulu");
    EXPECT_EQ(z.coordinates, "1,2,3");
    // The two stored modules are padded with empty strings to eight slots.
    EXPECT_EQ(z.modules, (std::vector<std::string>{"Shield", "Dock", "", "", "", "", "", ""}));
    // Rows are sorted by item name.
    EXPECT_EQ(z.rows, (std::vector<GridRow>{{"Aaa", "1", "x"}, {"Ice", "1", "3"}, {"Ore", "15", "2"}}));
}

TEST(StationKeyNames, EscapeAndUnescapeAreInverse) {
    // The names include "%5C", which must come back as itself and not as a backslash, plus the
    // empty name.
    for (const char* name : {"plain", "a\\b", "50%", "%5C", "\\\\", ""}) {
        // An escaped name never holds a backslash, so it can never open a deeper key.
        EXPECT_EQ(KeyNameOf(name).find('\\'), std::string::npos) << name;
        EXPECT_EQ(NameOfKey(KeyNameOf(name)), name);
    }
}

} // namespace
} // namespace vp::depot
