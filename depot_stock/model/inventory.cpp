/*
 * Parses an inventory text of station blocks into registry keys, and reads those keys back for the
 * lists and the station view. ParseInventory walks the text with cutting helpers that use up the
 * string as they go. It writes one key per sector and station under the store key, with fixed
 * values for position, access, size, modules and supplies, plus one value per item. The list
 * functions walk the same region, sector and station tree, turn key names back into display names
 * and sort them without regard to letter case. Percent and backslash in names are escaped, so each
 * name stays a single key.
 */
#include "inventory.h"

#include "common/addon_protocol.h"
#include "common/text.h"

#include <algorithm>
#include <optional>

namespace vp::depot {

namespace {

const CharSet kComma{','};

// A module count: decimal digits, spaces around them allowed; nullopt for anything else.
std::optional<int> ModuleCount(std::string_view text) {
    const std::string digits = TrimSpaces(text);
    // At most six digits, so stoi cannot overflow. A sign, a decimal point or an empty field gives
    // nullopt, which stops the parse as damaged.
    if (digits.empty() || digits.size() > 6 || !AllCharsIn(digits, CharSet::Range('0', '9')))
        return std::nullopt;
    return std::stoi(digits);
}

// The next line of the block: up to the next CR, without the LF that ended the previous one.
std::string NextLine(std::string& s) {
    // Lines end in CR LF, so cutting at CR leaves the LF at the front of the next cut, and it is
    // dropped here. A blank line comes out empty, which ends the item loop.
    std::string line = CutUpTo(s, '\r');
    if (!line.empty() && line.front() == '\n')
        CutUpTo(line, '\n');
    return line;
}

std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? std::string(1, separator) : std::string()) + parts[i];
    return text;
}

bool StationPasses(Registry& registry, const std::string& stationKey, std::string_view filter) {
    // An empty filter passes every station. Otherwise a station passes when it has a value with
    // the filter's name.
    return filter.empty() || registry.Read(stationKey, filter).has_value();
}

bool IsNumber(const std::string& s) {
    const std::string t = TrimSpaces(s);
    // Fewer than 16 digits keeps the value inside long long for stoll.
    return !t.empty() && t.size() < 16 && AllCharsIn(t, CharSet::Range('0', '9'));
}

// Numbers by value, anything else as text (letter case ignored).
int CompareCells(const std::string& a, const std::string& b) {
    // If either side is not a number, both compare as text, so "10" against "9a" is a text
    // comparison.
    if (IsNumber(a) && IsNumber(b)) {
        const long long x = std::stoll(TrimSpaces(a)), y = std::stoll(TrimSpaces(b));
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return CompareNoCase(a, b);
}

bool Is(const RegistryValue& v, std::string_view name) {
    return addon::ValueNamesEqual(v.name, name);
}

} // namespace

std::string DepotKey(std::string_view part) {
    return SubKeyPath(kDepotStockKey, part);
}

// Percent is escaped as well, so NameOfKey gives back the exact name: "a\b%" becomes "a%5Cb%25".
std::string KeyNameOf(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c == '%')
            key += "%25";
        else if (c == '\\')
            key += "%5C";
        else
            key += c;
    }
    return key;
}

std::string NameOfKey(std::string_view keyName) {
    std::string name;
    for (std::size_t i = 0; i < keyName.size(); ++i) {
        // substr stops at the end of the string, so a trailing "%2" is copied as plain characters.
        // "%5c" is accepted in lower case; "%25" only as written.
        const std::string_view code = keyName.substr(i, 3);
        if (code == "%25") {
            name += '%';
            i += 2;
        } else if (code == "%5C" || code == "%5c") {
            name += '\\';
            i += 2;
        } else {
            name += keyName[i];
        }
    }
    return name;
}

std::string StationKey(std::string_view regionKey, std::string_view sector, std::string_view station) {
    return SubKeyPath(SubKeyPath(regionKey, KeyNameOf(sector)), KeyNameOf(station));
}

