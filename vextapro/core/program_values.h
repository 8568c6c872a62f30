// The values the whole program shares for the length of the run: where it lives, what it says
// about itself, whether it is closing and whether debug output is on; and the modifier and key
// state that the key dispatch keeps for the chat, the console menu and the macros.
#pragma once

#include "keyboard_state.h"
#include "window_query.h"

#include <string>
#include <string_view>

namespace vp {

struct ProgramValues {
    std::string ProgramDir; // the executable's directory, with its trailing backslash
    std::string LogDir;     // ProgramDir + "Log\"
    std::string DataDir;    // ProgramDir + "Data\"
    std::string PhotoDir;   // ProgramDir + "Photo\"
    std::string MacroDir;   // ProgramDir + "Macro\"
    std::string VersionText;
    std::string BuildText;
    std::string LegalNoticeText;
    std::string ProductNameText;
    std::string FileDateText;
    // Set when the program starts to close; workers and waiting loops stop on it.
    bool ShuttingDown = false;
    // True while the "DebugOutput" box is unticked (so at start, before the settings tick it).
    bool DebugOff = true;
    // The console menu typed a position (or an Information Database command) into the chat and
    // the pilot has not pressed Enter since: Enter then marks the item as used. Every line typed
    // into the chat (SendChatLine) clears it first.
    bool SelvanePending = false;
};

// Held down according to the game's key events, and the macro state the chat capture shares
// with the macros.
struct HeldKeys {
    bool ShiftHeld = false;
    bool CtrlHeld = false;
    bool MacroKeyHeld = false;
    bool MacroArmed = false;
    // Set while a function key is being handled as a macro key (the macros set it); Enter and the
    // release of Esc end it (the chat capture). Individual macro hot keys wait until it ends.
    bool MacroKeyInProgress = false;
    // The extended flag of the last key event (also the window's own key messages while the
    // KeyMap tab is active).
    bool LastKeyExtended = false;
};

// The title of the game's window, by which the program knows the game.
inline constexpr std::string_view kGameWindowTitle = "Starlane";
// The title of the program's hidden application window: the single-instance key.
inline constexpr std::string_view kApplicationTitle = "Vexta-Pro";

// A top-level window with the exact title "Starlane" exists.
inline bool GameWindowPresent(WindowQuery& windows) {
    return windows.FindTopLevel(kGameWindowTitle) != 0;
}

} // namespace vp
