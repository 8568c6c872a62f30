// The station store: the inventory file parsed into a registry tree below the current user's
// Software\VextaPro\Depot_Stock\<region>\<sector>\<station>, and the lists and station details
// read back from it.
//
// Sector and station names come from a downloaded file and become key names. A key name cannot
// hold "\" (it would name a key further down), so the names are stored escaped ("\" as "%5C",
// "%" as "%25") and shown unescaped; a block whose sector or station name is empty names no key
// of its own and is left out.
#pragma once

#include "common/registry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp::depot {

inline constexpr char kAddOnName[] = "Depot_Stock";
inline constexpr char kDepotStockKey[] = "Software\\VextaPro\\Depot_Stock";
// Value `Server` of kDepotStockKey: the region chosen in the window ("US", "EU", or "??").
inline constexpr char kServerValue[] = "Server";
// Values of kDepotStockKey naming the inventory servers (scheme, host and port); the built-in
// addresses apply when they are missing.
inline constexpr char kPrimaryServerValue[] = "PrimaryServer";
inline constexpr char kAlternateServerValue[] = "AlternateServer";
inline constexpr char kDefaultPrimaryServer[] = "http://us.vextapro.example.net";
inline constexpr char kDefaultAlternateServer[] = "http://eu.vextapro.example.net";
inline constexpr char kInventoryPath[] = "/database/inventory/depot_stk.txt";
// A download is parsed into this key beside the region keys and takes a region's place only
// when it is complete and holds stations.
inline constexpr char kStagingKeyName[] = "Staging";

// Values of a region key and of a station key.
inline constexpr char kUpdateTimeStamp[] = "UpdateTimeStamp";
inline constexpr char kPosition[] = "*Position";
inline constexpr char kAccess[] = "*Access";
inline constexpr char kSize[] = "*Size";
inline constexpr char kModules[] = "*Modules";
inline constexpr char kAFP[] = "*AFP";

// The item list's entry that stands for no filter (with its leading space).
inline constexpr char kAllItems[] = " All Items";
inline constexpr int kModuleSlots = 8;

// kDepotStockKey\<part>.
std::string DepotKey(std::string_view part);

// A sector or station name as a key name, and back.
std::string KeyNameOf(std::string_view name);
std::string NameOfKey(std::string_view keyName);

struct ParseResult {
    int stations = 0; // station blocks written
    int refused = 0;  // blocks left out: an empty sector or station name
    // A block whose module count is not a decimal number: nothing after it can be read. The file
    // is then damaged and `station` names the block.
    bool damaged = false;
    std::string damagedStation;
    bool stopped = false; // the stop request ended the parse early
    // Every item name met (not empty), without duplicates (letter case ignored), in file order.
    std::vector<std::string> items;
};

// Parses the inventory file `s` into `storeKey` (which plays the region key), one block per
// station. A "US" file has an extra field after the station name, which is skipped.
// `stopRequested` is asked before each block.
ParseResult ParseInventory(std::string s, bool usFile, Registry& registry, std::string_view storeKey,
                           const std::function<bool()>& stopRequested = {});

// Sorts names as a sorted list box does: without regard to letter case.
void SortNames(std::vector<std::string>& names);
// Adds `name` unless the list holds it already (letter case ignored). True when added.
bool AddUnique(std::vector<std::string>& names, std::string_view name);

// The sectors of the region key that hold at least one station passing the item filter, sorted.
std::vector<std::string> FillSectorList(Registry& registry, std::string_view regionKey,
                                        std::string_view filter);
// The stations of one sector that pass the item filter, sorted.
std::vector<std::string> StationList(Registry& registry, std::string_view regionKey, std::string_view sector,
                                     std::string_view filter);
// Every item name held by the stations of the region key (as ParseInventory lists them), plus
// kAllItems, sorted.
std::vector<std::string> CollectItems(Registry& registry, std::string_view regionKey);

std::string StationKey(std::string_view regionKey, std::string_view sector, std::string_view station);

struct GridRow {
    std::string item, quantity, price;
    bool operator==(const GridRow&) const = default;
};

struct StationDetails {
    std::string name, sector, coordinates, access, afp, size;
    std::vector<std::string> modules = std::vector<std::string>(kModuleSlots);
    // Item rows ordered by item (ascending), then quantity (descending), then price (ascending).
    std::vector<GridRow> rows;
    bool operator==(const StationDetails&) const = default;
};

StationDetails LoadStation(Registry& registry, std::string_view regionKey, std::string_view sector,
                           std::string_view station);

} // namespace vp::depot
