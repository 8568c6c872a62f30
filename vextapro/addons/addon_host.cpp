/*
 * Implements the add-on host over a store of named interface values. Once ResetInterface has run,
 * tmrAddon polls every 200 ms: one snapshot of the request values drives registration,
 * unregistration, pop-up, pop-off, wide console, page display and release, and each request acted
 * on is written back empty so it is handled once. The console menu calls the mode-4 methods to
 * draw the list or open an add-on page and routes keys through ForwardKey, which writes them to
 * Cursor. clbAddOns and paths_ are parallel lists that Register and Unregister keep in step; the
 * check marks are mirrored into the AddOnStartup section, which the one-shot start pass reads to
 * launch programs. popUp_ and rememberedMode_ tie PopUp, PopOff and TakePopUpMode together, while
 * pageActive_ and released_ decide whether a key reaches the add-on.
 */
#include "addon_host.h"

#include "core/settings.h"

#include "common/addon_protocol.h"
#include "common/paths.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vp {

namespace ap = addon;

namespace {

// Characters beyond this count of a command line are dropped, not the whole line.
constexpr std::size_t kMaxTypedLine = 256;
constexpr int kChatChannel = 5;

// A name the settings file can hold as a key of AddOnStartup: no "=", not read as a section
// header or a comment, no blanks at its ends (the system would trim them).
bool CanBeSettingsKey(std::string_view name) {
    return !name.empty() && name.find('=') == std::string_view::npos && name.front() != '[' &&
           name.front() != ';' && name.front() != ' ' && name.back() != ' ';
}

// A program path as the settings file can hold it: one line. Anything else counts as no path.
std::string StorablePath(std::string path) {
    // Any byte below 32 (tab, CR, LF) makes the path count as none; the add-on still registers,
    // but clbAddOnsClick will not let it keep a start mark.
    const bool oneLine =
        std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    return oneLine ? path : std::string();
}

} // namespace

// Shift is tested first, so DownList with Shift and Ctrl both held gives kShiftDownList.
std::string_view AddOnKeyCommand(ConsoleKey key, bool shift, bool ctrl) {
    switch (key) {
    case ConsoleKey::UpLevel:
        return shift ? "" : (ctrl ? ap::kCntrlUpLevel : ap::kUpLevel);
    case ConsoleKey::DownLevel:
        return shift ? "" : (ctrl ? ap::kCntrlDownLevel : ap::kDownLevel);
    case ConsoleKey::UpList:
        return shift ? ap::kShiftUpList : (ctrl ? ap::kCntrlUpList : ap::kUpList);
    case ConsoleKey::DownList:
        return shift ? ap::kShiftDownList : (ctrl ? ap::kCntrlDownList : ap::kDownList);
    }
    return "";
}

// The timer and check-list lambdas capture this; copying is deleted so the captured pointer keeps
// naming this object.
AddOnHost::AddOnHost(Core& core, ConsolePages& console, ChatOutput& chat, AddOnHostNeeds needs)
    : tmrAddon(core.services.timers, "tmrAddon", 200, true),
      tmrStartAddon(core.services.timers, "tmrStartAddon", 200, true), core_(core), console_(console),
      chat_(chat), needs_(std::move(needs)) {
    tmrAddon.OnTimer = [this] { tmrAddonTimer(); };
    tmrStartAddon.OnTimer = [this] { tmrStartAddonTimer(); };
    clbAddOns.OnClickCheck = [this] { clbAddOnsClick(); };
}

void AddOnHost::Write(std::string_view name, std::string_view text) {
    core_.services.addOnInterface.WriteInterfaceValue(name, text);
}

// ---- The interface -----------------------------------------------------------------------------

void AddOnHost::ResetInterface() {
    for (const std::string_view name : ap::kClearedAtHostStart)
        Write(name, "");
    Write(ap::kVextaProStartUp, ap::kHostRunning);
    Write(ap::kListHighLight, ap::kNoHighlight);
    // Until this flag is set PollAddOns returns at once, so values left in the store from before
    // are never acted on.
    interfaceReset_ = true;
}

AddOnHost::Snapshot AddOnHost::ReadInterface() {
    InterfaceStore& values = core_.services.addOnInterface;
    const auto read = [&values](std::string_view name) { return values.ReadInterfaceValue(name); };
    return {read(ap::kAppReg),        read(ap::kAppExe),       read(ap::kAppUnReg),
            read(ap::kActiveAddOn),   read(ap::kDataReady),    read(ap::kAddOnRelease),
            read(ap::kListHighLight), read(ap::kRequestPopUp), read(ap::kRequestPopOff),
            read(ap::kRequestWide)};
}