ParseResult ParseInventory(std::string s, bool usFile, Registry& registry, std::string_view storeKey,
                           const std::function<bool()>& stopRequested) {
    ParseResult result;
    // The loop stops when fewer than two characters are left or the second character is a zero.
    while (s.size() >= 2 && s[1] != '\0') {
        if (stopRequested && stopRequested()) {
            result.stopped = true;
            break;
        }
        if (s.find('"') == std::string::npos)
            break; // only blank lines or stray text left: the end of the data

        // Header: "name",[extra,]size,sector,x,y,z,access,Ammo:a Fuel:f Rep:r
        CutUpTo(s, '"');
        std::string name = CutUpTo(s, '"');
        // An empty cut means the name itself starts with a quote, and the quote is put back. If
        // the rest of the line still has more than seven comma fields, one more quoted part is
        // joined to the name.
        if (name.empty()) { // the name itself begins with a quote
            name = "\"" + CutUpTo(s, '"');
            if (WordCount(CopyUpTo(s, '\n'), kComma) > 7)
                name += "\"" + CutUpTo(s, '"');
        }
        CutUpTo(s, ',');
        name = TrimSpaces(name);
        // usFile blocks carry one extra field before the size, which is skipped here.
        if (usFile)
            CutUpTo(s, ',');
        const std::string sizeText = CutUpTo(s, ',');
        const std::string sector = CutUpTo(s, ',');
        const std::string x = CutUpTo(s, ',');
        const std::string y = CutUpTo(s, ',');
        const std::string z = CutUpTo(s, ',');
        const std::string access = CutUpTo(s, ',');
        CutUpTo(s, ':');
        const std::string ammo = CutUpTo(s, ' ');
        CutUpTo(s, ':');
        const std::string fuel = CutUpTo(s, ' ');
        CutUpTo(s, ':');
        // Ammo and fuel end at a space; repair runs to the end of the header line.
        const std::string repair = CutUpTo(s, '\r');

        const auto size = ModuleCount(sizeText);
        // Without a valid size, the module lines after it cannot be counted, so parsing stops and
        // the station's name is reported.
        if (!size) {
            result.damaged = true;
            result.damagedStation = name;
            break;
        }
        std::vector<std::string> modules;
        // Each module is on its own line. A count larger than the lines left stops when the text
        // runs out.
        for (int i = 0; i < *size && !s.empty(); ++i) {
            CutUpTo(s, '\n');
            modules.push_back(CutUpTo(s, '\r'));
        }

        // A name that would not name a key of its own leaves the block out; its lines are still
        // read past.
        const std::string key = StationKey(storeKey, sector, name);
        // The writes run in order and stop at the first one that fails. An empty sector or name,
        // or a failed write, counts the block as refused, and its item lines are only skipped.
        // Values written before a failure are not removed here.
        bool stored =
            !sector.empty() && !name.empty() && registry.Write(key, kPosition, x + "," + y + "," + z) &&
            registry.Write(key, kAccess, access) && registry.Write(key, kSize, std::to_string(*size)) &&
            registry.Write(key, kModules, Join(modules, ',')) &&
            registry.Write(key, kAFP, "Ammo:" + ammo + ", Fuel:" + fuel + ", Rep:" + repair);
        ++(stored ? result.stations : result.refused);

        // Item lines up to the empty line that ends the block: item,amount,price[,ignored...]
        for (std::string line = NextLine(s); !line.empty();) {
            const std::string item = CutUpTo(line, ',');
            const std::string amount = CutUpTo(line, ',');
            // The price is cut to 255 characters and a leading 'c' is dropped, so "c120" is stored
            // as "120".
            std::string price = CutUpTo(line, ',').substr(0, 255);
            if (!price.empty() && price.front() == 'c')
                price.erase(0, 1);
            line = NextLine(s);
            if (!stored)
                continue;
            // Each item becomes a value named after the item and holding "amount,price". An empty
            // item name is still written but is not added to the item list.
            registry.Write(key, item, amount + "," + price);
            if (!item.empty())
                AddUnique(result.items, item);
        }
    }
    return result;
}

