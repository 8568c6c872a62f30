// What the program says about itself: read from its own version resource at start.
#pragma once

#include <string>

namespace vp {

struct VersionValues {
    int major = 0;
    int minor = 0;
    int build = 0; // low 16 bits of the file version's least significant double word
    std::string legalNotice;
    std::string productName;
};

// "3.11": major, ".", minor with at least two digits (minor 5 gives "05").
std::string MakeVersionText(const VersionValues& v);
// "3"
std::string MakeBuildText(const VersionValues& v);
// "Vexta Pro 3.11.3 Beta"
std::string MakeCaption(const VersionValues& v);

} // namespace vp
