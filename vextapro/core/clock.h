// Time as the program sees it: the local wall-clock time (log names and lines), the date in the
// user's short date format, and a millisecond tick counter that wraps (TForm1.Delay).
#pragma once

#include <cstdint>
#include <string>

namespace vp {

struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    // Milliseconds since some start; wraps at 2^32.
    virtual std::uint32_t Ticks() = 0;
    // The date in the system's short date format.
    virtual std::string ShortDate(const LocalTime& t) = 0;
};

// Fixed formats of the program's own (independent of the locale).
std::string FormatYyMmDd_HhMm(const LocalTime& t);   // "040315_2107"
std::string FormatYyMmDd_HhMmSs(const LocalTime& t); // "040315_210733"
std::string FormatHhMm(const LocalTime& t);          // "21:07"
std::string FormatHhMmSs(const LocalTime& t);        // "21:07:33"

} // namespace vp
