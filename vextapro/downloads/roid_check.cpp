/*
 * Interprets the database site's date and version replies and builds the version request address,
 * with no I/O of its own. ServerDatabaseIsNewer relies on DateNumber and gives nothing when either
 * date fails to parse. UpdateAvailable and VersionRequestUrl work on the text alone.
 */
#include "roid_check.h"

#include <limits>

namespace vp {

std::optional<long long> DateNumber(std::string_view date) {
    std::string digits;
    for (char c : date)
        if (c != '-')
            digits += c;
    // The dashes are already gone when the spaces are skipped, so " 08-17-02" becomes " 081702"
    // and parses as 81702.
    std::size_t i = digits.find_first_not_of(' ');
    if (i != std::string::npos && digits[i] == '+')
        ++i;
    if (i == std::string::npos || i == digits.size())
        return std::nullopt;
    long long value = 0;
    for (; i < digits.size(); ++i) {
        const int d = digits[i] - '0';
        // Testing the bound before multiplying keeps value * 10 + d within long long. Any other
        // character after the start, such as a tab, a letter or a second sign, also yields
        // nothing.
        if (d < 0 || d > 9 || value > (std::numeric_limits<long long>::max() - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

std::optional<bool> ServerDatabaseIsNewer(std::string_view dateReply, std::string_view selDate) {
    const auto server = DateNumber(dateReply);
    const auto local = DateNumber(selDate);
    if (!server || !local)
        return std::nullopt;
    return *local < *server;
}

bool UpdateAvailable(std::string_view versionText, std::string_view versionReply) {
    return versionText < versionReply;
}

std::string VersionRequestUrl(std::string_view prefix, std::string_view versionText,
                              std::string_view installCode) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url(prefix);
    std::string value(versionText);
    value += '_';
    value += installCode;
    for (char c : value) {
        const auto b = static_cast<unsigned char>(c);
        // Letters, digits and the listed marks pass through unchanged. Every other byte is
        // escaped, so a space becomes %20.
        const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                           std::string_view("-._~!$'()*+,;=:@/?").find(c) != std::string_view::npos;
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += hex[b >> 4];
            url += hex[b & 15];
        }
    }
    return url;
}

} // namespace vp
