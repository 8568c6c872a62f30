// The Macro and Cmd List tabs' window side, and the macro editor dialog with its message boxes.
#pragma once

#include "core/win32/control_kit.h"
#include "core/win32/dialogs.h"
#include "macros/command_list.h"
#include "macros/macro_keys.h"

#include <windows.h>

namespace vp::win32 {

void BuildMacroTab(ControlKit& kit, MacroKeys& macros);
void BuildCmdListTab(ControlKit& kit, CommandList& commands);

class Win32MacroDialogs final : public MacroDialogs, public DialogOwner {
public:
    using DialogOwner::DialogOwner;
    void ShowMacroEditor(TfmMacroCfg& editor) override;
    void ShowMessage(const std::string& text, const std::string& title) override;

private:
    HWND editor_ = nullptr; // the open editor: the owner of its message boxes
};

} // namespace vp::win32
