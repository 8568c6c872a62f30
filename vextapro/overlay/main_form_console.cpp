// TForm1's part of the overlay: binding the comms library, the Console tab's handlers, and the
// console's links to the rest of the window (settings, debug output).
#include "core/main_form.h"

#include "common/text.h"

namespace vp {

void TForm1::LoadOverlayComms() {
    Overlay.LoadOverlayComms(ProgramDir);
}

void TForm1::UnloadOverlayComms() {
    Debug("VextaPro: ZEPHCShowConsole called with value: false");
    Overlay.ZEPHCShowConsole(false);
    Console.FreeBackground();
    Overlay.UnloadOverlayComms();
}

void TForm1::LoadConsoleBackground() {
    Console.LoadConsoleBackground(ConsoleBitmapPath, VersionText);
    // Chat: F5Pending is cleared here (the overlay has just been asked to re-read the channel).
}

ConsoleLook TForm1::CurrentConsoleLook() const {
    // A colour is 0x00BBGGRR: whatever else a settings file holds in the top byte is dropped.
    const auto colour = [](int tag) { return static_cast<ConsoleColor>(tag) & 0xFFFFFFu; };
    ConsoleLook look;
    look.font = ConsoleTextFont;
    look.textColor = colour(btnTextColor.Tag);
    look.highlightColor = colour(btnHighLightColor.Tag);
    look.markColor = colour(btnTextMarkColor.Tag);
    look.wide = cbWideConsole.Checked();
    look.positionX = seConsPosX.Value();
    look.positionY = seConsPosY.Value();
    look.openingSpeed = spedtConOpenSpeed.Value();
    look.escRefresh = cbxEscRefresh.Checked();
    return look;
}

// ---- Console tab --------------------------------------------------------------------------------

void TForm1::cbDisplayTimeClick() {
    Debug("VextaPro: ZEPHCSetShowTimeString called with value " + BoolText(cbDisplayTime.Checked()));
    Overlay.ZEPHCSetShowTimeString(cbDisplayTime.Checked());
}

void TForm1::cbxAASafeClick() {
    if (cbxAASafe.Checked()) {
        DisplayTimeRemembered = cbDisplayTime.Checked();
        cbDisplayTime.SetEnabled(false);
        cbDisplayTime.SetChecked(false);
        Debug("VextaPro: ZEPHCSetAntiAliasingFailsafeMode called with value TRUE");
        Overlay.ZEPHCSetAntiAliasingFailsafeMode(true);
    } else {
        cbDisplayTime.SetEnabled(true);
        Debug("VextaPro: ZEPHCSetAntiAliasingFailsafeMode called with value FALSE");
        Overlay.ZEPHCSetAntiAliasingFailsafeMode(false);
        if (DisplayTimeRemembered)
            cbDisplayTime.SetChecked(true);
    }
}

void TForm1::cbHeadLightsClick() {
    Debug("VextaPro: ZEPHCSetHeadlightMode called with value " + BoolText(cbHeadLights.Checked()));
    Overlay.ZEPHCSetHeadlightMode(cbHeadLights.Checked());
}

void TForm1::btnFontClick() {
    if (const auto font = services_.consoleDialogs.PickFont(ConsoleTextFont))
        ConsoleTextFont = *font;
    LoadConsoleBackground();
    RedrawConsole();
}

void TForm1::FontDialog1Apply(const ConsoleFont& font) {
    Console.Canvas().SetFont(font);
}

void TForm1::btnConsoleBMPClick() {
    if (const auto path = services_.consoleDialogs.PickConsoleBitmap(ProgramDir))
        ConsoleBitmapPath = *path;
    LoadConsoleBackground();
    RedrawConsole();
}

void TForm1::ColorBtnSelect(Button& sender) {
    if (const auto color = services_.consoleDialogs.PickColor(static_cast<ConsoleColor>(sender.Tag)))
        sender.Tag = static_cast<int>(*color);
    LoadConsoleBackground();
    RedrawConsole();
}

void TForm1::cbWideConsoleClick() {
    if (!cbWideConsole.Checked())
        Console.RefreshPending = true;
    RedrawConsole();
}

// The in-flight opacity is handed over with the next redraw while in flight; docked the console
// stays opaque.
void TForm1::spedtTChange() {
    if (!Console.Docked)
        Console.Opacity = spedtT.Value();
}

} // namespace vp
