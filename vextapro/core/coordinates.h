// Coordinates of the game as the chat and the console menu handle them: whole tenths of a unit.
// A coordinate word ("12.5", "-7.25", "3") is read with "." as the decimal separator whatever the
// locale, multiplied by 10 and rounded to the nearest integer; a tenths value is written back in
// the shortest decimal form ("12.5", "5", "-0.3").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vp {

// The largest coordinate taken, in tenths (a hundred million units: far beyond any position of
// the game, and small enough that three squared differences add up in 64 bits).
inline constexpr long long kMaxCoordinateTenths = 1'000'000'000;

// A decimal number: optional sign, digits with an optional "." and fraction (either part may be
// missing, not both), optional exponent; nothing else. Nothing when the word is not one.
std::optional<double> ParseDecimal(std::string_view word);
// The word as tenths of a unit; nothing when it is not a number or lies beyond the range above.
std::optional<int> ParseTenths(std::string_view word);
// Tenths in the shortest decimal form: 123 gives "12.3", 50 gives "5", -3 gives "-0.3".
std::string FormatTenths(long long tenths);

// The distance between two positions in tenths, rounded to the nearest tenth. The squares are
// summed in 64-bit integers, so any two positions in range give the right figure.
long long DistanceTenths(int ax, int ay, int az, int bx, int by, int bz);

} // namespace vp