void AddOnHost::PollAddOns() {
    if (!interfaceReset_) // the interface is not ours before the reset
        return;
    // Every decision of this poll uses this one reading; values the poll writes itself, such as
    // ActiveAddOn in PopUp, are seen only on the next poll.
    const Snapshot s = ReadInterface();
    highlight_ = s.highlight;
    if (!s.appReg.empty())
        Register(s.appReg, s.appExe);
    if (!s.appUnReg.empty())
        Unregister(s.appUnReg, s.active);
    if (!s.popUp.empty())
        PopUp(s.popUp);
    if (!s.popOff.empty())
        PopOff(s.popOff, s.active);
    if (!s.wide.empty()) {
        if (needs_.setWideConsole)
            needs_.setWideConsole(s.wide == ap::kWideOn);
        Write(ap::kRequestWide, "");
    }
    // Pages and releases follow ActiveAddOn as this poll read it: a pop-up of this poll counts
    // from the next one.
    if (!s.active.empty() && s.dataReady == s.active) {
        CopyPage();
        ShowAddOnPage();
    }
    if (!s.active.empty() && s.release == s.active) {
        Write(ap::kAddOnRelease, "");
        // Makes ForwardKey hand the next up-level key back to the menu.
        released_ = true;
        if (needs_.addOnReleased)
            needs_.addOnReleased();
    }
}

void AddOnHost::Register(const std::string& name, const std::string& exe) {
    // A name that cannot stand in the add-on list (empty, a comma, control characters) is not
    // taken; the request is cleared all the same.
    if (ap::IsValidAddOnName(name)) {
        // A name already listed keeps its first entry and its first path; only the menu refresh
        // and the mark run again.
        int index = clbAddOns.IndexOf(name);
        if (index < 0) {
            clbAddOns.Add(name);
            // Pushed in step with Add, so paths_[i] always belongs to list item i.
            paths_.push_back(StorablePath(exe));
            PublishAddOnList();
            index = static_cast<int>(clbAddOns.Count()) - 1;
            core_.Debug("VextaPro: Addon registered: " + name);
        }
        ReapplyAddOnMenu();
        // autoStart_ stays empty until the start pass has run, so an add-on that registers earlier
        // gets no mark.
        if (std::find(autoStart_.begin(), autoStart_.end(), name) != autoStart_.end())
            clbAddOns.SetChecked(static_cast<std::size_t>(index), true);
    }
    // Cleared even for a rejected name, so the same bad request is not read again on every poll.
    Write(ap::kAppReg, "");
    Write(ap::kAppExe, "");
}

void AddOnHost::Unregister(const std::string& name, const std::string& active) {
    const int index = clbAddOns.IndexOf(name);
    if (index >= 0) {
        clbAddOns.Delete(static_cast<std::size_t>(index));
        // Erasing at the same index keeps paths_ parallel to the list.
        paths_.erase(paths_.begin() + index);
        core_.Debug("VextaPro: Addon unregistered: " + name);
    }
    if (name == active) {
        SetPageActive(false);
        if (needs_.resetMenu)
            needs_.resetMenu();
        Write(ap::kActiveAddOn, "");
    }
    PublishAddOnList();
    ReapplyAddOnMenu();
    Write(ap::kAppUnReg, "");
}

void AddOnHost::PopUp(const std::string& name) {
    Write(ap::kActiveAddOn, name);
    Write(ap::kRequestPopUp, "");
    // A second pop-up before the pilot moved keeps the menu the first one left.
    if (!popUp_)
        rememberedMode_ = needs_.menuMode ? needs_.menuMode() : 0;
    if (needs_.setMenuMode)
        needs_.setMenuMode(kAddOnMenuMode);
    popUp_ = true;
    console_.ShowConsole();
}

void AddOnHost::PopOff(const std::string& name, const std::string& active) {
    if (name == active) {
        Write(ap::kActiveAddOn, "");
        SetPageActive(false);
        // Without a pending pop-up the menu stays where it is.
        const int mode = popUp_ ? rememberedMode_ : (needs_.menuMode ? needs_.menuMode() : 0);
        popUp_ = false;
        if (needs_.setMenuMode)
            needs_.setMenuMode(mode);
        // Level 0 of mode 4 is the one where ShowAddOnMenuPage draws nothing and clears the active
        // add-on.
        if (mode == kAddOnMenuMode && needs_.setMenuLevel)
            needs_.setMenuLevel(0);
        if (needs_.showMenuPage)
            needs_.showMenuPage();
        console_.HideConsole();
    }
    Write(ap::kRequestPopOff, "");
}

