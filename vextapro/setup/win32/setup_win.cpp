#include "setup_win.h"

#include "core/win32/dialogs.h"
#include "core/win32/resource_ids.h"

namespace vp::win32 {

// Coordinates are 96-dpi pixels of the main window's client area. The Settings group also holds
// the command log's controls (core/win32/log_win.cpp).
void BuildSetupTab(ControlKit& kit, SetupTab& setup) {
    constexpr Tab kSetup = Tab::tsSetup;
    kit.AddGroup("Settings", kSetup, {12, 60, 302, 176});
    kit.AddCheckBox(setup.chkAutoStartSL, "chkAutoStartSL", "Auto Start ", kSetup, {24, 82, 112, 102});
    kit.AddButton(setup.btnSLPath, "btnSLPath", "Starlane", kSetup, {118, 79, 200, 104});
    kit.AddCheckBox(setup.chkAutoExitVXT, "chkAutoExitVXT", "Auto Shutdown Vexta", kSetup,
                    {24, 110, 220, 130});
    kit.AddGroup("Server", kSetup, {312, 60, 600, 118});
    kit.AddCheckBox(setup.chkProxyEnabled, "chkProxyEnabled", " Use ", kSetup, {324, 84, 384, 104});
    kit.AddButton(setup.bProxySet, "bProxySet", "Proxy", kSetup, {392, 81, 472, 106});
}

std::optional<std::string> Win32SetupDialogs::ChooseGamePath(const std::string& initialDir,
                                                             const std::string& fileName) {
    static const char kFilter[] = "Starlane patcher (patchit.exe)\0patchit.exe\0"
                                  "Starlane (starlane.exe)\0starlane.exe\0"
                                  "All files (*.*)\0*.*\0";
    return ChooseExistingFile(owner_, kFilter, initialDir, fileName,
                              "Select Starlane path and executable file");
}

void Win32SetupDialogs::ShowProxyDialog(TfrmProxy& model) {
    SettingsDialogFields fields{
        model, [](HWND dialog) { SendDlgItemMessageA(dialog, IDC_PROXY_PORT, EM_LIMITTEXT, 4, 0); },
        [&model](HWND dialog) {
            SetDialogItemText(dialog, IDC_PROXY_NAME, model.eProxyName.Text());
            SetDialogItemText(dialog, IDC_PROXY_PORT, model.meProxyPort.Text());
        },
        [&model](HWND dialog) {
            model.eProxyName.SetText(DialogItemText(dialog, IDC_PROXY_NAME));
            model.meProxyPort.SetText(DialogItemText(dialog, IDC_PROXY_PORT));
        }};
    ShowSettingsDialog(instance_, owner_, IDD_PROXY, fields);
}

} // namespace vp::win32
