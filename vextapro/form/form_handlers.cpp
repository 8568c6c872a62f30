// TForm1's own handlers: the start-up phase, the status text, the tray icon, the menus and the
// caption-bar buttons.
#include "main_form.h"

namespace vp {

namespace {
constexpr char kHelpFile[] = "vextapro.chm";
} // namespace

void TForm1::tmrStartupCompletedTimer() {
    // Stopped first, so the timer fires only once. FormCloseQuery sets CloseDeferred while this
    // timer runs, and the deferred close then saves and closes.
    tmrStartupCompleted.Stop();
    if (CloseDeferred)
        Close();
}

void TForm1::Timer2Timer() {
    // Fires once, 2000 ms after the market's startStatusReset starts it. The tray hint goes back
    // to the bare caption.
    Timer2.Stop();
    SetStatusText("");
    TrayHint.SetText(Caption.Text());
}

void TForm1::SetStatusText(std::string_view text) {
    // Panel 1 is the second panel of the status bar.
    StatusBar1[1].SetText(text);
}

void TForm1::SetTrayHintStatus(std::string_view text) {
    // "\r" puts the status on its own line under the caption in the tray hint.
    TrayHint.SetText(Caption.Text() + "\r" + std::string(text));
}

void TForm1::JvTrayIcon1DblClick() {
    view_.ShowNormal();
}

void TForm1::Hide1Click() {
    view_.HideWindow();
}

void TForm1::ExitVexta1Click() {
    // Only this path makes FormCloseQuery ask for confirmation; the close box does not.
    ExitRequested = true;
    Close();
}

void TForm1::VextaHelp2Click() {
    const std::string& dir = core.Program.ProgramDir;
    // The program directory serves as both the help file's base and the working directory.
    core.services.shell.Execute(dir + kHelpFile, "", dir);
}

void TForm1::About1Click() {
    view_.ShowAbout(MakeAboutInfo());
}

void TForm1::Button2Click() {
    view_.ShowHistory();
}

AboutInfo TForm1::MakeAboutInfo() const {
    const ProgramValues& p = core.Program;
    return {p.ProductNameText, "Version " + p.VersionText + " (Build " + p.BuildText + ")",
            "Dated : " + p.FileDateText, p.LegalNoticeText};
}

} // namespace vp
