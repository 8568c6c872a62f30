#include "roid_conversion.h"

#include "common/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vp {
namespace {

// The position of the first c in s from `from` on, npos when there is none. A plain loop: the
// C library's search is slow in some runtimes, and the texts here are short lines.
std::size_t Find(std::string_view s, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] == c)
            return i;
    return std::string_view::npos;
}

// Whether a sorts before b, byte by byte (unsigned), eight bytes at a time.
bool BytesBefore(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

// The next line of `rest` (up to LF, which is consumed; all of it when there is none).
std::string_view TakeLine(std::string_view& rest) {
    const std::size_t lf = Find(rest, '\n');
    const std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    return line;
}

// The record as it is converted: its first 119 characters without \ ' and `.
void CleanRecord(std::string_view line, std::string& out) {
    line = line.substr(0, kRoidRecordChars);
    out.clear();
    for (char c : line)
        if (c != '\\' && c != '\'' && c != '`')
            out += c;
}

// Fields 1 to 8 of a record; missing ones are empty, fields after the eighth are ignored.
std::array<std::string_view, 8> SplitFields(std::string_view record) {
    std::array<std::string_view, 8> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t semicolon = Find(record, ';');
        fields[i] = record.substr(0, semicolon);
        if (semicolon == std::string_view::npos)
            break;
        record.remove_prefix(semicolon + 1);
    }
    return fields;
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.assign(digits.size() + 1, '0'); // all nines: one digit more
    digits[0] = '1';
}

// `s` with every run of spaces reduced to one, appended to `out`.
void AppendCollapsedSpaces(std::string& out, std::string_view s) {
    bool space = false;
    for (char c : s) {
        if (c != ' ' || !space)
            out += c;
        space = c == ' ';
    }
}

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string NotAnInteger(std::string_view text, std::size_t record) {
    std::string error(1, '\'');
    error.append(text)
        .append("' is not a valid integer value (record ")
        .append(std::to_string(record))
        .append(")");
    return error;
}

} // namespace

std::string RawDatabaseDate(std::string_view header) {
    return CopyUpToSpace(TrimLeadingSpaces(ExtractField(2, header, CharSet{':', ';'})));
}

std::optional<std::string> MetresToKilometres(std::string_view metres) {
    std::string_view s = metres;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (s.size() > 1 && s.front() == '0')
        s.remove_prefix(1);
    // Tenths of a kilometre: metres / 100, an exact half of the dropped two digits rounding up
    // (the sign is apart, so away from zero).
    const std::size_t keep = s.size() > 2 ? s.size() - 2 : 0;
    std::string tenths = keep > 0 ? std::string(s.substr(0, keep)) : std::string(1, '0');
    const std::string_view dropped = s.substr(keep);
    const int below = dropped.size() == 2 ? (dropped[0] - '0') * 10 + (dropped[1] - '0') : dropped[0] - '0';
    if (below >= 50)
        Increment(tenths);
    std::string out;
    if (negative && tenths.find_first_not_of('0') != std::string::npos)
        out += '-';
    if (tenths.size() < 2)
        out += '0';
    else
        out.append(tenths, 0, tenths.size() - 1);
    out += '.';
    out += tenths.back();
    return out;
}

std::string_view RoidMaterial(std::string_view field) {
    static constexpr std::pair<std::string_view, std::string_view> table[] = {{"prec. metals", "prec"},
                                                                              {"semifluxor", "semi"},
                                                                              {"radioactive", "rad"},
                                                                              {"ice", "ice"},
                                                                              {"custom", "cust"}};
    for (const auto& [from, to] : table)
        if (field == from)
            return to;
    return "---";
}

std::string_view RoidSize(std::string_view field) {
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"chip", "chip "}, {"small", "small"}, {"med.", "med  "}, {"big", "big  "}};
    for (const auto& [from, to] : table)
        if (field == from)
            return to;
    return "---";
}

RoidConversion ConvertRoidDatabase(std::string_view raw) {
    RoidConversion result;
    std::string_view rest = raw;
    // A server that ends its lines with CR LF: the header's CR is no part of the date.
    std::string_view header = TakeLine(rest);
    if (!header.empty() && header.back() == '\r')
        header.remove_suffix(1);
    result.selDate = RawDatabaseDate(header);

    // The converted lines one after another in `lines`, their sort keys in `keys`: two blocks
    // rather than two strings per record.
    struct Span {
        std::size_t line, lineLength, key, keyLength;
    };
    std::vector<Span> spans;
    std::string lines, keys, record, line;
    lines.reserve(raw.size());
    keys.reserve(raw.size() * 2);
    while (rest.size() > 1) {
        CleanRecord(TakeLine(rest), record);
        // An empty line ends the records, also as a server that ends its lines with CR LF
        // sends it (a CR alone). A CR after the last field of a record stays, in its field.
        if (record.empty() || record == "\r")
            break;
        const auto fields = SplitFields(record);
        line.assign(fields[1]).append("; ").append(fields[2]).append(";");
        for (int i = 3; i <= 5; ++i) {
            const auto km = MetresToKilometres(fields[i]);
            if (!km) {
                result.error = NotAnInteger(fields[i], spans.size() + 1);
                return result;
            }
            line.append(*km).append(" ");
        }
        line.append(RoidMaterial(fields[6])).append("  ").append(RoidSize(fields[7]));
        Span span{lines.size(), 0, keys.size(), 0};
        AppendCollapsedSpaces(lines, line);
        span.lineLength = lines.size() - span.line;
        AppendCompareNoCaseKey(keys, std::string_view(lines).substr(span.line, span.lineLength));
        span.keyLength = keys.size() - span.key;
        spans.push_back(span);
    }
    const std::string_view allLines(lines), allKeys(keys);
    std::stable_sort(spans.begin(), spans.end(), [&](const Span& a, const Span& b) {
        return BytesBefore(allKeys.substr(a.key, a.keyLength), allKeys.substr(b.key, b.keyLength));
    });

    std::string& out = result.datFile;
    out.reserve(lines.size() + spans.size() * 8);
    std::string sector, point;
    int count = 0;
    for (const Span& span : spans) {
        // sector ";" point ";" the rest: neither name holds a ";".
        std::string_view text = allLines.substr(span.line, span.lineLength);
        const std::size_t first = Find(text, ';');
        const std::size_t second = Find(text, ';', first + 1);
        const std::string_view lineSector = Trimmed(text.substr(0, first));
        const std::string_view linePoint = Trimmed(text.substr(first + 1, second - first - 1));
        if (lineSector != sector) {
            sector = lineSector;
            out.append("(").append(sector).append(")\r\n");
        }
        if (linePoint != point) {
            point = linePoint;
            out.append("[").append(point).append("]\r\n");
            count = 0;
        }
        out.append(text.substr(second + 1, kRoidItemChars))
            .append(" <")
            .append(std::to_string(++count))
            .append(">\r\n");
    }
    result.records = spans.size();
    result.ok = true;
    return result;
}

} // namespace vp
