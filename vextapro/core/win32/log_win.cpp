/*
 * Places the command log's controls through a ControlKit: the label, the Enable check box and the
 * Buffer button on the Setup tab, and the log list on the Log tab. It also shows the log buffer
 * dialog, whose one edit mirrors the model's seLogBuf value.
 */
#include "log_win.h"

#include "dialogs.h"
#include "resource_ids.h"

#include "core/ini_file.h"

#include <commctrl.h>

#include <climits>

namespace vp::win32 {

void BuildLogControls(ControlKit& kit, CommandLog& log) {
    kit.AddLabel("Command log:", Tab::tsSetup, {24, 145, 116, 163});
    kit.AddCheckBox(log.chkLogEnabled, "chkLogEnabled", "Enable ", Tab::tsSetup, {118, 143, 186, 163});
    kit.AddButton(log.btnLogBufCfg, "btnLogBufCfg", "Buffer...", Tab::tsSetup, {192, 140, 272, 165});
    kit.AddListBox(log.lbLogFile, "lbLogFile", Tab::tsLogBuf, {10, 60, 602, 0}, true);
}

void Win32LogDialog::ShowLogBufDialog(TfrmLogBuf& model) {
    // ShowSettingsDialog decides when each callback runs. The first limits the up-down arrows to 0
    // through INT_MAX, the second writes the model's value into the edit, and the third parses the
    // edit back into the model.
    SettingsDialogFields fields{
        model, [](HWND dialog) { SendDlgItemMessageA(dialog, IDC_LOGBUF_SPIN, UDM_SETRANGE32, 0, INT_MAX); },
        [&model](HWND dialog) {
            SetDialogItemText(dialog, IDC_LOGBUF_EDIT, std::to_string(model.seLogBuf.Value()));
        },
        // A spin edit whose text is no number stands at its lowest value.
        [&model](HWND dialog) {
            model.seLogBuf.SetValue(ParseWholeNumber(DialogItemText(dialog, IDC_LOGBUF_EDIT)).value_or(0));
        }};
    ShowSettingsDialog(instance_, owner_, IDD_LOGBUF, fields);
}

} // namespace vp::win32
