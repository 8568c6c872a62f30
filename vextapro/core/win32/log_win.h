// The command log's window side: its controls on the Setup tab ("Command log:" in the Settings
// group) and the Log tab's list, and the dialog "Vexta Log Setting".
#pragma once

#include "control_kit.h"
#include "dialogs.h"

#include "core/command_log.h"

#include <windows.h>

namespace vp::win32 {

void BuildLogControls(ControlKit& kit, CommandLog& log);

class Win32LogDialog final : public LogDialog, public DialogOwner {
public:
    using DialogOwner::DialogOwner;
    void ShowLogBufDialog(TfrmLogBuf& dialog) override;
};

} // namespace vp::win32
