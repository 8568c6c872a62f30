#include "key_flags.h"

#include <gtest/gtest.h>

namespace selhook {
namespace {

TEST(KeyFlags, PressRepeatAndReleaseInTheLayoutOfTheKeyboardHook) {
    KeyFlagsTracker tracker;
    const LowLevelKey insert{45, 0x52, false, true, false};
    LowLevelKey insertUp = insert;
    insertUp.released = true;
    EXPECT_EQ(tracker.Flags(insert), 0x01520001u);                         // pressed, extended
    EXPECT_EQ(tracker.Flags(insert), 0x41520001u);                         // held down: a repeat
    EXPECT_EQ(tracker.Flags(insertUp), 0xC1520001u);                       // released
    EXPECT_EQ(tracker.Flags(insert), 0x01520001u);                         // pressed again: no repeat
    EXPECT_EQ(tracker.Flags({65, 0x1E, false, false, true}), 0x201E0001u); // Alt held
}

TEST(KeyFlags, EachKeyHasItsOwnState) {
    KeyFlagsTracker tracker;
    tracker.Flags({16, 42, false, false, false}); // Shift held
    EXPECT_EQ(tracker.Flags({65, 30, false, false, false}) & kFlagWasDown, 0u);
    EXPECT_EQ(tracker.Flags({16, 42, false, false, false}) & kFlagWasDown, kFlagWasDown);
    // A release whose press the hook never saw (it was installed meanwhile) still reads as one.
    EXPECT_EQ(tracker.Flags({66, 48, true, false, false}) & (kFlagWasDown | kFlagReleased),
              kFlagWasDown | kFlagReleased);
}

TEST(KeyFlags, LeftAndRightModifiersAreReportedAsShiftCtrlAndAlt) {
    struct Case {
        int lowLevel, reported;
    };
    for (const Case& c :
         {Case{0xA0, 16}, Case{0xA1, 16}, Case{0xA2, 17}, Case{0xA3, 17}, Case{0xA4, 18}, Case{0xA5, 18},
          Case{16, 16}, Case{0x9F, 0x9F}, Case{0xA6, 0xA6}, Case{65, 65}, Case{45, 45}})
        EXPECT_EQ(GenericVirtualKey(c.lowLevel), c.reported) << c.lowLevel;
}

} // namespace
} // namespace selhook
