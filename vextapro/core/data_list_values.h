// One data list as its last load left it, as the console menu shows it in its modes 0 to 2 (the
// Roid Position, Search Pattern and Database Lists): the menu text, its group count and whether
// none of the list's files was found. A load publishes a new one whole (one assignment of the
// handle on the GUI thread), so a reader never sees a half-built text; a reader may keep the
// handle it took for as long as it likes.
#pragma once

#include <memory>
#include <string>

namespace vp {

struct DataListValues {
    // Groups "(" name ")", each followed by sections "[" name "]", each followed by items "\" text.
    std::string MenuText;
    // The "(" words of the menu text; 0 until the list's first load has finished.
    int GroupCount = 0;
    // None of the list's files existed (the menu text then says so).
    bool NoData = false;
};

using DataListHandle = std::shared_ptr<const DataListValues>;

// The data lists by kind: 1 Roid Position List, 2 Search Pattern List, 3 Database List.
inline constexpr int kRoidPositionList = 1;
inline constexpr int kSearchPatternList = 2;
inline constexpr int kDatabaseList = 3;

} // namespace vp
