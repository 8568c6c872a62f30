/*
 * Binds the comms library through OverlayComms, drives the console picture through ConsoleDisplay,
 * and wires the Console tab's boxes, buttons and spin edits to the handlers that pass each choice
 * to the library or redraw the console. The console reads its look through a callback, so each
 * redraw uses the tab's current values. Load fills the tab from section Console and keeps the mode
 * flags aside, and ArmStartModes and ArmDebugOutput apply them later through the boxes. The host's
 * callbacks are optional, and Run skips an empty one.
 */
#include "overlay_client.h"

#include "core/settings.h"

#include <utility>

namespace vp {

namespace {

namespace s = settings;

// Section Console.
constexpr std::string_view kBMPTransperancy = "BMPTransperancy";
constexpr std::string_view kConOpenSpeed = "ConOpenSpeed";
constexpr std::string_view kPositionX = "PositionX";
constexpr std::string_view kPositionY = "PositionY";
constexpr std::string_view kTextColor = "TextColor";
constexpr std::string_view kHighLightColor = "HighLightColor";
constexpr std::string_view kMarkerColor = "MarkerColor";
constexpr std::string_view kFontSize = "FontSize";
constexpr std::string_view kFont = "Font";
constexpr std::string_view kConsoleBMP = "ConsoleBMP";
constexpr std::string_view kEscRefresh = "EscRefresh";
constexpr std::string_view kAASafe = "AASafe";
constexpr std::string_view kWideConsole = "WideConsole";
constexpr std::string_view kDebugState = "DebugState";

// Calls `f` only when it tests true, so a host callback left as an empty std::function is skipped
// instead of throwing.
template <typename F>
void Run(const F& f) {
    if (f)
        f();
}

} // namespace

// The console gets the comms binding, the picture canvas, typing and PopupSpeed, plus three
// callbacks: its look from CurrentConsoleLook, a delay through core, and the shown flag, which
// goes to the host.
OverlayClient::OverlayClient(Core& core, const ConsoleServices& services, OverlayHost host)
    : Comms(services.overlay, core.Debug),
      Console(Comms, services.consolePicture, core.Typing, PopupSpeed,
              ConsoleHost{.look = [this] { return CurrentConsoleLook(); },
                          .delay = [&core](unsigned ms) { core.Delay(ms); },
                          .setConsoleShownFlag =
                              [this](bool shown) {
                                  // The host callback is checked each time the console reports its
                                  // state, so an empty one makes the report a no-op.
                                  if (host_.setConsoleShownFlag)
                                      host_.setConsoleShownFlag(shown);
                              }}),
      core_(core), services_(services), host_(std::move(host)) {
    cbDebug.OnClick = [this] { cbDebugClick(); };
    cbDisplayTime.OnClick = [this] { cbDisplayTimeClick(); };
    cbxAASafe.OnClick = [this] { cbxAASafeClick(); };
    cbHeadLights.OnClick = [this] { cbHeadLightsClick(); };
    cbWideConsole.OnClick = [this] { cbWideConsoleClick(); };
    btnFont.OnClick = [this] { btnFontClick(); };
    btnConsoleBMP.OnClick = [this] { btnConsoleBMPClick(); };
    // The three colour buttons share one handler, each passing the field it edits by reference.
    btnTextColor.OnClick = [this] { ColorBtnSelect(TextColor); };
    btnHighLightColor.OnClick = [this] { ColorBtnSelect(HighLightColor); };
    btnTextMarkColor.OnClick = [this] { ColorBtnSelect(MarkerColor); };
    spedtT.OnChange = [this] { spedtTChange(); };
    // The key routes are added last, after every handler is in place.
    RegisterKeys();
}

void OverlayClient::RegisterKeys() {
    KeyRouter& router = core_.Router;
    // A scan start only hides a shown console; a hidden one is left as it is.
    router.Add(KeyStep::EnableScanConsole, KeyMatch::Mapped(kmStartScan), [this](const KeyEvent&) {
        if (Console.Shown)
            HideConsole();
    });
    // Hidden: show. Shown with Shift held: the host rebuilds the menu and the console stays up.
    // Shown without Shift: hide.
    router.Add(KeyStep::ToggleDisplay, KeyMatch::Mapped(kmDisplay), [this](const KeyEvent&) {
        if (!Console.Shown)
            ShowConsole();
        else if (core_.Held.ShiftHeld)
            Run(host_.rebuildMenu);
        else
            HideConsole();
    });
}

// ---- The overlay ---------------------------------------------------------------------------------

void OverlayClient::SetDefaultBackground() {
    // ProgramDir is joined directly to the file name, so it must end with its separator.
    ConsoleBitmapPath = core_.Program.ProgramDir + "crest.bmp";
}

void OverlayClient::LoadOverlayComms() {
    Comms.LoadOverlayComms(core_.Program.ProgramDir);
}

void OverlayClient::UnloadOverlayComms() {
    // The console is hidden before the unload, because once the library is unloaded every comms
    // call is skipped and the hide would never reach it.
    Comms.ZEPHCShowConsole(false);
    Console.FreeBackground();
    Comms.UnloadOverlayComms();
}

void OverlayClient::LoadConsoleBackground() {
    Console.LoadConsoleBackground(ConsoleBitmapPath, core_.Program.VersionText);
    Run(host_.backgroundLoaded);
}

// With the mask, a stored 0xFF00FF00 reaches the picture as 0x0000FF00.
ConsoleLook OverlayClient::CurrentConsoleLook() const {
    // A colour is 0x00BBGGRR: whatever else a settings file holds in the top byte is dropped.
    constexpr ConsoleColor kRgb = 0xFFFFFFu;
    ConsoleLook look;
    look.font = ConsoleTextFont;
    look.textColor = TextColor & kRgb;
    look.highlightColor = HighLightColor & kRgb;
    look.markColor = MarkerColor & kRgb;
    look.wide = cbWideConsole.Checked();
    look.positionX = seConsPosX.Value();
    look.positionY = seConsPosY.Value();
    look.openingSpeed = spedtConOpenSpeed.Value();
    look.escRefresh = cbxEscRefresh.Checked();
    return look;
}

// Display Time is ticked before AntiAlias Safe. If the latter is restored ticked, its handler
// records Display Time as ticked, so unticking AntiAlias Safe later brings Display Time back.
void OverlayClient::ArmStartModes() {
    cbDisplayTime.SetChecked(true);
    cbxAASafe.SetChecked(savedAASafe_);
    cbWideConsole.SetChecked(savedWideConsole_);
}

// The box starts unticked, so its handler runs only when DebugState is true.
void OverlayClient::ArmDebugOutput() {
    cbDebug.SetChecked(savedDebugState_);
    // DebugOff follows the box whether or not the handler ran.
    core_.Program.DebugOff = !cbDebug.Checked();
}

// ---- Console tab ---------------------------------------------------------------------------------

// Ticked, debug output goes on before the call (its line is written); unticked, it goes off after
// it, so that the switch-off is the last line written.
void OverlayClient::cbDebugClick() {
    const bool on = cbDebug.Checked();
    if (on)
        core_.Program.DebugOff = false;
    Comms.ZEPHCSetDebugMode(on);
    // In both branches DebugOff ends as the opposite of the box; when ticked it was already
    // cleared above.
    core_.Program.DebugOff = !on;
    Run(host_.writeKeyConfig); // carries the state to the hook library
}

void OverlayClient::cbDisplayTimeClick() {
    Comms.ZEPHCSetShowTimeString(cbDisplayTime.Checked());
}

void OverlayClient::cbxAASafeClick() {
    // Ticking stores Display Time, then greys it out and unticks it before failsafe mode goes on.
    // Unticking re-enables it and ticks it again only if it was ticked before.
    // DisplayTimeRemembered is never reset here.
    if (cbxAASafe.Checked()) {
        DisplayTimeRemembered = cbDisplayTime.Checked();
        cbDisplayTime.SetEnabled(false);
        cbDisplayTime.SetChecked(false);
        Comms.ZEPHCSetAntiAliasingFailsafeMode(true);
    } else {
        cbDisplayTime.SetEnabled(true);
        Comms.ZEPHCSetAntiAliasingFailsafeMode(false);
        if (DisplayTimeRemembered)
            cbDisplayTime.SetChecked(true);
    }
}

void OverlayClient::cbHeadLightsClick() {
    Comms.ZEPHCSetHeadlightMode(cbHeadLights.Checked());
}

void OverlayClient::btnFontClick() {
    // A cancelled dialog leaves the font as it was, but the background is still reloaded and the
    // console redrawn.
    if (const auto font = services_.consoleDialogs.PickFont(ConsoleTextFont))
        ConsoleTextFont = *font;
    LoadConsoleBackground();
    RedrawConsole();
}

void OverlayClient::btnConsoleBMPClick() {
    // The bitmap dialog opens in the program directory. On cancel the path is kept and the reload
    // and redraw still happen.
    if (const auto path = services_.consoleDialogs.PickConsoleBitmap(core_.Program.ProgramDir))
        ConsoleBitmapPath = *path;
    LoadConsoleBackground();
    RedrawConsole();
}

void OverlayClient::ColorBtnSelect(ConsoleColor& colour) {
    // The picked colour is stored as the dialog returns it; the top byte is dropped only in
    // CurrentConsoleLook.
    if (const auto chosen = services_.consoleDialogs.PickColor(colour))
        colour = *chosen;
    LoadConsoleBackground();
    RedrawConsole();
}

void OverlayClient::cbWideConsoleClick() {
    // Only unticking marks a refresh as pending before the redraw; ticking just redraws.
    if (!cbWideConsole.Checked())
        Console.RefreshPending = true;
    RedrawConsole();
}

// The in-flight opacity is handed over with the next redraw while in flight; docked the console
// stays opaque.
void OverlayClient::spedtTChange() {
    if (!Console.Docked)
        Console.Opacity = spedtT.Value();
}

// ---- Settings --------------------------------------------------------------------------------------

// The spin edits run their handlers (the opacity reaches the console); the kept opening speed is
// the stored one + 1. The background's default is what the creation sequence computed.
void OverlayClient::Load(const IniFile& ini) {
    // The opening speed is read once and feeds both the spin edit and PopupSpeed. With no key, the
    // spin edit gets 128 and PopupSpeed 129.
    const int openSpeed = ini.ReadInteger(s::kConsole, kConOpenSpeed, 128);
    spedtT.SetValue(ini.ReadInteger(s::kConsole, kBMPTransperancy, 170));
    spedtConOpenSpeed.SetValue(openSpeed);
    seConsPosX.SetValue(ini.ReadInteger(s::kConsole, kPositionX, 2));
    seConsPosY.SetValue(ini.ReadInteger(s::kConsole, kPositionY, 14));
    PopupSpeed = openSpeed + 1;
    // The defaults 16777215, 65535 and 255 are 0xFFFFFF, 0x00FFFF and 0x0000FF, the same values
    // the fields start with.
    TextColor = static_cast<ConsoleColor>(ini.ReadInteger(s::kConsole, kTextColor, 16777215));
    HighLightColor = static_cast<ConsoleColor>(ini.ReadInteger(s::kConsole, kHighLightColor, 65535));
    MarkerColor = static_cast<ConsoleColor>(ini.ReadInteger(s::kConsole, kMarkerColor, 255));
    ConsoleTextFont.size = ini.ReadInteger(s::kConsole, kFontSize, 8);
    ConsoleTextFont.name = ini.ReadString(s::kConsole, kFont, "OCR A Extended");
    // The default is the path already held, so SetDefaultBackground must run before Load for
    // crest.bmp to be the fallback.
    ConsoleBitmapPath = ini.ReadString(s::kConsole, kConsoleBMP, ConsoleBitmapPath);
    cbxEscRefresh.SetChecked(ini.ReadBool(s::kConsole, kEscRefresh, false));
    // These three flags are only stored here; the boxes take them when ArmStartModes and
    // ArmDebugOutput run.
    savedAASafe_ = ini.ReadBool(s::kConsole, kAASafe, false);
    savedWideConsole_ = ini.ReadBool(s::kConsole, kWideConsole, false);
    savedDebugState_ = ini.ReadBool(s::kConsole, kDebugState, true);
}

// Everything is written from the controls, not from the stored flags or PopupSpeed, so loading and
// then saving writes back the stored opening speed, not the +1. Colours are written unmasked.
void OverlayClient::Save(IniFile& ini) const {
    ini.WriteInteger(s::kConsole, kBMPTransperancy, spedtT.Value());
    ini.WriteInteger(s::kConsole, kConOpenSpeed, spedtConOpenSpeed.Value());
    ini.WriteInteger(s::kConsole, kPositionX, seConsPosX.Value());
    ini.WriteInteger(s::kConsole, kPositionY, seConsPosY.Value());
    ini.WriteInteger(s::kConsole, kTextColor, static_cast<int>(TextColor));
    ini.WriteInteger(s::kConsole, kHighLightColor, static_cast<int>(HighLightColor));
    ini.WriteInteger(s::kConsole, kMarkerColor, static_cast<int>(MarkerColor));
    ini.WriteInteger(s::kConsole, kFontSize, ConsoleTextFont.size);
    ini.WriteString(s::kConsole, kFont, ConsoleTextFont.name);
    ini.WriteString(s::kConsole, kConsoleBMP, ConsoleBitmapPath);
    ini.WriteBool(s::kConsole, kEscRefresh, cbxEscRefresh.Checked());
    ini.WriteBool(s::kConsole, kAASafe, cbxAASafe.Checked());
    ini.WriteBool(s::kConsole, kWideConsole, cbWideConsole.Checked());
    ini.WriteBool(s::kConsole, kDebugState, cbDebug.Checked());
}

} // namespace vp
