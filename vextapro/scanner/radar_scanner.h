// The radar scanner: so far the Scanner tab's settings (section Scanner) and the repeated alarm
// that any key pressed in the game ends. The scan itself, the station watch and the tab's window
// come with the scanner's feature; its timers are made here when they have their handlers.
#pragma once

#include "core/controls.h"
#include "core/core.h"
#include "core/timer.h"

#include <string>

namespace vp {

// Scanner target classes (the value of ScanColor); anything else selects Object.
enum ScanTarget { kFlux = 0, kObject = 1, kSol = 2, kOct = 3, kQuan = 4 };

class RadarScanner {
public:
    explicit RadarScanner(Core& core);
    RadarScanner(const RadarScanner&) = delete;
    RadarScanner& operator=(const RadarScanner&) = delete;

    // ---- Scanner tab ---------------------------------------------------------------------------
    CheckBox cbxSRadarAlarmWAV{true}; // "Play Sound"
    CheckBox cbxSRadarAlarmPU{true};  // "Display Message"
    CheckBox cbxSRadarAlarmRepeat;
    CheckBox cbScanIndDisable;
    CheckBox cbScanIndAlt;
    RadioGroup rbScanColor{kObject};
    int ScanColor = kObject;
    int ScanIndicator = 1; // below 1 disabled, 1 normal, above 1 alternate
    std::string RadarWavFileName;

    Timer tmrSRadarAlarmRepeat; // 6000, off: alarm repeat

    // The automatic shutdown's close: the scanner's timers stop.
    void StopTimers();

    // ---- Settings, section Scanner -------------------------------------------------------------
    void Load(const IniFile& ini);
    void Save(IniFile& ini) const; // SaveScannerSettings

private:
    Core& core_;
};

} // namespace vp
