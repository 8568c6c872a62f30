// The flags of the hook library's key reports, decoded.
#include "common/hook_protocol.h"

#include <gtest/gtest.h>

namespace {

using hook::DecodeKeyReport;

TEST(HookProtocol, ReleasedRepeatAndExtendedFromTheFlags) {
    struct Case {
        std::uint32_t flags;
        bool released, repeat, extended;
    } cases[] = {
        {0, false, false, false},
        {hook::kFlagExtended | 0x00520001, false, false, true},
        {hook::kFlagWasDown, false, true, false},
        {hook::kFlagReleased | hook::kFlagWasDown, true, false, false}, // a release is never a repeat
        {hook::kFlagReleased | hook::kFlagWasDown | hook::kFlagExtended, true, false, true},
    };
    for (const Case& c : cases) {
        const hook::KeyReport r = DecodeKeyReport(45, c.flags);
        EXPECT_EQ(r.virtualKey, 45);
        EXPECT_EQ(r.released, c.released) << std::hex << c.flags;
        EXPECT_EQ(r.repeat, c.repeat) << std::hex << c.flags;
        EXPECT_EQ(r.extended, c.extended) << std::hex << c.flags;
    }
    EXPECT_EQ(DecodeKeyReport(0x1FF, 0).virtualKey, 0xFF); // the low 8 bits only
}

} // namespace
