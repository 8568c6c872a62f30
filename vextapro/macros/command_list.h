// The command lists that the Command List key (Pause by default) recalls into the game's chat
// line, one item per press: the pilot's own list of the Cmd List tab (section Commands, key
// CmdList: every item followed by ";") or the built-in list of the program's commands ("//jcmd"
// and "//ucmd" switch between them). Presses within two seconds step to the next item (backwards
// with the Macro HotKey held, wrapping at both ends); after a longer pause the same item comes
// again.
#pragma once

#include "macro_controls.h"

#include "core/core.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

inline constexpr std::string_view kCommandsSection = "Commands";
inline constexpr std::string_view kCmdListKey = "CmdList";
inline constexpr unsigned kRecallRepeatMs = 2000;
inline constexpr char kNoCommandsText[] = "No <Pause> commands have been defined.";
inline constexpr char kCommandsNotSavedTitle[] = "Commands Not Saved";

extern const std::vector<std::string> kBuiltInCommands; // cbVXTCmdList
extern const std::vector<std::string> kExampleCommands; // cbSLCmdList
extern const char kCmdListHelp[];                       // the tab's help text

// The CmdList value of the items: each followed by ";".
std::string JoinCommandList(const std::vector<std::string>& items);
// The items of a CmdList value: its non-empty pieces between semicolons, in order. A value as
// long as the settings file returns that does not end with ";" was cut there: its last piece is
// not a whole command and is left out (`cut` tells).
std::vector<std::string> SplitCommandList(std::string_view value, bool* cut = nullptr);

// What the recall reaches in the chat capture.
struct CommandListHost {
    std::function<void()> clearBackspaceArmed; // before the program types
    // A message box (the Cmd List tab's Save refused).
    std::function<void(const std::string& text, const std::string& title)> showMessage;
};

class CommandList {
public:
    CommandList(Core& core, CommandListHost host);
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;

    // ---- Cmd List tab --------------------------------------------------------------------------
    ComboBox cbCmdList;    // the pilot's list; its edit line takes a new item
    ComboBox cbVXTCmdList; // "Vexta Commands"
    ComboBox cbSLCmdList;  // "Example Starlane Commands"
    Button bClearCmdList, bCancelCommand, bSaveCommands;

    // Enter adds the edit line as an item, Delete removes the selected item.
    void cbCmdListKeyDown(int virtualKey);
    void bSaveCommandsClick();
    void bCancelCommandClick(); // also on showing the tab and at start
    void bClearCmdListClick() { cbCmdList.Clear(); }
    // A double-click or a key in the built-in or example list: its text to the edit line.
    void CopyToCmdList(const ComboBox& from);
    void tsCmdListShow() { bCancelCommandClick(); }

    // ---- The recall ----------------------------------------------------------------------------
    bool BuiltInSource = false; // CmdListSource: the built-in list ("//jcmd") or the pilot's
    int UserIndex = 1, BuiltInIndex = 1;
    bool UserListHasItems = false;
    Timer Timer3, Timer4;             // 2000, one-shot: the repeat windows of the two lists
    int Timer3Tag = 1, Timer4Tag = 1; // 1 once fired (or never started), 0 while running

    void RecallCommand();

private:
    void Recall(Timer& timer, int& tag, int& index, const std::vector<std::string>& items);
    Core& core_;
    CommandListHost host_;
};

} // namespace vp
