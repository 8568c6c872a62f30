/*
 * Reads and writes coordinates kept as whole tenths. ParseDecimal accepts only a complete plain
 * decimal word, ParseTenths rounds it to tenths within kMaxCoordinateTenths, FormatTenths prints
 * tenths with at most one decimal, and DistanceTenths measures between integer points.
 */
#include "coordinates.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vp {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `i`; how many there were.
std::size_t Digits(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i - start;
}

} // namespace

std::optional<double> ParseDecimal(std::string_view word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    std::size_t mantissa = Digits(word, i);
    if (i < word.size() && word[i] == '.') {
        ++i;
        mantissa += Digits(word, i);
    }
    // A sign or point alone is rejected: ".5" and "5." pass, "." and "-" do not.
    if (mantissa == 0)
        return std::nullopt;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-'))
            ++i;
        if (Digits(word, i) == 0)
            return std::nullopt;
    }
    if (i != word.size())
        return std::nullopt;
    // strtod reads "." whatever the C locale is, since the program never changes that locale.
    const std::string text(word);
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseTenths(std::string_view word) {
    const auto value = ParseDecimal(word);
    if (!value)
        return std::nullopt;
    // Rounds to the nearest tenth with halves away from zero: "1.25" gives 13 and "-0.04" gives 0.
    const double tenths = std::round(*value * 10);
    if (std::fabs(tenths) > static_cast<double>(kMaxCoordinateTenths))
        return std::nullopt;
    return static_cast<int>(tenths);
}

std::string FormatTenths(long long tenths) {
    // Negated in unsigned arithmetic so the lowest long long also works; -15 gives "-1.5", 20
    // gives "2" and -3 gives "-0.3".
    const unsigned long long magnitude =
        tenths < 0 ? 0ull - static_cast<unsigned long long>(tenths) : static_cast<unsigned long long>(tenths);
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + magnitude % 10);
    }
    return text;
}

long long DistanceTenths(int ax, int ay, int az, int bx, int by, int bz) {
    const auto square = [](int a, int b) {
        const std::int64_t d = static_cast<std::int64_t>(a) - b;
        const std::uint64_t m = static_cast<std::uint64_t>(d < 0 ? -d : d); // below 2^32
        return m * m;
    };
    const std::uint64_t x = square(ax, bx), y = square(ay, by), z = square(az, bz);
    const std::uint64_t sum = x + y + z;
    // Positions within the coordinate range never wrap the sum; anything further apart is
    // measured in floating point.
    const bool wrapped = sum < x || sum - x < y;
    const double squared = wrapped ? static_cast<double>(x) + static_cast<double>(y) + static_cast<double>(z)
                                   : static_cast<double>(sum);
    // Rounded to the nearest whole unit of the inputs: from (0,0,0) to (30,40,0) gives 50.
    return std::llround(std::sqrt(squared));
}

} // namespace vp
