// The core every feature of the tray program stands on: the system's ports, the settings file,
// the values the whole program shares, the debug trace, the key router, typing into the game and
// the command log. TForm1 makes one and hands it to each feature it makes; a feature's test makes
// one with fakes.
#pragma once

#include "background_work.h"
#include "clock.h"
#include "command_log.h"
#include "control_view.h"
#include "debug_output.h"
#include "file_system.h"
#include "ini_file.h"
#include "interface_store.h"
#include "key_output.h"
#include "key_router.h"
#include "key_typing.h"
#include "keyboard_state.h"
#include "message_pump.h"
#include "profile_store.h"
#include "program_values.h"
#include "random_source.h"
#include "shell.h"
#include "timer.h"
#include "version_values.h"
#include "window_query.h"

namespace vp {

// The system as the core and every feature see it.
struct CoreServices {
    ProfileStore& profile; // the settings file "vextapro.ini"
    TimerHost& timers;
    Clock& clock;
    MessagePump& pump;
    FileSystem& files;
    Shell& shell;
    WindowQuery& windows;
    KeyboardState& keyboard;
    InterfaceStore& addOnInterface;
    DebugOutput& debugOutput;
    RandomSource& random;
    KeyOutput& keys; // the keyboard the program types on
    LogDialog& logDialog;
    BackgroundWork& background; // worker threads and the way back to the GUI thread
};

class Core {
public:
    Core(const CoreServices& services, ControlView& view);
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    CoreServices services;
    ControlView& view;
    IniFile ini;
    ProgramValues Program;
    HeldKeys Held;
    DebugTrace Debug;
    KeyRouter Router;
    KeyTyper Typing; // TypeKeys and HoldKeys
    ChatTyping Chat; // SendChatLine
    CommandLog Log;

    // ProgramDir (with its trailing backslash) and the directories beside the program.
    void SetProgramDir(const std::string& dir);
    // The version texts from the executable's version resource, and the file's date.
    void SetVersionValues(const VersionValues& version, const std::string& exePath);
    // A directory of the program, made (one level) when it is missing; raises "Cannot create
    // director" + the path when it cannot be made.
    void MakeDirectoryOrFail(const std::string& dir);

    // TForm1.Delay: returns after at least `ms` milliseconds, processing messages meanwhile.
    void Delay(unsigned ms) { vp::Delay(services.pump, services.clock, ms); }
    // The Shift key is held down now.
    bool ShiftKeyDown() { return services.keyboard.IsKeyDown(kVkShift); }
    bool GameWindowPresent() { return vp::GameWindowPresent(services.windows); }
};

} // namespace vp