void AddOnHost::CopyPage() {
    InterfaceStore& values = core_.services.addOnInterface;
    page_.title = values.ReadInterfaceValue(ap::kTitle);
    // Line n goes to entry n, so entry 0 stays empty and HighlightedLine's 0 selects an empty line
    // in TypeAddOnLine.
    for (int n = 1; n <= ap::kPageLines; ++n)
        page_.lines[static_cast<std::size_t>(n)] = values.ReadInterfaceValue(ap::LineValueName(n));
}

void AddOnHost::ReapplyAddOnMenu() {
    // Only the list page shows the add-ons. On an add-on's own page, and while a pop-up shows
    // one, the list is not on the console and the active add-on stays as it is.
    if (popUp_ || !needs_.menuMode || !needs_.menuLevel || !needs_.showMenuPage)
        return;
    if (needs_.menuMode() == kAddOnMenuMode && needs_.menuLevel() == 1)
        needs_.showMenuPage();
}

void AddOnHost::PublishAddOnList() {
    Write(ap::kAddOnRegList, ap::FormatRegList(clbAddOns.Items()));
}

int AddOnHost::HighlightedLine() const {
    int n = 0;
    const char* first = highlight_.data();
    const char* last = first + highlight_.size();
    const auto [end, error] = std::from_chars(first, last, n);
    // The whole string must be a number in range: "7" gives 7 and "07" gives 7, while "7x", "+3",
    // "", "0" and "16" all give 0.
    if (error != std::errc() || end != last || n < 1 || n > ap::kPageLines)
        return 0;
    return n;
}

void AddOnHost::ShowAddOnPage() {
    // Cleared first, so the page is drawn again only when the add-on sets DataReady anew.
    Write(ap::kDataReady, "");
    console_.SizeConsoleLines(ap::kPageLines);
    console_.ClearConsoleLines();
    console_.SetConsoleTitle(page_.title);
    // Empty lines are added as well, so the console always gets kPageLines rows.
    for (int n = 1; n <= ap::kPageLines; ++n) {
        std::string_view line = page_.lines[static_cast<std::size_t>(n)];
        if (!line.empty() && line.front() == ap::kCommandLineMark)
            line.remove_prefix(1);
        console_.AddConsoleLine(line, 5);
    }
    console_.SetConsoleSelection(HighlightedLine() - 1);
}

void AddOnHost::TypeAddOnLine() {
    std::string text;
    // No highlight gives index 0, the always-empty entry, so an empty line is sent.
    const std::string& line = page_.lines[static_cast<std::size_t>(HighlightedLine())];
    if (!line.empty() && line.front() == ap::kCommandLineMark) {
        // The line is the add-on's text (a downloaded station name, coordinates): it is typed as
        // characters only, never as the codes that press Enter, Esc, function keys or modifiers.
        for (const char c : std::string_view(line).substr(1)) {
            const auto code = static_cast<unsigned char>(c);
            // Control characters and every byte from kCodeF1 upward are skipped; once
            // kMaxTypedLine characters are kept, the rest of the line is dropped.
            if (code >= 32 && code < kCodeF1 && text.size() < kMaxTypedLine)
                text += c;
        }
    }
    // Sent even when text is empty.
    chat_.SendChatLine(text, true, kChatChannel);
}

// ---- The console menu's mode 4 -----------------------------------------------------------------

bool AddOnHost::ShowAddOnMenuPage(int level, int selection, std::string_view modeName) {
    switch (level) {
    case 1:
        return ShowAddOnListPage(modeName, selection);
    case 2:
        return OpenAddOnPage(selection);
    // Level 0 and any other value, negative ones included, land here.
    default:
        ClearActiveAddOn();
        return false;
    }
}

bool AddOnHost::ShowAddOnListPage(std::string_view modeName, int selection) {
    ClearActiveAddOn();
    // ClearActiveAddOn has already run, so a false return still leaves no active add-on.
    if (clbAddOns.Count() == 0)
        return false;
    console_.SizeConsoleLines(static_cast<int>(clbAddOns.Count()));
    console_.ClearConsoleLines();
    std::string title = "[";
    title.append(modeName).append("]");
    console_.SetConsoleTitle(title);
    for (const std::string& name : clbAddOns.Items())
        console_.AddConsoleLine(name, 5);
    console_.SetConsoleSelection(selection);
    return true;
}

