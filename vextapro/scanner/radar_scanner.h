// The radar scanner and the station watch. While scanning is on, every 2 s a copy of the game's
// radar rectangle is taken from the screen and searched for a pixel of the target class; a hit
// switches scanning off, pops the console up with "Targetable Object Found!" and sounds the
// alarm, which may repeat every 6 s until a key is pressed in the game. Every 2 s the overlay is
// asked whether the pilot is docked: docked, the console is made opaque; back in flight, it takes
// the Console tab's opacity again. Also the Scanner tab (section Scanner), the Enable Scan key and
// the console page "Advanced Radar Options".
#pragma once

#include "alarm_sound.h"
#include "radar.h"
#include "screen_capture.h"

#include "core/console_pages.h"
#include "core/controls.h"
#include "core/core.h"
#include "core/timer.h"

#include <functional>
#include <string>
#include <string_view>

namespace vp {

// The ports of the scanner.
struct ScannerServices {
    ScreenCapture& screen;
    AlarmSound& sound;
    ScannerDialogs& dialogs;
};

// What the scanner needs from the overlay (each may be left empty).
struct ScannerHost {
    // ZEPHCSetScanMode with the mode (0 none, 1 normal, 2 alternate indicator), writing
    // `debugLine` as the call's debug line.
    std::function<void(int mode, std::string_view debugLine)> setScanMode;
    // ZEPHCGetOnStationMode: the overlay reports the pilot docked.
    std::function<bool()> onStationMode;
    // The console's docked flag (the game's screen is refreshed while docked).
    std::function<void(bool docked)> setDocked;
    // The console's opacity (0 to 255), handed over with its next redraw.
    std::function<void(int opacity)> setConsoleOpacity;
    // The in-flight opacity chosen on the Console tab ("Opacity").
    std::function<int()> inFlightOpacity;
};

inline constexpr char kTargetFoundTitle[] = "Targetable Object Found!";
// The lines of the console page "Advanced Radar Options", in their order.
enum RadarOption { kOptionScanning, kOptionTarget, kOptionSound, kOptionRepeat, kOptionPopup };
inline constexpr int kRadarOptionCount = 5;

class RadarScanner {
public:
    RadarScanner(Core& core, const ScannerServices& services, ConsolePages& console, ScannerHost host);
    RadarScanner(const RadarScanner&) = delete;
    RadarScanner& operator=(const RadarScanner&) = delete;

    // ---- Scanner tab ---------------------------------------------------------------------------
    CheckBox cbxSRadarAlarmWAV{true}; // "Play Sound"
    CheckBox cbxSRadarAlarmPU{true};  // "Display Message"
    CheckBox cbxSRadarAlarmRepeat;    // "Repeat Sound"
    Button Button1;                   // "Sound File"
    RadioGroup rbScanColor{kObject};  // "Scan Target": Flux, Object, Sol, Oct, Quan
    CheckBox cbScanIndDisable;        // "Disable"
    CheckBox cbScanIndAlt;            // "Use Alternate Indicator"
    int ScanColor = kObject;
    int ScanIndicator = 1; // the indicator handed to the overlay while scanning: 0, 1 or 2
    std::string RadarWavFileName;
    // The last capture (the tab's hidden image "Radar Capture"), and its redraw.
    RadarPicture RadarImage;
    std::function<void()> RadarImageChanged;

    void rbScanColorClick();
    void cbScanIndDisableClick();
    void cbScanIndAltClick();
    // "Sound File": the chosen WAV file is loaded and becomes the alarm; a file that cannot be
    // loaded raises the error and leaves the alarm as it was.
    void Button1Click();

    // ---- Scanning --------------------------------------------------------------------------------
    Timer tmrSRadar;            // 2000, off: one scan a tick while scanning
    Timer tmrSRadarAlarmRepeat; // 6000, off: the alarm again until a key is pressed
    Timer tmrStationSearch;     // 2000, on: the station watch
    RadarOffsets Offsets;       // set once by InitialiseScanner
    bool Docked = false;

    // The creation sequence's step: the radar's place on the screen.
    void InitialiseScanner();
    bool Scanning() const { return tmrSRadar.Enabled(); }
    // Switches scanning on or off (the Enable Scan key, the radar options page).
    void ToggleRadarScan();
    // One capture of the radar rectangle and its test; a failure is logged and counts as no hit.
    bool ScanRadarOnce();
    // Whether the picture holds a pixel of the target class.
    bool ClassifyRadarImage(const RadarPicture& picture) const;
    void tmrSRadarTimer();
    void tmrSRadarAlarmRepeatTimer();
    void tmrStationSearchTimer();
    // The close: no scan, alarm or station poll after it.
    void StopTimers();

    // ---- The console page "Advanced Radar Options" (console mode 7) -------------------------------
    // Level 1: draws the page of the five options ("Radar Scanning: ON", the "Scan For: " text of
    // the target, "Target Found Sound: ", "Repeat Alarm Sound: ", "Target Popup Msg: "), titled
    // `title` (the menu's "[" + mode name + "]"), with line `selection` highlighted; the console
    // redraws. Showing it also checks the target's radio button. Returns the page's line count (5).
    int ShowRadarOptionsPage(std::string_view title, int selection);
    // Level 2: carries out the option of line `option` (RadarOption; other values do nothing):
    // scanning on or off, the next target class (Quan wraps to Flux), or one of the three alarm
    // boxes toggled. Draws nothing: the menu shows the page again so that the line shows the new
    // state.
    void CarryOutRadarOption(int option);
    // The page's lines as they read now.
    std::string RadarOptionText(int option) const;

    // ---- Settings, section Scanner -------------------------------------------------------------
    // Also loads the stored alarm sound (a file that cannot be loaded is logged; its name is kept).
    void Load(const IniFile& ini);
    void Save(IniFile& ini) const; // SaveScannerSettings

private:
    void RegisterKeys();
    void SetScanMode(int mode, std::string_view debugLine = {});
    void TargetFound();

    Core& core_;
    ScannerServices services_;
    ConsolePages& console_;
    ScannerHost host_;
    // One redraw and one log line per change between docked and in flight.
    int dockedPolls_ = 0;
    int flightPolls_ = 0;
};

} // namespace vp
