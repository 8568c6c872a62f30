/*
 * Runs the radar scan loop, the alarm and the docked-state watch on three core timers, together
 * with the Scanner tab's controls, the radar options console page and the Scanner settings
 * section. Scanning is nothing but tmrSRadar being enabled. Each tick captures the radar
 * rectangle, tests it against ScanColor and, on a hit, stops itself and raises the pop-up and the
 * sound. ScanIndicator reaches the overlay through the host callbacks only when scanning starts or
 * while it runs. Load sets the controls, whose handlers rewrite ScanColor and ScanIndicator, so it
 * sets both fields again afterwards.
 */
#include "radar_scanner.h"

#include "core/error.h"
#include "core/settings.h"

#include <algorithm>
#include <utility>

namespace vp {

namespace {

namespace s = settings;

// Key names in section Scanner; Load and Save use the same constants, so renaming one changes the
// stored file format.
constexpr std::string_view kSRadarAlarmWAV = "SRadarAlarmWAV";
constexpr std::string_view kSRadarAlarmPU = "SRadarAlarmPU";
constexpr std::string_view kSRadarAlarmRepeat = "SRadarAlarmRepeat";
constexpr std::string_view kScanColor = "ScanColor";
constexpr std::string_view kRadarWavFileName = "RadarWavFileName";
constexpr std::string_view kScanIndicator = "ScanIndicator";

// The ScanIndicator values; kScanOff is also the mode sent when scanning stops.
constexpr int kScanOff = 0, kIndicatorNormal = 1, kIndicatorAlternate = 2;
constexpr int kOpaque = 255;
// The pop-up's line list (it shows no lines, only its title).
constexpr int kPopupLines = 100;
// The style value passed with each options-page line.
constexpr unsigned char kNormalLine = 5;
// The poll counters only need to tell the first poll of a state from the others.
constexpr int kPollsCounted = 2;

// Sent only by ToggleRadarScan's switch-off; TargetFound switches off with the empty default line.
constexpr char kScanModeOffLine[] = "VextaPro: ZEPHCSetScanMode called with value FALSE";

// OnOff("Radar Scanning: ", true) gives "Radar Scanning: ON".
std::string OnOff(std::string_view label, bool on) {
    return std::string(label) + (on ? "ON" : "OFF");
}

// Calls a std::function only when it is set, because every ScannerHost member and
// RadarImageChanged may be empty.
template <typename F, typename... A>
void Run(const F& f, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

// Only the station watch starts enabled. The handlers capture this, which is why the class cannot
// be copied.
RadarScanner::RadarScanner(Core& core, const ScannerServices& services, ConsolePages& console,
                           ScannerHost host)
    : tmrSRadar(core.services.timers, "tmrSRadar", 2000, false),
      tmrSRadarAlarmRepeat(core.services.timers, "tmrSRadarAlarmRepeat", 6000, false),
      tmrStationSearch(core.services.timers, "tmrStationSearch", 2000, true), core_(core),
      services_(services), console_(console), host_(std::move(host)) {
    // The timers and controls call back into this object, so it must outlive them.
    tmrSRadar.OnTimer = [this] { tmrSRadarTimer(); };
    tmrSRadarAlarmRepeat.OnTimer = [this] { tmrSRadarAlarmRepeatTimer(); };
    tmrStationSearch.OnTimer = [this] { tmrStationSearchTimer(); };
    rbScanColor.OnClick = [this] { rbScanColorClick(); };
    cbScanIndDisable.OnClick = [this] { cbScanIndDisableClick(); };
    cbScanIndAlt.OnClick = [this] { cbScanIndAltClick(); };
    Button1.OnClick = [this] { Button1Click(); };
    RegisterKeys();
}

void RadarScanner::RegisterKeys() {
    KeyRouter& router = core_.Router;
    // Any key pressed in the game ends the repeated alarm.
    router.Add(KeyStep::AnyKeyPressed, KeyMatch::AnyKey(),
               [this](const KeyEvent&) { tmrSRadarAlarmRepeat.Stop(); });
    router.Add(KeyStep::EnableScan, KeyMatch::Mapped(kmStartScan),
               [this](const KeyEvent&) { ToggleRadarScan(); });
}

// Resets the radar place to the centre, 200 units below it, on the 640 x 480 reference screen.
void RadarScanner::InitialiseScanner() {
    Offsets = RadarOffsets{};
}

void RadarScanner::StopTimers() {
    tmrStationSearch.Stop();
    tmrSRadar.Stop();
    tmrSRadarAlarmRepeat.Stop();
}

void RadarScanner::SetScanMode(int mode, std::string_view debugLine) {
    Run(host_.setScanMode, mode, debugLine);
}

// ---- Scanning ------------------------------------------------------------------------------------

void RadarScanner::ToggleRadarScan() {
    // The timer's enabled flag is the only record of scanning, so Scanning() and this test always
    // agree.
    if (tmrSRadar.Enabled()) {
        tmrSRadar.Stop();
        SetScanMode(kScanOff, kScanModeOffLine);
        core_.Log.AppendLog("Radar Scanning Disabled");
    } else {
        // The first capture happens one interval after starting, not at once.
        tmrSRadar.Start();
        SetScanMode(ScanIndicator);
        core_.Log.AppendLog("Radar Scanning Enabled");
    }
}

bool RadarScanner::ScanRadarOnce() {
    bool found = false;
    try {
        // The screen size is read on every scan, so a change of resolution moves the rectangle at
        // the next tick.
        const ScreenSize screen = services_.screen.PrimaryScreenSize();
        services_.screen.Capture(RadarRectFor(screen.width, screen.height, Offsets), RadarImage);
        // Called before classifying, so the tab's image shows each capture, hit or not.
        Run(RadarImageChanged);
        found = ClassifyRadarImage(RadarImage);
    } catch (const std::exception&) {
        core_.Log.AppendLog("ERROR Scanning Radar");
        return false;
    }
    if (found)
        core_.Log.AppendLog("Targetable Object Detected");
    return found;
}

bool RadarScanner::ClassifyRadarImage(const RadarPicture& picture) const {
    // ScanColor is read on every scan, so a target changed while scanning applies from the next
    // tick.
    return ImageHasTarget(picture, ScanColor);
}

void RadarScanner::tmrSRadarTimer() {
    if (!ScanRadarOnce())
        return; // scanning goes on
    // On a hit the timer stops first, so no further capture happens while the alarm runs.
    tmrSRadar.Stop();
    TargetFound();
}

// A hit: the pop-up, the alarm, and scanning off (the pilot switches it on for the next target).
void RadarScanner::TargetFound() {
    if (cbxSRadarAlarmPU.Checked()) {
        // The console is sized and cleared with no lines added, so only the title shows.
        console_.SizeConsoleLines(kPopupLines);
        console_.ClearConsoleLines();
        console_.SetConsoleTitle(kTargetFoundTitle);
        console_.RedrawConsole();
        console_.ShowConsole();
    }
    if (cbxSRadarAlarmWAV.Checked()) {
        // The repeat starts only if both boxes are ticked at the hit; ticking Repeat later starts
        // nothing. The first repeat comes 6 s after this sound.
        if (cbxSRadarAlarmRepeat.Checked())
            tmrSRadarAlarmRepeat.Start();
        services_.sound.Play();
    }
    tmrSRadar.Stop();
    // Mode 0 goes out with the empty debug line, unlike ToggleRadarScan's switch-off.
    SetScanMode(kScanOff);
    core_.Log.AppendLog("Radar Scanning Disabled");
}

void RadarScanner::tmrSRadarAlarmRepeatTimer() {
    // Both boxes are checked again on each tick; unticking either stops the repeat at the next
    // tick without a sound.
    if (cbxSRadarAlarmWAV.Checked() && cbxSRadarAlarmRepeat.Checked())
        services_.sound.Play();
    else
        tmrSRadarAlarmRepeat.Stop();
}

// Docked, the console is opaque (forced at every poll); back in flight it takes the Console tab's
// opacity again. The first poll of each state redraws the console and logs the change.
void RadarScanner::tmrStationSearchTimer() {
    // An empty onStationMode counts as in flight.
    const bool onStation = host_.onStationMode ? host_.onStationMode() : false;
    if (onStation) {
        flightPolls_ = 0;
        Docked = true;
        Run(host_.setDocked, true);
        // Forced on every docked poll, overwriting any opacity set meanwhile.
        Run(host_.setConsoleOpacity, kOpaque);
        if (dockedPolls_ == 0) {
            console_.RedrawConsole();
            core_.Log.AppendLog("Docked(Non-Flight Scrn)");
        }
        // Capped at kPollsCounted, so a long stay cannot overflow the counter; only zero versus
        // non-zero is tested.
        dockedPolls_ = std::min(dockedPolls_ + 1, kPollsCounted);
    } else if (Docked) {
        dockedPolls_ = 0;
        Docked = false;
        Run(host_.setDocked, false);
        // An empty inFlightOpacity gives fully opaque.
        Run(host_.setConsoleOpacity, host_.inFlightOpacity ? host_.inFlightOpacity() : kOpaque);
        if (flightPolls_ == 0) {
            console_.RedrawConsole();
            core_.Log.AppendLog("In Flight");
        }
        flightPolls_ = std::min(flightPolls_ + 1, kPollsCounted);
    }
}

// ---- Scanner tab -----------------------------------------------------------------------------------

void RadarScanner::rbScanColorClick() {
    // An index outside 0 to 4, such as none selected, becomes Object.
    ScanColor = ValidScanTarget(rbScanColor.ItemIndex());
}

void RadarScanner::cbScanIndDisableClick() {
    if (cbScanIndDisable.Checked()) {
        ScanIndicator = kScanOff;
        // Unticking Alt runs its handler, which returns early because Disable is ticked; otherwise
        // it would overwrite the 0.
        cbScanIndAlt.SetChecked(false);
        cbScanIndAlt.SetEnabled(false);
    } else {
        ScanIndicator = cbScanIndAlt.Checked() ? kIndicatorAlternate : kIndicatorNormal;
        cbScanIndAlt.SetEnabled(true);
    }
    // While not scanning, the value is kept and sent by the next ToggleRadarScan.
    if (Scanning())
        SetScanMode(ScanIndicator);
}

void RadarScanner::cbScanIndAltClick() {
    if (cbScanIndDisable.Checked())
        return;
    ScanIndicator = cbScanIndAlt.Checked() ? kIndicatorAlternate : kIndicatorNormal;
    if (Scanning())
        SetScanMode(ScanIndicator);
}

void RadarScanner::Button1Click() {
    const auto path = services_.dialogs.PickAlarmSound(core_.Program.ProgramDir);
    // An empty result is a cancelled dialog; nothing changes.
    if (!path)
        return;
    services_.sound.Load(*path); // raises when it cannot: the alarm stays as it was
    // The name is assigned only after Load returned, so a throw leaves both the alarm and the
    // saved name unchanged.
    RadarWavFileName = *path;
}

// ---- The console page "Advanced Radar Options" --------------------------------------------------------

std::string RadarScanner::RadarOptionText(int option) const {
    // Values outside RadarOption give an empty string.
    switch (option) {
    case kOptionScanning:
        return OnOff("Radar Scanning: ", Scanning());
    case kOptionTarget:
        return std::string(ScanForText(ScanColor));
    case kOptionSound:
        return OnOff("Target Found Sound: ", cbxSRadarAlarmWAV.Checked());
    case kOptionRepeat:
        return OnOff("Repeat Alarm Sound: ", cbxSRadarAlarmRepeat.Checked());
    case kOptionPopup:
        return OnOff("Target Popup Msg: ", cbxSRadarAlarmPU.Checked());
    default:
        return {};
    }
}

int RadarScanner::ShowRadarOptionsPage(std::string_view title, int selection) {
    // This runs rbScanColorClick with the current value, so ScanColor itself is unchanged.
    rbScanColor.SetItemIndex(ScanColor);
    console_.SizeConsoleLines(kRadarOptionCount);
    console_.ClearConsoleLines();
    // Line i is option i, following the RadarOption order.
    for (int option = 0; option < kRadarOptionCount; ++option)
        console_.AddConsoleLine(RadarOptionText(option), kNormalLine);
    console_.SetConsoleTitle(title);
    console_.SetConsoleSelection(selection);
    return kRadarOptionCount;
}

void RadarScanner::CarryOutRadarOption(int option) {
    // Toggling through SetChecked runs the box's handler like a click.
    const auto toggle = [](CheckBox& box) { box.SetChecked(!box.Checked()); };
    switch (option) {
    case kOptionScanning:
        ToggleRadarScan();
        break;
    case kOptionTarget:
        // Setting the index runs rbScanColorClick, which updates ScanColor; Quan 4 gives (4 + 1) %
        // 5 = 0, Flux.
        rbScanColor.SetItemIndex((ScanColor + 1) % kScanTargetCount);
        break;
    case kOptionSound:
        toggle(cbxSRadarAlarmWAV);
        break;
    case kOptionRepeat:
        toggle(cbxSRadarAlarmRepeat);
        break;
    case kOptionPopup:
        toggle(cbxSRadarAlarmPU);
        break;
    default:
        break;
    }
}

// ---- Settings --------------------------------------------------------------------------------------

// The boxes and the radio group run their handlers, which settle ScanIndicator and ScanColor.
void RadarScanner::Load(const IniFile& ini) {
    RadarWavFileName = ini.ReadString(s::kScanner, kRadarWavFileName, "");
    // Kept aside: the handlers that the boxes run change the values as they go.
    const int indicator = ini.ReadInteger(s::kScanner, kScanIndicator, kIndicatorNormal);
    const int target = ValidScanTarget(ini.ReadInteger(s::kScanner, kScanColor, kObject));
    cbxSRadarAlarmWAV.SetChecked(ini.ReadBool(s::kScanner, kSRadarAlarmWAV, true));
    cbxSRadarAlarmPU.SetChecked(ini.ReadBool(s::kScanner, kSRadarAlarmPU, true));
    cbxSRadarAlarmRepeat.SetChecked(ini.ReadBool(s::kScanner, kSRadarAlarmRepeat, false));
    // An indicator below 1 ticks Disable. Above 1, for example 5, it ticks Alt and ends as 2.
    if (indicator < kIndicatorNormal) {
        cbScanIndDisable.SetChecked(true);
    } else {
        cbScanIndDisable.SetChecked(false);
        cbScanIndAlt.SetChecked(indicator > kIndicatorNormal);
    }
    // Derived from the boxes' final state, whatever handlers their SetChecked calls did or did not
    // run.
    ScanIndicator = cbScanIndDisable.Checked()
                        ? kScanOff
                        : (cbScanIndAlt.Checked() ? kIndicatorAlternate : kIndicatorNormal);
    rbScanColor.SetItemIndex(target);
    // Set directly as well, in case the radio's index was already target and its handler set
    // nothing.
    ScanColor = target;
    // With no stored name, the alarm is left as it is.
    if (!RadarWavFileName.empty()) {
        // A sound file gone since: the alarm is the system's sound, and the name is kept.
        try {
            services_.sound.Load(RadarWavFileName);
        } catch (const VpError& e) {
            // The failure is logged. RadarWavFileName keeps the name, so Save writes it back.
            core_.Log.AppendLogReporting(e.what(), core_.view);
        }
    }
}

void RadarScanner::Save(IniFile& ini) const {
    ini.WriteBool(s::kScanner, kSRadarAlarmPU, cbxSRadarAlarmPU.Checked());
    ini.WriteBool(s::kScanner, kSRadarAlarmWAV, cbxSRadarAlarmWAV.Checked());
    ini.WriteBool(s::kScanner, kSRadarAlarmRepeat, cbxSRadarAlarmRepeat.Checked());
    // An empty name is not written.
    if (!RadarWavFileName.empty())
        ini.WriteString(s::kScanner, kRadarWavFileName, RadarWavFileName);
    ini.WriteInteger(s::kScanner, kScanColor, ScanColor);
    ini.WriteInteger(s::kScanner, kScanIndicator, ScanIndicator);
}

} // namespace vp
