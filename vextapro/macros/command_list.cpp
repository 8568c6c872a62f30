#include "command_list.h"

#include "stored_text.h"

#include "core/ini_file.h"

#include <utility>

namespace vp {

namespace {
constexpr int kRecallChannel = 5;
} // namespace

const std::vector<std::string> kBuiltInCommands = {
    "//hl",           "//timeon",     "//timeoff",     "//jcmd",    "//ucmd",   "//getmarket",
    "//getroid",      "//load",       "//load+",       "//logon",   "//logoff", "//autostarton",
    "//autostartoff", "//autoexiton", "//autoexitoff", "//viewlog", " "};
const std::vector<std::string> kExampleCommands = {
    "/cargo",  "/mission",    "/selvaneoff", "/credits", "/bounty", "/exp", "/flashfire",
    "/bcu ",   "/registry ",  "/sector ",    "/away ",   "/give ",  "/gms", "/assist ",
    "/refer ", "/mentoroff ", "/ignore ",    "/hear ",   "/voice "};
const char kCmdListHelp[] =
    "Type a command into the box on the left and press Enter to add it to your list; select an item "
    "and press Delete to remove it. Double-click a Vexta or Starlane command to copy it into the "
    "box. In the game, the Command List key (Pause) types your commands into the chat line one "
    "after another; hold the Macro HotKey to go backwards. Save keeps the list.";

std::string JoinCommandList(const std::vector<std::string>& items) {
    std::string value;
    for (const auto& item : items)
        value += item + ";";
    return value;
}

std::vector<std::string> SplitCommandList(std::string_view value, bool* cut) {
    const bool wasCut = value.size() >= kMaxProfileText && !value.ends_with(';');
    if (cut)
        *cut = wasCut;
    if (wasCut)
        value = value.substr(0, value.rfind(';') == std::string_view::npos ? 0 : value.rfind(';') + 1);
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < value.size()) {
        const std::size_t end = std::min(value.find(';', start), value.size());
        if (end > start)
            items.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

CommandList::CommandList(Core& core, CommandListHost host)
    : cbVXTCmdList(kBuiltInCommands), cbSLCmdList(kExampleCommands),
      Timer3(core.services.timers, "Timer3", kRecallRepeatMs, false),
      Timer4(core.services.timers, "Timer4", kRecallRepeatMs, false), core_(core), host_(std::move(host)) {
    Timer3.OnTimer = [this] {
        Timer3Tag = 1;
        Timer3.Stop();
    };
    Timer4.OnTimer = [this] {
        Timer4Tag = 1;
        Timer4.Stop();
    };
    bClearCmdList.OnClick = [this] { bClearCmdListClick(); };
    bCancelCommand.OnClick = [this] { bCancelCommandClick(); };
    bSaveCommands.OnClick = [this] { bSaveCommandsClick(); };
    core.Router.Add(KeyStep::CommandList, KeyMatch::Mapped(kmCmdList),
                    [this](const KeyEvent&) { RecallCommand(); });
}

void CommandList::cbCmdListKeyDown(int virtualKey) {
    if (virtualKey == kVkReturn) {
        cbCmdList.Add(cbCmdList.Text());
        cbCmdList.SetText("");
    } else if (virtualKey == kVkDelete && cbCmdList.ItemIndex() >= 0) {
        cbCmdList.Delete(static_cast<std::size_t>(cbCmdList.ItemIndex()));
        cbCmdList.SetText("");
    }
}

// The list is written only when it reads back as it stands: an item holding ";" would come back
// as two, a list longer than the settings file returns would come back cut.
void CommandList::bSaveCommandsClick() {
    std::vector<std::string> items;
    for (const auto& item : cbCmdList.Items()) {
        if (item.find(';') != std::string::npos) {
            if (host_.showMessage)
                host_.showMessage("The command \"" + item +
                                      "\" holds a \";\", which separates the commands of "
                                      "the list. The list was not saved.",
                                  kCommandsNotSavedTitle);
            return;
        }
        if (!item.empty()) // an empty item would not come back
            items.push_back(item);
    }
    const auto stored = StoredText(JoinCommandList(items));
    if (!stored) {
        if (host_.showMessage)
            host_.showMessage("The command list is too long for the settings file (at most " +
                                  std::to_string(kMaxProfileText - 2) +
                                  " characters with a \";\" after each command). The list was not saved.",
                              kCommandsNotSavedTitle);
        return;
    }
    core_.ini.WriteString(kCommandsSection, kCmdListKey, *stored);
    bCancelCommandClick();
}

void CommandList::bCancelCommandClick() {
    cbCmdList.Clear();
    bool cut = false;
    for (auto& item : SplitCommandList(core_.ini.ReadString(kCommandsSection, kCmdListKey, ""), &cut))
        cbCmdList.Add(std::move(item));
    UserListHasItems = !cbCmdList.Items().empty();
    if (cut)
        core_.Log.AppendLogReporting("The stored command list was cut by the settings file: its last command "
                                     "was left out.",
                                     core_.view);
    if (!UserListHasItems)
        core_.Log.AppendLogReporting(kNoCommandsText, core_.view);
    UserIndex = 1;
}

void CommandList::CopyToCmdList(const ComboBox& from) {
    cbCmdList.SetText(from.Text());
    core_.view.Focus(cbCmdList);
}

void CommandList::RecallCommand() {
    if (BuiltInSource)
        Recall(Timer4, Timer4Tag, BuiltInIndex, cbVXTCmdList.Items());
    else if (UserListHasItems)
        Recall(Timer3, Timer3Tag, UserIndex, cbCmdList.Items());
}

void CommandList::Recall(Timer& timer, int& tag, int& index, const std::vector<std::string>& items) {
    timer.Stop();
    const int count = static_cast<int>(items.size());
    if (count == 0)
        return;
    if (tag == 0) // within the repeat window: the next item
        index += core_.Held.MacroKeyHeld ? -1 : 1;
    if (index < 1)
        index = count;
    else if (index > count)
        index = 1;
    if (host_.clearBackspaceArmed)
        host_.clearBackspaceArmed();
    core_.Chat.SendChatLine(items[static_cast<std::size_t>(index - 1)], true, kRecallChannel);
    tag = 0;
    timer.Start();
}

} // namespace vp
