/*
 * Parses the market records into a MarketTable and reads it back by 1-based type, item and sector
 * numbers. Every name and price line is appended to one text block and located by an offset and a
 * length. The cell vectors are sized from the capacities before parsing, so each record's cells
 * are found by position. ParseMarketData cuts records at CR and fields at commas, and counts a new
 * sector or type whenever the name differs from the previous record's. It shares the short-name
 * and padding helpers with ShortSectorName and MarketPriceLine.
 */
#include "market_data.h"

#include <algorithm>
#include <optional>

namespace vp {
namespace {

// More cells than this (types x items x sectors) is not a table a pilot's settings can mean.
constexpr std::uint64_t kMaxMarketCells = 1u << 22;
// Records of more than this are not an inventory (the downloads are capped well below it).
constexpr std::size_t kMaxMarketRecordsChars = std::size_t{1} << 30;

// The text up to the first c, removed from s together with the c (all of s when there is none).
std::string_view CutAt(std::string_view& s, char c) {
    // Example: s = "Sol,Ore" and c = ',' returns "Sol" and leaves "Ore". With no ',' the whole
    // "Ore" is returned and s becomes empty, since substr(0, npos) takes everything.
    const std::size_t at = s.find(c);
    const std::string_view part = s.substr(0, at);
    s.remove_prefix(at == std::string_view::npos ? s.size() : at + 1);
    return part;
}

void AppendShortSectorName(std::string& out, std::string_view sector) {
    if (sector.empty())
        return;
    // Each pass takes at most four characters of the next word; with no space left, npos makes min
    // pick 4. Two spaces in a row give an empty word: "New  Haven" becomes "New  Have ".
    for (;;) {
        const std::size_t space = sector.find(' ');
        out.append(sector.substr(0, std::min<std::size_t>(4, space)));
        out += ' ';
        if (space == std::string_view::npos)
            return;
        sector.remove_prefix(space + 1);
    }
}

void AppendPadded(std::string& out, std::string_view s, std::size_t width) {
    out.append(s);
    if (s.size() < width)
        out.append(width - s.size(), ' ');
}

void AppendPriceLine(std::string& out, std::string_view shortSector, std::string_view q, std::string_view c) {
    // Example: short sector "Sol " padded to 16, then "Q", q "12" padded to 8, "c" and c "34"
    // gives 16 + 1 + 8 + 1 + 2 = 28 characters. A longer part is never cut.
    AppendPadded(out, shortSector, 16);
    out += 'Q';
    AppendPadded(out, q, 8);
    out += 'c';
    out.append(c);
}

std::string_view CellText(const MarketTable& t, const MarketTable::Cell& cell) {
    // The view points into t.text, so it is only good while that string is left unchanged.
    return std::string_view(t.text).substr(cell.offset, cell.length);
}

std::string RangeError(const char* what, int capacity, const char* setting, std::size_t record) {
    return "Range check error: more than " + std::to_string(capacity) + " " + what + " (" + setting +
           ") at record " + std::to_string(record);
}

} // namespace

std::string ShortSectorName(std::string_view sector) {
    std::string out;
    AppendShortSectorName(out, sector);
    return out;
}

std::string MarketPriceLine(std::string_view sector, std::string_view q, std::string_view c) {
    std::string out;
    AppendPriceLine(out, ShortSectorName(sector), q, c);
    return out;
}

std::string_view MarketTable::TypeName(int type) const {
    if (type < 1 || type > capacity.types)
        return {};
    return CellText(*this, typeNames[type - 1]);
}

int MarketTable::Items(int type) const {
    return type < 1 || type > capacity.types ? 0 : itemCounts[type - 1];
}

std::string_view MarketTable::ItemName(int type, int item) const {
    if (type < 1 || type > capacity.types || item < 1 || item > capacity.items)
        return {};
    return CellText(*this, itemNames[static_cast<std::size_t>(type - 1) * capacity.items + (item - 1)]);
}

std::string_view MarketTable::PriceLine(int type, int item, int sector) const {
    if (type < 1 || type > capacity.types || item < 1 || item > capacity.items || sector < 1 ||
        sector > capacity.sectors)
        return {};
    // Flat index of [type][item][sector]: with 80 items and 25 sectors, type 2, item 3, sector 4
    // gives (1 × 80 + 2) × 25 + 3 = 2053.
    const std::size_t at =
        (static_cast<std::size_t>(type - 1) * capacity.items + (item - 1)) * capacity.sectors + (sector - 1);
    return CellText(*this, priceLines[at]);
}

std::vector<std::string> MarketTable::TypeLines() const {
    std::vector<std::string> lines;
    for (int type = 1; type <= typeCount; ++type)
        lines.emplace_back(TypeName(type));
    return lines;
}

std::vector<std::string> MarketTable::ItemLines(int type) const {
    std::vector<std::string> lines;
    for (int item = 1; item <= Items(type); ++item)
        lines.emplace_back(ItemName(type, item));
    return lines;
}

std::vector<std::string> MarketTable::SectorLines(int type, int item) const {
    std::vector<std::string> lines;
    for (int sector = 1; sector <= sectorCount; ++sector)
        lines.emplace_back(PriceLine(type, item, sector));
    return lines;
}

MarketParse ParseMarketData(std::string_view records, const MarketCapacity& capacity,
                            const std::atomic<bool>* shuttingDown) {
    MarketParse result;
    MarketTable& t = result.table;
    // A negative capacity is forced past the limit so it takes the error path. The 64-bit product
    // keeps large settings such as 2000 × 2000 × 2000 from overflowing before the comparison.
    const std::uint64_t cells =
        capacity.types < 0 || capacity.items < 0 || capacity.sectors < 0
            ? kMaxMarketCells + 1
            : std::uint64_t(capacity.types) * std::uint64_t(capacity.items) * std::uint64_t(capacity.sectors);
    if (cells > kMaxMarketCells) {
        result.error = "The market table sizes NumOfMarketTypes, NumOfItemTypes and NumOfMarketSectors (" +
                       std::to_string(capacity.types) + ", " + std::to_string(capacity.items) + ", " +
                       std::to_string(capacity.sectors) + ") are out of range";
        return result;
    }
    if (records.size() > kMaxMarketRecordsChars) {
        result.error = "The market data is too large";
        return result;
    }
    t.capacity = capacity;
    t.typeNames.resize(static_cast<std::size_t>(capacity.types));
    t.itemCounts.resize(static_cast<std::size_t>(capacity.types));
    t.itemNames.resize(static_cast<std::size_t>(capacity.types) * capacity.items);
    t.priceLines.resize(static_cast<std::size_t>(cells));
    t.text.reserve(records.size() * 2);

    const auto store = [&t](MarketTable::Cell& cell, std::string_view s) {
        cell = {static_cast<std::uint32_t>(t.text.size()), static_cast<std::uint32_t>(s.size())};
        t.text.append(s);
    };
    int sectors = 0, types = 0, items = 0;
    // Optional so the first record always counts as a new sector and type, even when its name is
    // empty and would equal an empty view.
    std::optional<std::string_view> sector, type; // the previous record's
    std::string shortSector;
    std::size_t record = 0;
    std::string_view rest = records;
    // A last single character, such as the LF after the final CR, starts no record.
    while (rest.size() > 1) {
        if (shuttingDown && shuttingDown->load(std::memory_order_relaxed)) {
            result.stopped = true;
            return result;
        }
        rest.remove_prefix(1); // the LF after the previous CR
        std::string_view fields = CutAt(rest, '\r');
        ++record;
        const std::string_view name = CutAt(fields, ',');
        const std::string_view typeName = CutAt(fields, ',');
        const std::string_view itemName = CutAt(fields, ',');
        const std::string_view q = CutAt(fields, ',');
        const std::string_view c = CutAt(fields, ',');

        if (!sector || name != *sector) {
            if (++sectors > capacity.sectors) {
                result.error = RangeError("sectors", capacity.sectors, "NumOfMarketSectors", record);
                return result;
            }
            types = 0;
            items = 0;
            sector = name;
            type.reset(); // a sector's first record starts its first type
            shortSector.clear();
            AppendShortSectorName(shortSector, name);
        }
        if (!type || typeName != *type) {
            if (++types > capacity.types) {
                result.error = RangeError("item types", capacity.types, "NumOfMarketTypes", record);
                return result;
            }
            type = typeName;
            // Only the first sector stores type and item names; later sectors add just price
            // lines, placed by their running type and item numbers.
            if (sectors == 1)
                store(t.typeNames[types - 1], typeName);
            items = 0;
        }
        if (++items > capacity.items) {
            result.error = RangeError("items of a type", capacity.items, "NumOfItemTypes", record);
            return result;
        }
        const std::size_t item = static_cast<std::size_t>(types - 1) * capacity.items + (items - 1);
        if (sectors == 1)
            store(t.itemNames[item], itemName);
        MarketTable::Cell& line = t.priceLines[item * capacity.sectors + (sectors - 1)];
        // The price line is built straight into the text block rather than through store, so no
        // temporary string is made.
        line.offset = static_cast<std::uint32_t>(t.text.size());
        AppendPriceLine(t.text, shortSector, q, c);
        line.length = static_cast<std::uint32_t>(t.text.size() - line.offset);
        t.itemCounts[types - 1] = items;
    }
    // These are the loop's final counts: the last sector's type count and the item count of its
    // last type.
    t.sectorCount = sectors;
    t.typeCount = types;
    t.itemCount = items;
    result.ok = true;
    return result;
}

} // namespace vp
