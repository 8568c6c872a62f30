#include "radar_scanner.h"

#include "core/settings.h"

namespace vp {

namespace {

namespace s = settings;

constexpr std::string_view kSRadarAlarmWAV = "SRadarAlarmWAV";
constexpr std::string_view kSRadarAlarmPU = "SRadarAlarmPU";
constexpr std::string_view kSRadarAlarmRepeat = "SRadarAlarmRepeat";
constexpr std::string_view kScanColor = "ScanColor";
constexpr std::string_view kRadarWavFileName = "RadarWavFileName";
constexpr std::string_view kScanIndicator = "ScanIndicator";

} // namespace

RadarScanner::RadarScanner(Core& core)
    : tmrSRadarAlarmRepeat(core.services.timers, "tmrSRadarAlarmRepeat", 6000, false), core_(core) {
    // Any key pressed in the game ends the repeated alarm.
    core.Router.Add(KeyStep::AnyKeyPressed, KeyMatch::AnyKey(),
                    [this](const KeyEvent&) { tmrSRadarAlarmRepeat.Stop(); });
}

void RadarScanner::StopTimers() {
    tmrSRadarAlarmRepeat.Stop();
}

void RadarScanner::Load(const IniFile& ini) {
    RadarWavFileName = ini.ReadString(s::kScanner, kRadarWavFileName, "");
    ScanIndicator = ini.ReadInteger(s::kScanner, kScanIndicator, 1);
    ScanColor = ini.ReadInteger(s::kScanner, kScanColor, kObject);
    if (ScanColor < kFlux || ScanColor > kQuan)
        ScanColor = kObject;
    cbxSRadarAlarmWAV.SetChecked(ini.ReadBool(s::kScanner, kSRadarAlarmWAV, true));
    cbxSRadarAlarmPU.SetChecked(ini.ReadBool(s::kScanner, kSRadarAlarmPU, true));
    cbxSRadarAlarmRepeat.SetChecked(ini.ReadBool(s::kScanner, kSRadarAlarmRepeat, false));
    if (ScanIndicator < 1) {
        cbScanIndDisable.SetChecked(true);
    } else {
        cbScanIndDisable.SetChecked(false);
        cbScanIndAlt.SetChecked(ScanIndicator > 1);
    }
    rbScanColor.SetItemIndex(ScanColor);
    // The alarm sound is loaded from RadarWavFileName, and the sound file dialog starts there,
    // with the scan itself.
}

void RadarScanner::Save(IniFile& ini) const {
    ini.WriteBool(s::kScanner, kSRadarAlarmPU, cbxSRadarAlarmPU.Checked());
    ini.WriteBool(s::kScanner, kSRadarAlarmWAV, cbxSRadarAlarmWAV.Checked());
    ini.WriteBool(s::kScanner, kSRadarAlarmRepeat, cbxSRadarAlarmRepeat.Checked());
    if (!RadarWavFileName.empty())
        ini.WriteString(s::kScanner, kRadarWavFileName, RadarWavFileName);
    ini.WriteInteger(s::kScanner, kScanColor, ScanColor);
    ini.WriteInteger(s::kScanner, kScanIndicator, ScanIndicator);
}

} // namespace vp
