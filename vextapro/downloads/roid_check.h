// The pure parts of the roid database check and of the main program's downloads: what the date
// and version replies mean, the version request's address, and the 7-bit reduction every byte
// the main program receives over HTTP goes through.
#pragma once

#include "common/http_get.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// A raw database of this many characters or fewer counts as a failed download.
inline constexpr std::size_t kMinRawDatabaseChars = 100;
inline bool RawDatabaseUsable(std::string_view raw) {
    return raw.size() > kMinRawDatabaseChars;
}

// (The 7-bit reduction of every received byte: ReduceTo7Bits, common/http_get.h.)

// A date as a whole number once every "-" is removed ("08-17-02" is 81702): optional leading
// spaces, an optional "+", decimal digits. Nothing when it is not one (or does not fit 64 bits).
std::optional<long long> DateNumber(std::string_view date);

// Whether the server's database is newer than the local copy: the local date's number is
// smaller than the reply's. Nothing when either is not a whole number (a conversion error).
std::optional<bool> ServerDatabaseIsNewer(std::string_view dateReply, std::string_view selDate);

// Whether the version reply announces a newer program: the own version text sorts before it,
// character by character ("2.9" is after "2.10").
bool UpdateAvailable(std::string_view versionText, std::string_view versionReply);

// The version request: the address prefix (ending in "?id="), the own version and the
// installation code joined by "_". Characters a query may not carry as they are (the code is
// drawn from "0" to "y") are percent-encoded; the server reads the same value.
std::string VersionRequestUrl(std::string_view prefix, std::string_view versionText,
                              std::string_view installCode);

} // namespace vp
