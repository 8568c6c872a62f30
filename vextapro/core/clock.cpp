/*
 * Builds the program's fixed, locale-independent time stamps by joining two-digit fields, each
 * longer format extending a shorter one.
 */
#include "clock.h"

#include <cstdio>

namespace vp {

namespace {
std::string Two(int v) {
    char buf[8];
    // Keeps the last two digits and folds a negative value into 0..99 first: 2004 gives "04", -3
    // gives "97".
    std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
    return buf;
}
} // namespace

std::string FormatYyMmDd_HhMm(const LocalTime& t) {
    return Two(t.year) + Two(t.month) + Two(t.day) + "_" + Two(t.hour) + Two(t.minute);
}

std::string FormatYyMmDd_HhMmSs(const LocalTime& t) {
    return FormatYyMmDd_HhMm(t) + Two(t.second);
}

std::string FormatHhMm(const LocalTime& t) {
    return Two(t.hour) + ":" + Two(t.minute);
}

std::string FormatHhMmSs(const LocalTime& t) {
    return FormatHhMm(t) + ":" + Two(t.second);
}

} // namespace vp
