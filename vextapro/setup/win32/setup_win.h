// The Setup tab's window side: its "Settings" and "Server" groups, and its dialogs (the game's
// executable, "Vexta Proxy Settings").
#pragma once

#include "core/win32/control_kit.h"
#include "core/win32/dialogs.h"
#include "setup/setup_tab.h"

#include <windows.h>

namespace vp::win32 {

void BuildSetupTab(ControlKit& kit, SetupTab& setup);

class Win32SetupDialogs final : public SetupDialogs, public DialogOwner {
public:
    using DialogOwner::DialogOwner;
    std::optional<std::string> ChooseGamePath(const std::string& initialDir,
                                              const std::string& fileName) override;
    void ShowProxyDialog(TfrmProxy& dialog) override;
};

} // namespace vp::win32
