// The command log's window side: its controls on the Setup tab ("Command log:" in the Settings
// group) and the Log tab's list, and the dialog "Vexta Log Setting".
#pragma once

#include "control_kit.h"

#include "core/command_log.h"

#include <windows.h>

namespace vp::win32 {

void BuildLogControls(ControlKit& kit, CommandLog& log);

class Win32LogDialog final : public LogDialog {
public:
    explicit Win32LogDialog(HINSTANCE instance) : instance_(instance) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    void ShowLogBufDialog(TfrmLogBuf& dialog) override;

private:
    HINSTANCE instance_;
    HWND owner_ = nullptr;
};

} // namespace vp::win32
