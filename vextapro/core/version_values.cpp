#include "version_values.h"

#include <cstdio>

namespace vp {

std::string MakeVersionText(const VersionValues& v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d.%02d", v.major, v.minor);
    return buf;
}

std::string MakeBuildText(const VersionValues& v) {
    return std::to_string(v.build & 0xFFFF);
}

std::string MakeCaption(const VersionValues& v) {
    return v.productName + " " + MakeVersionText(v) + "." + MakeBuildText(v) + " Beta";
}

} // namespace vp
