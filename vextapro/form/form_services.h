// The outside world of the tray program, by feature: the core's ports, the in-game console's,
// the hook link's, the Setup tab's dialogs and the data files. WinMain passes the Win32 adapters, the tests
// fakes; both build it with designated initialisers.
#pragma once

#include "core/core.h"
#include "core/version_values.h"
#include "data/data_lists.h"
#include "hook/keyboard_hook.h"
#include "overlay/overlay_client.h"
#include "setup/setup_tab.h"

#include <string>

namespace vp {

struct FormServices {
    CoreServices core;
    ConsoleServices console;
    HookServices hook;
    SetupDialogs& setupDialogs;
    DataServices data;
};

struct ProgramInfo {
    std::string exePath; // full path of the running executable
    VersionValues version;
};

} // namespace vp