bool AddOnHost::OpenAddOnPage(int selection) {
    if (selection < 0 || static_cast<std::size_t>(selection) >= clbAddOns.Count())
        return false;
    SetPageActive(true);
    released_ = false;
    // The console keeps showing the list until a poll sees DataReady equal to this name.
    Write(ap::kActiveAddOn, clbAddOns.Items()[static_cast<std::size_t>(selection)]);
    return true;
}

void AddOnHost::ClearActiveAddOn() {
    SetPageActive(false);
    Write(ap::kActiveAddOn, "");
}

void AddOnHost::SetPageActive(bool on) {
    pageActive_ = on;
    if (needs_.setConsoleAddOnActive)
        needs_.setConsoleAddOnActive(on);
}

std::optional<int> AddOnHost::TakePopUpMode() {
    if (!popUp_)
        return std::nullopt;
    // One-shot: a second call returns nothing until the next PopUp.
    popUp_ = false;
    return rememberedMode_;
}

bool AddOnHost::ForwardKey(ConsoleKey key, bool shift, bool ctrl) {
    // Cleared before the page checks, so it happens even when the menu keeps the key.
    if (key == ConsoleKey::DownLevel)
        released_ = false;
    if (!pageActive_ || !console_.ConsoleShown())
        return false;
    if (key == ConsoleKey::UpLevel && released_)
        return false;
    const std::string_view command = AddOnKeyCommand(key, shift, ctrl);
    // Empty only for Shift with a level key, which the menu uses to scroll sideways.
    if (command.empty())
        return false;
    SendKeyCommand(command);
    return true;
}

void AddOnHost::SendKeyCommand(std::string_view command) {
    Write(ap::kCursor, command);
    // Only the plain down-level command types a line; CntrlDownLevel is just written to Cursor.
    if (command == ap::kDownLevel) {
        released_ = false;
        TypeAddOnLine();
    }
}

// ---- The Setup tab's add-on list ---------------------------------------------------------------

void AddOnHost::clbAddOnsClick() {
    for (std::size_t i = 0; i < clbAddOns.Count(); ++i) {
        const std::string& name = clbAddOns.Items()[i];
        // A marked add-on with a path and a key-able name is written; every other entry is
        // unticked and its key deleted.
        if (clbAddOns.Checked(i) && !paths_[i].empty() && CanBeSettingsKey(name)) {
            core_.ini.WriteString(settings::kAddOnStartup, name, paths_[i]);
            continue;
        }
        clbAddOns.SetChecked(i, false);
        // A name that cannot be a key was never written, so there is nothing to delete.
        if (CanBeSettingsKey(name))
            core_.ini.DeleteKey(settings::kAddOnStartup, name);
    }
}

// ---- The start pass ----------------------------------------------------------------------------

void AddOnHost::tmrStartAddonTimer() {
    StartPassState = StartPass::Running;
    // Stopped at once so the pass runs a single time.
    tmrStartAddon.Stop();
    // With Shift held the section is not read, so autoStart_ stays empty and registering add-ons
    // get no marks.
    if (!core_.ShiftKeyDown()) {
        autoStart_ = core_.ini.ReadSectionKeys(settings::kAddOnStartup);
        for (const std::string& name : autoStart_) {
            if (core_.services.windows.FindTopLevel(name) != 0) // running already
                continue;
            const std::string path = core_.ini.ReadString(settings::kAddOnStartup, name, "");
            core_.Log.AppendLogReporting("Starting Addon " + name, core_.view);
            // An empty path and a failed launch are logged the same way; the pass then goes on
            // with the next name.
            if (path.empty() || !core_.services.shell.Execute(path, "", DirectoryOf(path))) {
                core_.Debug("VextaPro: Addon " + name + " could not be started: " + path);
                core_.Log.AppendLogReporting("Addon " + name + " could not be started: " + path, core_.view);
            }
        }
    }
    // Done is reached after a skipped pass or failed launches too.
    StartPassState = StartPass::Done;
}

// ---- Closing -----------------------------------------------------------------------------------

void AddOnHost::FormClose() {
    InterfaceStore& values = core_.services.addOnInterface;
    values.WriteInterfaceValue(ap::kVextaProStartUp, ap::kHostStopped);
    values.DeleteInventoryKey();
}

} // namespace vp
