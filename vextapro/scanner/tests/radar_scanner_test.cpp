// The radar scanner's settings: read with their rules, written in their order; and the repeated
// alarm that any key pressed in the game ends.
#include "core/tests/core_fakes.h"
#include "scanner/radar_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

TEST(RadarScanner, SettingsAreReadWithTheirRulesAndWrittenInOrder) {
    testing::CoreHarness h;
    h.ini.Set("Scanner", "ScanColor", "7");
    h.ini.Set("Scanner", "ScanIndicator", "0");
    h.ini.Set("Scanner", "SRadarAlarmPU", "0");
    RadarScanner scanner(h.core);
    scanner.Load(h.core.ini);
    EXPECT_EQ(scanner.ScanColor, kObject);
    EXPECT_EQ(scanner.rbScanColor.ItemIndex(), kObject);
    EXPECT_TRUE(scanner.cbScanIndDisable.Checked());
    EXPECT_FALSE(scanner.cbxSRadarAlarmPU.Checked());
    EXPECT_TRUE(scanner.cbxSRadarAlarmWAV.Checked());
    h.ini.writes.clear();
    scanner.Save(h.core.ini);
    const std::vector<std::string> expected = {"Scanner/SRadarAlarmPU", "Scanner/SRadarAlarmWAV",
                                               "Scanner/SRadarAlarmRepeat", "Scanner/ScanColor",
                                               "Scanner/ScanIndicator"};
    EXPECT_EQ(h.ini.WrittenKeys(), expected);
}

TEST(RadarScanner, AnyKeyPressedEndsTheRepeatedAlarm) {
    testing::CoreHarness h;
    RadarScanner scanner(h.core);
    scanner.tmrSRadarAlarmRepeat.Start();
    h.core.Router.Dispatch({65, KeyAction::Released, false});
    EXPECT_TRUE(scanner.tmrSRadarAlarmRepeat.Enabled());
    h.core.Router.Dispatch({65, KeyAction::Pressed, false});
    EXPECT_FALSE(scanner.tmrSRadarAlarmRepeat.Enabled());
}

} // namespace
} // namespace vp
