// Market data: the inventory file the market server publishes, parsed into the three-level table
// the console's Market Database browses (item types, the items of a type, one price line per
// sector). Portable; the download and parse workers of the tray program run it.
//
// File: a 48-character header (never read), then records, each preceded by one dropped
// character (the LF after the previous CR) and ended by a CR: sector, item type, item, Q value,
// c value, separated by ","; missing fields are empty, text after the fifth comma is ignored.
// Records come grouped by sector, type and item. The types and items (and their names) are
// taken from the first sector; later sectors list the same ones in the same order, their price
// lines being stored by position.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The table's capacities, from the settings NumOfMarketTypes, NumOfItemTypes and
// NumOfMarketSectors (defaults 15, 80, 25).
struct MarketCapacity {
    int types = 15;
    int items = 80;
    int sectors = 25;
};

// The header that precedes the records.
inline constexpr std::size_t kMarketHeaderChars = 48;
// A body of the header's length or less counts as a failed download.
inline bool MarketBodyUsable(std::string_view body) {
    return body.size() > kMarketHeaderChars;
}
// The records of a downloaded body: all after the header (empty when there is nothing more).
inline std::string_view MarketRecords(std::string_view body) {
    return body.size() > kMarketHeaderChars ? body.substr(kMarketHeaderChars) : std::string_view();
}

// A sector name shortened word by word (every space ends a word; each word is cut to its first
// four characters and followed by one space): "Alpha Core" gives "Alph Core ".
std::string ShortSectorName(std::string_view sector);
// One sector's line for an item: the short sector name padded to 16 characters (a longer one
// stays longer), "Q", the Q value padded to 8, "c", the c value.
std::string MarketPriceLine(std::string_view sector, std::string_view q, std::string_view c);

// The parsed table. Types, items and sectors are numbered from 1 as the pages count them.
struct MarketTable {
    MarketCapacity capacity;
    int sectorCount = 0; // sectors seen
    int typeCount = 0;   // types of the last sector: the lines of the first page
    int itemCount = 0;   // items of the last type of the last sector

    // Names of the types and of their items, as the first sector lists them; empty where none
    // was given. Items(type) is the type's item count as the last sector to list it left it.
    std::string_view TypeName(int type) const;
    int Items(int type) const;
    std::string_view ItemName(int type, int item) const;
    // The price line of an item in a sector; empty where the sector gave none.
    std::string_view PriceLine(int type, int item, int sector) const;

    // The lines of the three pages: the type names (typeCount of them), the item names of a type
    // (Items(type) of them), the price lines of an item, one per sector seen, in sector order.
    std::vector<std::string> TypeLines() const;
    std::vector<std::string> ItemLines(int type) const;
    std::vector<std::string> SectorLines(int type, int item) const;

    // Storage: every text in one block, each cell an offset and a length into it.
    struct Cell {
        std::uint32_t offset = 0, length = 0;
    };
    std::string text;
    std::vector<Cell> typeNames;  // [type]
    std::vector<int> itemCounts;  // [type]
    std::vector<Cell> itemNames;  // [type][item]
    std::vector<Cell> priceLines; // [type][item][sector]
};

struct MarketParse {
    bool ok = false;
    bool stopped = false; // the shutdown flag ended it early
    std::string error;    // why it failed (a capacity too small, or capacities unusable)
    MarketTable table;
};

// Parses the records (MarketRecords of a body) into a table of the given capacities. A record
// beyond a capacity stops the parse with an error naming it. When `shuttingDown` becomes true
// the parse stops before the next record.
MarketParse ParseMarketData(std::string_view records, const MarketCapacity& capacity,
                            const std::atomic<bool>* shuttingDown = nullptr);

} // namespace vp