void SortNames(std::vector<std::string>& names) {
    // stable_sort keeps names that differ only in letter case in the order they were found.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
}

bool AddUnique(std::vector<std::string>& names, std::string_view name) {
    // Duplicates are matched without regard to letter case, so the first spelling seen is kept.
    if (std::any_of(names.begin(), names.end(),
                    [&](const std::string& n) { return CompareNoCase(n, name) == 0; }))
        return false;
    names.emplace_back(name);
    return true;
}

std::vector<std::string> FillSectorList(Registry& registry, std::string_view regionKey,
                                        std::string_view filter) {
    std::vector<std::string> sectors;
    for (const auto& sector : registry.SubKeys(regionKey)) {
        const std::string sectorKey = SubKeyPath(regionKey, sector);
        const auto stations = registry.SubKeys(sectorKey);
        // A sector is listed only when at least one of its stations passes the filter.
        if (std::any_of(stations.begin(), stations.end(), [&](const std::string& station) {
                return StationPasses(registry, SubKeyPath(sectorKey, station), filter);
            }))
            sectors.push_back(NameOfKey(sector));
    }
    SortNames(sectors);
    return sectors;
}

std::vector<std::string> StationList(Registry& registry, std::string_view regionKey, std::string_view sector,
                                     std::string_view filter) {
    std::vector<std::string> stations;
    const std::string sectorKey = SubKeyPath(regionKey, KeyNameOf(sector));
    for (const auto& station : registry.SubKeys(sectorKey))
        if (StationPasses(registry, SubKeyPath(sectorKey, station), filter))
            stations.push_back(NameOfKey(station));
    SortNames(stations);
    return stations;
}

std::vector<std::string> CollectItems(Registry& registry, std::string_view regionKey) {
    std::vector<std::string> items;
    for (const auto& sector : registry.SubKeys(regionKey)) {
        const std::string sectorKey = SubKeyPath(regionKey, sector);
        for (const auto& station : registry.SubKeys(sectorKey))
            for (const auto& value : registry.Values(SubKeyPath(sectorKey, station)))
                if (!value.name.empty() && value.name.front() != '*')
                    AddUnique(items, value.name);
    }
    // The all-items entry is added after collecting and is then sorted with the rest.
    items.emplace_back(kAllItems);
    SortNames(items);
    return items;
}

StationDetails LoadStation(Registry& registry, std::string_view regionKey, std::string_view sector,
                           std::string_view station) {
    StationDetails d;
    d.name = station;
    d.sector = sector;
    for (const auto& v : registry.Values(StationKey(regionKey, sector, station))) {
        if (Is(v, kPosition)) {
            d.coordinates = v.text;
        } else if (Is(v, kAccess)) {
            d.access = v.text;
        } else if (Is(v, kAFP)) {
            d.afp = v.text;
        } else if (Is(v, kSize)) {
            d.size = v.text;
        } else if (Is(v, kModules)) {
            std::string rest = v.text;
            // Each module slot takes the next comma field of the stored list, in order.
            for (auto& slot : d.modules)
                slot = CutUpTo(rest, ',');
        } else {
            // Every other value is an item row: the quantity is before the first comma and the
            // price runs up to the next one.
            std::string rest = v.text;
            const std::string quantity = CutUpTo(rest, ',');
            d.rows.push_back({v.name, quantity, CutUpTo(rest, ',')});
        }
    }
    // Rows sort by item name, then by quantity largest first, then by price smallest first.
    // Numbers compare by value, so a quantity of 10 comes before 9.
    std::stable_sort(d.rows.begin(), d.rows.end(), [](const GridRow& a, const GridRow& b) {
        if (const int c = CompareNoCase(a.item, b.item))
            return c < 0;
        if (const int c = CompareCells(a.quantity, b.quantity))
            return c > 0;
        return CompareCells(a.price, b.price) < 0;
    });
    return d;
}

} // namespace vp::depot
