// The outside world of the tray program, by feature: the core's ports, the in-game console's,
// the hook link's, the Setup tab's dialogs, the chat capture's keyboard layout, the roid
// database's, the market's, the scanner's, the data files' and the web pages'. WinMain passes the Win32
// adapters, the tests fakes; both build it with designated initialisers.
#pragma once

#include "chat/chat_interpreter.h"
#include "core/core.h"
#include "core/version_values.h"
#include "downloads/roid_database.h"
#include "data/data_lists.h"
#include "hook/keyboard_hook.h"
#include "macros/macro_keys.h"
#include "market/market_feed.h"
#include "overlay/overlay_client.h"
#include "scanner/radar_scanner.h"
#include "setup/setup_tab.h"
#include "web/web_browser.h"

#include <string>

namespace vp {

struct FormServices {
    CoreServices core;
    ConsoleServices console;
    HookServices hook;
    SetupDialogs& setupDialogs;
    ChatServices chat;
    RoidDatabaseServices downloads;
    MarketServices market;
    ScannerServices scanner;
    DataServices data;
    MacroDialogs& macroDialogs;
    WebServices web;
};

struct ProgramInfo {
    std::string exePath; // full path of the running executable
    VersionValues version;
};

} // namespace vp
