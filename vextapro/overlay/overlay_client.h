// The overlay client: the binding of the comms library, the in-game console's picture and page,
// and the Console tab (the overlay's modes, the console's look, its position, opacity and
// opening speed) with its settings, section Console.
#pragma once

#include "console_canvas.h"
#include "console_dialogs.h"
#include "console_display.h"
#include "overlay_comms.h"
#include "overlay_link.h"

#include "core/controls.h"
#include "core/core.h"

#include <functional>
#include <string>

namespace vp {

// The ports of the in-game console.
struct ConsoleServices {
    OverlayLink& overlay; // zephcomms.dll
    ConsoleCanvas& consolePicture;
    ConsoleDialogs& consoleDialogs;
};

// What the overlay client needs from the other features (each may be left empty).
struct OverlayHost {
    // Rewrites the key configuration block, which carries the "DebugOutput" state to the hook
    // library.
    std::function<void()> writeKeyConfig;
    // Tells the hook library whether the console is shown.
    std::function<void(bool shown)> setConsoleShownFlag;
    // Shift + Toggle Display while the console is shown: the console menu starts again from its
    // top (instead of the console hiding).
    std::function<void()> rebuildMenu;
    // The background was loaded and the overlay asked to read the pilot's F5 channel again.
    std::function<void()> backgroundLoaded;
};

class OverlayClient {
public:
    OverlayClient(Core& core, const ConsoleServices& services, OverlayHost host);
    OverlayClient(const OverlayClient&) = delete;
    OverlayClient& operator=(const OverlayClient&) = delete;

    OverlayComms Comms; // the bound exports of zephcomms.dll, called by their names
    ConsoleDisplay Console;

    // ---- Console tab --------------------------------------------------------------------------
    CheckBox cbDebug; // "DebugOutput"
    CheckBox cbDisplayTime;
    CheckBox cbxAASafe;
    CheckBox cbWideConsole;
    CheckBox cbxEscRefresh;
    SpinEdit spedtT{0, 255, 170};
    SpinEdit spedtConOpenSpeed{0, 255, 128};
    SpinEdit seConsPosX{0, 0, 2};
    SpinEdit seConsPosY{0, 0, 14};
    Button btnTextColor, btnHighLightColor, btnTextMarkColor;
    Button btnFont;        // "Font"
    Button btnConsoleBMP;  // "Console BMP"
    CheckBox cbHeadLights; // "HeadLights": not shown on the tab; the chat command sets it

    // The colours chosen with the three colour buttons (0x00BBGGRR; settings TextColor,
    // HighLightColor and MarkerColor), the font dialog's choice and the background file.
    ConsoleColor TextColor = 0xFFFFFF;
    ConsoleColor HighLightColor = 0x00FFFF;
    ConsoleColor MarkerColor = 0x0000FF;
    ConsoleFont ConsoleTextFont;
    std::string ConsoleBitmapPath;
    // The opening speed last handed over (the settings make it the stored speed + 1, so the first
    // ShowConsole hands the speed over).
    int PopupSpeed = 129;
    bool DisplayTimeRemembered = false; // "Display Time" when "AntiAlias Safe" was ticked

    void cbDebugClick();
    void cbDisplayTimeClick();
    void cbxAASafeClick();
    void cbHeadLightsClick();
    void btnFontClick();
    void btnConsoleBMPClick();
    void ColorBtnSelect(ConsoleColor& colour);
    void cbWideConsoleClick();
    void spedtTChange();

    // ---- The overlay ---------------------------------------------------------------------------
    // The background's default: ProgramDir + "crest.bmp" (the settings may name another).
    void SetDefaultBackground();
    void LoadOverlayComms();
    // Hides the console, frees the background, then unloads the library.
    void UnloadOverlayComms();
    void LoadConsoleBackground();
    void RedrawConsole() { Console.RedrawConsole(); }
    void ShowConsole() { Console.ShowConsole(); }
    void HideConsole() { Console.HideConsole(); }
    // The Console tab's choices as the picture uses them.
    ConsoleLook CurrentConsoleLook() const;

    // The start's modes, through the boxes' handlers: "Display Time" ticked, "AntiAlias Safe" and
    // "Wide Console" as saved; then, last, "DebugOutput" as saved.
    void ArmStartModes();
    void ArmDebugOutput();

    // ---- Settings, section Console -------------------------------------------------------------
    void Load(const IniFile& ini);
    void Save(IniFile& ini) const; // SaveConsoleSettings

private:
    void RegisterKeys();

    Core& core_;
    ConsoleServices services_;
    OverlayHost host_;
    // As the settings have them, for the start's modes.
    bool savedAASafe_ = false;
    bool savedWideConsole_ = false;
    bool savedDebugState_ = true;
};

} // namespace vp
