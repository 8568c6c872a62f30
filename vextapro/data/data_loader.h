// Reading the data files into the menu text of a data list.
//
// A data file is plain text, one record a line (lines end with CR LF, LF or CR):
//   - a first line whose first "="-word is exactly "SEND" (a send header, SEND=NO) is skipped;
//   - every line is cleaned: "\" deleted, each tab made two spaces, spaces trimmed at both ends;
//     a cleaned line shorter than two characters is ignored;
//   - a line starting with "(" opens a group, one starting with "[" a section (both taken over
//     unchanged); any other line is an item, "\" + the line. In a waypoint file (extension, the
//     four characters from the first "." of its name, ".sel" in any case) each item gets
//     "  WayPoint " and its number (1, 2, ... per file) appended.
// A file that opens with an item goes into the shared group "(Sel Data)" under a section named
// after the file (its name up to the first "."); a later such file's section goes first in it.
// The Roid Position and Search Pattern Lists have every run of spaces of their files made one
// space; the Database List keeps them.
#pragma once

#include "data_files.h"

#include "core/data_list_values.h"

#include "common/paths.h"

#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The menu text of a list none of whose files was found.
inline constexpr char kNoDataMenuText[] = "(***No Data Found***)[***No Data Found***]";
// The group header-less files share.
inline constexpr char kSelDataGroup[] = "(Sel Data)";

// Whether a file of that name is a waypoint file.
bool IsWaypointFile(std::string_view fileName);
// A line as the loader cleans it.
std::string CleanDataLine(std::string_view line);
// Every run of spaces made one space, in place (CollapseSpaces without a copy).
void CollapseSpacesInPlace(std::string& s);

// The load of one data list: the files read in list order into one menu text, built here and
// handed out whole. Usable on any thread: it touches nothing but its own state and DataFiles.
class DataListBuilder {
public:
    DataListBuilder(DataFiles& files, int kind) : files_(files), kind_(kind) {}

    // One file's contribution to the menu text being built, its runs of spaces made one in the
    // Roid Position and Search Pattern Lists (empty when the file is missing, has no usable line,
    // or went into the "(Sel Data)" group already there). Raises VpError when the file exists but
    // cannot be read.
    std::string ReadDataFile(const std::string& path);
    // Every entry of the list (bare file names in the data directory `dataDir`, which ends with
    // its separator), in order: the list's menu text, group count and no-data flag.
    DataListValues LoadDataList(const std::vector<std::string>& entries, const std::string& dataDir);

    // What the load has to say in the command log, in order.
    std::vector<std::string> LogLines;
    // How many files ReadDataFile was asked for (each forgets the console menu's chosen group).
    int FilesRead = 0;
    // No file of the load has existed so far.
    bool NothingFound = true;

private:
    DataFiles& files_;
    int kind_;
    std::string text_; // the menu text being built
};

} // namespace vp
