// The roid database conversion: the raw database the web site publishes, turned into the data
// file "MySelvane.dat" that the Roid Position List reads. Portable; the download window runs it
// on the text it received and writes the result with ReplaceFileWhole.
//
// Raw format: lines split at LF only (a CR before the LF stays in the line). The first line is a
// header holding the database date; every further line is a record of ";"-separated fields:
// 1 unused, 2 sector, 3 navigation point, 4-6 x, y, z in whole metres, 7 material, 8 size. Only
// the first 119 characters of a record count; backslashes, apostrophes and backquotes are then
// removed, and a record that is then empty, or holds only a CR, ends the records. A server that
// ends its lines with CR LF therefore converts as one that ends them with LF: the header's CR is
// no part of the date, a blank line still ends the records, and a record's CR stays in its last
// field (the site ends each record with ";", so that field is not used).
//
// Output: the records ordered by their converted line (case-blind, CompareNoCase), with a
// "(sector)" line before each new sector and a "[navigation point]" line whenever the point
// changes; one item line per roid: x y z in kilometres with one decimal, material and size
// (from their tables), cut to 44 characters, then " <n>" with the roid's number in its section.
// Lines end with CR LF.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct RoidConversion {
    bool ok = false;
    std::string error;       // why the conversion stopped (nothing is to be written then)
    std::string selDate;     // the database date of the header, e.g. "08-17-02"
    std::string datFile;     // the whole new "MySelvane.dat"
    std::size_t records = 0; // item lines written
};

// Records of more than this many characters are cut.
inline constexpr std::size_t kRoidRecordChars = 119;
// The part of an item line before its number is cut to this many characters.
inline constexpr std::size_t kRoidItemChars = 44;

RoidConversion ConvertRoidDatabase(std::string_view raw);

// The database date of a header line: its second field with ":" and ";" both delimiters, leading
// spaces removed, up to its first space ("Updated: 08-17-02 12:00" gives "08-17-02").
std::string RawDatabaseDate(std::string_view header);

// Whole metres (optional leading spaces, optional sign, decimal digits of any length) as
// kilometres with one decimal, an exact half rounded away from zero: "-4050" gives "-4.1". The
// arithmetic is done on the digits, so no value is too large. Nothing when the text is not a
// whole number.
std::optional<std::string> MetresToKilometres(std::string_view metres);

// The material and size tables: exact matches, anything else "---".
std::string_view RoidMaterial(std::string_view field);
std::string_view RoidSize(std::string_view field);

} // namespace vp
