/*
 * The console's menu works as a stack of levels: level 0 lists the modes, and each mode goes as
 * deep as its entry in the main menu allows. The level and list keys reach it through the core's
 * key router. MenuUpLevel and MenuDownLevel change Level, and ShowPageForLevel then draws the page
 * for CurrentMode, through ConsolePages or the host's market, web, radar and add-on hooks.
 * Selection holds the highlighted line of each level. The data lists parse MenuText into groups,
 * sections and items; choosing an item types a /selvane line into the chat and sets SelvanePending
 * until MarkChosenItem marks that item.
 */
#include "console_menu.h"

#include "menu_text.h"

#include "core/coordinates.h"
#include "core/key_map.h"

#include "common/addon_protocol.h"
#include "common/text.h"

#include <algorithm>
#include <utility>

namespace vp {

namespace {

// Colour codes for the console lines: kNormal for plain lines, kMarked for chosen items and for
// the one-line notices of the pilot log.
constexpr unsigned char kNormal = 5;
constexpr unsigned char kMarked = 3;
// An item text starting with this mark is a chat command in the Information Database; the mark is
// dropped wherever the text is shown or sent.
constexpr char kItemCommandMark = '&';
constexpr char kSelvaneCommand[] = "/selvane ";
constexpr int kChatChannel = 5;
// The console line buffer of the mode-selection page: room for any of the main menu's pages.
constexpr int kMenuLineBuffer = 100;

// Calls a host hook only when it is set, so any hook may be left empty.
template <typename F, typename... A>
void Run(const F& f, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
}

// For example "&/who" becomes "/who"; an empty or unmarked item is returned unchanged.
std::string_view WithoutCommandMark(std::string_view item) {
    return !item.empty() && item.front() == kItemCommandMark ? item.substr(1) : item;
}

// Depends on the data-list modes being numbered one after another, from Mining to Information.
bool IsDataListMode(int mode) {
    return mode >= kModeMining && mode <= kModeInformation;
}

} // namespace

// Each backslash-separated word is "Name,Depth". For example "Market Database,3" gives the name
// "Market Database" and depth 3, and a word without a comma keeps depth 0.
std::vector<TMenuRec> ParseMainMenu(std::string_view text) {
    std::vector<TMenuRec> menu;
    for (const std::string& word : AllWords(text, '\\')) {
        const std::size_t comma = word.find(',');
        TMenuRec entry{word.substr(0, comma), 0};
        if (comma != std::string::npos)
            entry.Depth = ParseProfileInt(word.substr(comma + 1), 0);
        menu.push_back(std::move(entry));
    }
    return menu;
}

// The menu is parsed before SetMode, which indexes MainMenu, and the keys are registered last.
ConsoleMenu::ConsoleMenu(Core& core, ConsolePages& pages, MenuHost host)
    : core_(core), pages_(pages), host_(std::move(host)) {
    MainMenu = ParseMainMenu(kMainMenuText);
    SetMode(kModeMining);
    RegisterKeys();
}

// ---- Keys ----------------------------------------------------------------------------------------

// The level and list keys act only while the console is shown; while an add-on page has the
// keys they go to the add-on instead (Shift with a level key still scrolls the lines).
void ConsoleMenu::RegisterKeys() {
    KeyRouter& router = core_.Router;
    router.Add(KeyStep::Navigation, KeyMatch::Mapped(kmUpLevel), [this](const KeyEvent&) {
        if (pages_.ConsoleShown())
            UpLevelKey();
    });
    router.Add(KeyStep::Navigation, KeyMatch::Mapped(kmDownLevel), [this](const KeyEvent&) {
        if (pages_.ConsoleShown())
            DownLevelKey();
    });
    router.Add(KeyStep::Navigation, KeyMatch::Mapped(kmUpList), [this](const KeyEvent&) {
        if (pages_.ConsoleShown())
            ListKey(false);
    });
    router.Add(KeyStep::Navigation, KeyMatch::Mapped(kmDownList), [this](const KeyEvent&) {
        if (pages_.ConsoleShown())
            ListKey(true);
    });
    // Next Selvane is routed whether or not the console is shown; NextSelvane itself returns while
    // the console is shown.
    router.Add(KeyStep::NextSelvane, KeyMatch::Mapped(kmNextSel), [this](const KeyEvent&) { NextSelvane(); });
}

// Shift scrolls sideways even on an add-on page. Once AddOnReleased is set, up-level leaves the
// add-on page instead of sending it the key; Ctrl chooses the Ctrl variant of the add-on command.
void ConsoleMenu::UpLevelKey() {
    const HeldKeys& held = core_.Held;
    if (held.ShiftHeld)
        MenuScrollSideways(true);
    else if (AddOnPageActive && !AddOnReleased)
        Run(host_.addOns.sendKey, held.CtrlHeld ? addon::kCntrlUpLevel : addon::kUpLevel);
    else
        MenuUpLevel();
}

void ConsoleMenu::DownLevelKey() {
    const HeldKeys& held = core_.Held;
    // A down-level key always clears the release, so the add-on page takes the up-level key again.
    AddOnReleased = false;
    if (held.ShiftHeld)
        MenuScrollSideways(false);
    else if (AddOnPageActive)
        Run(host_.addOns.sendKey, held.CtrlHeld ? addon::kCntrlDownLevel : addon::kDownLevel);
    else
        MenuDownLevel();
}

void ConsoleMenu::ListKey(bool down) {
    const HeldKeys& held = core_.Held;
    if (AddOnPageActive) {
        // Shift outranks Ctrl, which outranks a plain key, giving one of six add-on commands.
        const char* command = held.ShiftHeld  ? (down ? addon::kShiftDownList : addon::kShiftUpList)
                              : held.CtrlHeld ? (down ? addon::kCntrlDownList : addon::kCntrlUpList)
                                              : (down ? addon::kDownList : addon::kUpList);
        Run(host_.addOns.sendKey, command);
        return;
    }
    if (held.ShiftHeld)
        MenuPageSelection(down);
    else
        MenuMoveSelection(down);
    // ItemNumber follows the highlighted line, one-based, so SelectItem and NextSelvane start from
    // it.
    ItemNumber = Selection[static_cast<std::size_t>(Level)] + 1;
}

// ---- Building and levels ---------------------------------------------------------------------------

void ConsoleMenu::BuildConsoleMenu() {
    // Sizes the line buffer and clears every remembered position, then draws the mode-selection
    // page through MenuUpLevel, since Level is 0 and cannot go lower.
    pages_.SizeConsoleLines(kMenuLineBuffer);
    MainMenu = ParseMainMenu(kMainMenuText);
    Level = 0;
    Selection.fill(0);
    GroupIndex = SectionIndex = ItemIndex = 0;
    GroupNumber = SectionNumber = ItemNumber = 1;
    MarketType = MarketItem = 0;
    SetMode(kModeMining);
    MenuUpLevel();
}

void ConsoleMenu::SetMode(int mode) {
    // An out-of-range mode falls back to Mining; with an empty MainMenu the name stays empty.
    if (mode < 0 || static_cast<std::size_t>(mode) >= MainMenu.size())
        mode = kModeMining;
    CurrentMode = mode;
    CurrentModeName = MainMenu.empty() ? std::string() : MainMenu[static_cast<std::size_t>(mode)].Name;
}

// The deepest level the current mode may reach, or 0 when the mode has no menu entry.
int ConsoleMenu::Depth() const {
    return static_cast<std::size_t>(CurrentMode) < MainMenu.size()
               ? MainMenu[static_cast<std::size_t>(CurrentMode)].Depth
               : 0;
}

// Keeps the flag and the host's hook in step.
void ConsoleMenu::SetAddOnPageActive(bool on) {
    AddOnPageActive = on;
    Run(host_.addOnPageActive, on);
}

void ConsoleMenu::WriteActiveAddOn(std::string_view name) {
    core_.services.addOnInterface.WriteInterfaceValue(addon::kActiveAddOn, name);
}

// Restores the mode saved by PopUpAddOnMenu; a mode taken from the add-ons' host afterwards wins
// over it.
void ConsoleMenu::ReturnFromPopUp() {
    if (PopUpActive) {
        SetMode(PopUpRememberedMode);
        PopUpActive = false;
    }
    if (host_.addOns.takePopUpMode)
        if (const std::optional<int> mode = host_.addOns.takePopUpMode())
            SetMode(*mode);
}

// Each level change clears the sideways scroll. Level stops at 0, and the page is drawn with
// returning set, so it highlights the remembered line again.
void ConsoleMenu::MenuUpLevel() {
    ReturnFromPopUp();
    HorizontalOffset = 0;
    pages_.SetHorizontalOffset(0);
    if (CurrentMode != kModeAddOns)
        WriteActiveAddOn("");
    if (Level > 0)
        --Level;
    SetAddOnPageActive(false);
    ShowPageForLevel(true);
}

void ConsoleMenu::MenuDownLevel() {
    ReturnFromPopUp();
    HorizontalOffset = 0;
    pages_.SetHorizontalOffset(0);
    // On the mode list, the highlighted line becomes the mode before going deeper.
    if (Level == 0) {
        WriteActiveAddOn("");
        SetMode(Selection[0]);
    }
    const int from = Level;
    // At the mode's depth Level stays put and the same level's page is drawn again.
    if (Level < Depth())
        ++Level;
    SetAddOnPageActive(false);
    // What the deeper page of a feature starts from.
    if (from != Level) {
        if (CurrentMode == kModeMarket && Level == 2)
            MarketType = Selection[1];
        if (CurrentMode == kModeMarket && Level == 3) {
            MarketItem = Selection[2];
            Selection[3] = 0;
        }
        if (CurrentMode == kModeAddOns && Level == 2)
            GroupIndex = Selection[1]; // the add-on list highlights it again on the way back
    }
    ShowPageForLevel(false);
}

void ConsoleMenu::ShowPageForLevel(bool returning) {
    const auto level = static_cast<std::size_t>(Level);
    switch (CurrentMode) {
    case kModeMining:
    case kModePattern:
    case kModeInformation:
        ShowDataListPage(returning);
        return;
    case kModeMarket:
        if (Level == 0) {
            ShowModeSelectionPage();
        } else if (!host_.market.showPage) {
            FallBackToModeSelection();
        } else {
            const int highlight = Level == 1 ? MarketType : Level == 2 ? MarketItem : Selection[level];
            if (Level < 3)
                Selection[level] = highlight;
            // The host's false means no page (no data, or a line not in the table), so the menu
            // climbs a level; at level 0 the mode page is always drawn, which ends the climb.
            if (!host_.market.showPage(Level, CurrentModeName, MarketType, MarketItem, highlight, returning))
                MenuUpLevel();
        }
        return;
    case kModeAddOns:
        if (Level == 0) {
            WriteActiveAddOn("");
            ShowModeSelectionPage();
        } else if (Level == 1) {
            WriteActiveAddOn("");
            ShowAddOnListPage();
        } else {
            const std::vector<std::string> names =
                host_.addOns.names ? host_.addOns.names() : std::vector<std::string>{};
            const auto chosen = static_cast<std::size_t>(Selection[1]);
            // Selection[1] may point past the current add-on names.
            if (chosen >= names.size()) { // the add-on went away meanwhile
                FallBackToModeSelection();
                return;
            }
            SetAddOnPageActive(true);
            WriteActiveAddOn(names[chosen]);
        }
        return;
    case kModeWeb:
        if (Level == 0) {
            ShowModeSelectionPage();
        } else if (Level == 1) {
            // BrowserPageShown is true only while the web page itself is shown, and is cleared
            // again when the host cannot show it.
            BrowserPageShown = false;
            if (!host_.web.showListPage || !host_.web.showListPage(Selection[1], returning))
                FallBackToModeSelection();
        } else {
            BrowserPageShown = true;
            if (!host_.web.showWebPage || !host_.web.showWebPage(Selection[1])) {
                BrowserPageShown = false;
                FallBackToModeSelection();
            }
        }
        return;
    case kModePilotLog:
        if (Level == 0)
            ShowModeSelectionPage();
        else
            ShowPilotLogPage();
        return;
    case kModeRadar:
        if (Level == 0) {
            ShowModeSelectionPage();
        } else if (Level == 1) {
            if (!host_.radar.showOptionsPage || !host_.radar.showOptionsPage(CurrentModeName, Selection[1]))
                FallBackToModeSelection();
        } else {
            // Level 2 of the radar carries out the highlighted option and returns straight to the
            // options page.
            Run(host_.radar.carryOutOption, Selection[1]);
            MenuUpLevel();
        }
        return;
    default:
        ShowModeSelectionPage();
    }
}

// Keeps the mode, so the mode-selection page highlights it.
void ConsoleMenu::FallBackToModeSelection() {
    Level = 0;
    ShowModeSelectionPage();
}

// ---- Pages of the menu's own ------------------------------------------------------------------------

void ConsoleMenu::ShowLines(std::string_view title, const std::vector<std::string>& lines,
                            unsigned char colorCode, int highlight) {
    // The lines are added before the selection is set, so the highlight lands on a line that
    // exists.
    pages_.ClearConsoleLines();
    pages_.SizeConsoleLines(static_cast<int>(lines.size()));
    for (const std::string& line : lines)
        pages_.AddConsoleLine(line, colorCode);
    pages_.SetConsoleTitle(title);
    pages_.SetConsoleSelection(highlight);
}

void ConsoleMenu::ShowModeSelectionPage() {
    Run(host_.web.leavePages);
    BrowserPageShown = false;
    // The list keys on level 0 start from the current mode's line.
    Selection[static_cast<std::size_t>(Level)] = CurrentMode;
    std::vector<std::string> names;
    for (const TMenuRec& entry : MainMenu)
        names.push_back(entry.Name);
    ShowLines(kSelectModeTitle, names, kNormal, CurrentMode);
}

void ConsoleMenu::ShowAddOnListPage() {
    const std::vector<std::string> names =
        host_.addOns.names ? host_.addOns.names() : std::vector<std::string>{};
    // With no add-on names, the mode-selection page is drawn instead.
    if (names.empty()) { // nothing to show: no add-on is registered
        FallBackToModeSelection();
        return;
    }
    // GroupIndex is the add-on line that MenuDownLevel remembered.
    Selection[1] = GroupIndex;
    ShowLines("[" + CurrentModeName + "]", names, kNormal, GroupIndex);
}

void ConsoleMenu::ShowPilotLogPage() {
    const std::string title = "[" + CurrentModeName + "]";
    const CommandLog& log = core_.Log;
    // A disabled logger or an empty log shows a single marked line with the highlight on it.
    if (!log.LogEnabled)
        ShowLines(title, {kLoggerOffLine}, kMarked, 0);
    else if (log.lbLogFile.Count() == 0)
        ShowLines(title, {kEmptyLogLine}, kMarked, 0);
    else
        ShowLines(title, log.lbLogFile.Items(), kNormal, Selection[1]);
}

void ConsoleMenu::SetStatus(std::string_view text) {
    // The copy is checked by ShowDataListPage and appended to the Next Selvane command.
    StatusLine = std::string(text);
    pages_.SetConsoleStatusLine(text);
}

// ---- The data lists -----------------------------------------------------------------------------------

void ConsoleMenu::ShowDataListPage(bool returning) {
    // No list handle gives empty text and no groups.
    const DataListHandle list = host_.dataList ? host_.dataList(CurrentMode + 1) : nullptr;
    MenuText = list ? list->MenuText : std::string();
    GroupCount = list ? list->GroupCount : 0;
    ListNoData = list && list->NoData;
    InfoMode = CurrentMode == kModeInformation;
    // An Information Database without groups is still loading.
    if (InfoMode && GroupCount < 1) {
        // The Database List is still loading: the pilot stays on the mode-selection page, told so.
        MenuText = kLoadingDataText;
        Level = 0;
        SelvaneListActive = false;
        SetStatus(kLoadingDataText);
        ShowModeSelectionPage();
        return;
    }
    // Clears the status only if it still holds the loading notice.
    if (StatusLine == kLoadingDataText)
        SetStatus("");
    switch (Level) {
    case 0:
        SelvaneListActive = false;
        ShowModeSelectionPage();
        return;
    case 1:
        ShowGroupsPage();
        return;
    case 2:
        ShowSectionsPage(returning);
        return;
    case 3:
        ShowItemsPage(returning);
        return;
    default:
        ChooseItem();
    }
}

void ConsoleMenu::ShowGroupsPage() {
    Selection[1] = GroupIndex;
    // The group names are the texts between '(' and ')' in MenuText, GroupCount of them.
    ShowLines("[" + CurrentModeName + "]", AllBetween(MenuText, '(', ')', GroupCount), kNormal, GroupIndex);
}

void ConsoleMenu::ShowSectionsPage(bool returning) {
    SetStatus("");
    // A list without data has no sections, so the menu goes back up.
    if (ListNoData) {
        MenuUpLevel();
        return;
    }
    // On the way back the group already parsed is reused; otherwise the chosen group's text is cut
    // out, its name taken, and its sections counted.
    if (!returning) {
        GroupIndex = Selection[1];
        GroupNumber = GroupIndex + 1;
        GroupText = ExtractWord(GroupNumber, MenuText, CharSet{'('});
        GroupName = ExtractWord(1, GroupText, CharSet{'(', ')'});
        DeleteThrough(GroupText, '[');
        SectionCount = WordCount(GroupText, CharSet{'['});
        ResetItemMarks();
    }
    Selection[2] = SectionIndex;
    ShowLines("[" + GroupName + "]", AllBetween(GroupText, '[', ']', SectionCount), kNormal, SectionIndex);
}

void ConsoleMenu::SelectSection() {
    SectionIndex = Selection[2];
    SectionNumber = SectionIndex + 1;
    // Zero makes SelectItem start from the first item.
    ItemNumber = 0;
    SectionText = ExtractWord(SectionNumber, GroupText, CharSet{'['});
    SectionName = ExtractWord(1, SectionText, CharSet{'[', ']'});
    DeleteThrough(SectionText, '\\');
    ItemCount = WordCount(SectionText, CharSet{'\\'});
    ResetItemMarks();
}

// Line colours come from ItemMarks, so items already chosen show marked. The Information Database
// only highlights the line, while the other lists also show the DFLR of that line.
void ConsoleMenu::ShowItemsPage(bool returning) {
    if (!returning)
        SelectSection();
    const std::vector<std::string> items = AllWords(SectionText, '\\');
    pages_.ClearConsoleLines();
    pages_.SizeConsoleLines(static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        pages_.AddConsoleLine(WithoutCommandMark(items[i]),
                              static_cast<unsigned char>(ItemMark(static_cast<int>(i) + 1)));
    pages_.SetConsoleTitle("[" + GroupName + "/" + SectionName + "]");
    Selection[3] = ItemIndex;
    if (InfoMode)
        pages_.SetConsoleSelection(ItemIndex);
    else
        ShowDflr(pages_.ConsoleLineText(ItemIndex));
}

// Item numbers are one-based and index ItemMarks directly; any number outside it reads as kNormal.
int ConsoleMenu::ItemMark(int itemNumber) const {
    return itemNumber >= 0 && static_cast<std::size_t>(itemNumber) < ItemMarks.size()
               ? ItemMarks[static_cast<std::size_t>(itemNumber)]
               : kNormal;
}

// Selects the section first if none is parsed yet, and clamps the item number to at least 1. It
// returns false when the section has no such item.
bool ConsoleMenu::SelectItem() {
    if (SectionText.empty())
        SelectSection();
    if (ItemNumber < 1)
        ItemNumber = 1;
    SelectedItemText = ExtractWord(ItemNumber, SectionText, CharSet{'\\'});
    ItemIsCommand = InfoMode && !SelectedItemText.empty() && SelectedItemText.front() == kItemCommandMark;
    return !SelectedItemText.empty();
}

// Level 4: the highlighted item is typed into the chat (in the Information Database only an item
// that is a chat command); the items page stays the current page.
void ConsoleMenu::ChooseItem() {
    SelvaneListActive = true;
    ItemIndex = Selection[3];
    ItemNumber = ItemIndex + 1;
    // Level goes back to 3 so the items page remains the menu's page.
    Level = 3;
    // A section without items (a reloaded list forgets the chosen one) types nothing.
    if (!SelectItem())
        return;
    if (InfoMode) {
        // In the Information Database only a marked command is sent, without its mark.
        if (ItemIsCommand) {
            pages_.HideConsole();
            core_.Chat.SendChatLine(WithoutCommandMark(SelectedItemText), true, kChatChannel);
        }
    } else {
        pages_.HideConsole();
        LastPositionCommand = kSelvaneCommand + SelectedItemText;
        // The line is "/selvane " plus the item text, and the item's mark is passed as the third
        // argument.
        core_.Chat.SendChatLine(LastPositionCommand, true, ItemMark(ItemNumber));
    }
    // Stays set until MarkChosenItem or ResetListSelection clears it.
    core_.Program.SelvanePending = true;
}

void ConsoleMenu::ResetItemMarks() {
    // Holds ItemCount+1 entries, so item numbers 1..ItemCount index it directly; a negative count
    // still leaves one entry.
    ItemMarks.assign(static_cast<std::size_t>(std::max(ItemCount, 0)) + 1, kNormal);
}

void ConsoleMenu::ResetListSelection() {
    // With SectionText empty, the next SelectItem parses the section again.
    GroupText.clear();
    SectionText.clear();
    GroupNumber = 0;
    SectionNumber = 0;
    core_.Program.SelvanePending = false;
}

// Marks the item chosen last and clears the pending flag.
void ConsoleMenu::MarkChosenItem() {
    if (ItemNumber >= 0 && static_cast<std::size_t>(ItemNumber) < ItemMarks.size())
        ItemMarks[static_cast<std::size_t>(ItemNumber)] = kMarked;
    core_.Program.SelvanePending = false;
    // The items page shows the mark at once (when it is still the page of the menu).
    if (IsDataListMode(CurrentMode) && Level == 3)
        ShowItemsPage(true);
}

// ---- DFLR ------------------------------------------------------------------------------------------------

void ConsoleMenu::ShowDflr(std::string_view lineText) {
    // The first three words of the line are read as coordinates in tenths. Any word that does not
    // parse blanks the status; otherwise it shows the distance from the DFLR point, or "---" when
    // that point is not valid.
    std::string words = CollapseSpaces(lineText);
    const auto x = ParseTenths(CutUpToSpace(words));
    const auto y = ParseTenths(CutUpToSpace(words));
    const auto z = ParseTenths(CutUpToSpace(words));
    if (!x || !y || !z) {
        SetStatus("");
    } else if (DflrValid) {
        SetStatus(" (DFLR " + FormatTenths(DistanceTenths(DflrX, DflrY, DflrZ, *x, *y, *z)) + "k)");
    } else {
        SetStatus(" (DFLR ---)");
    }
    pages_.SetConsoleSelection(Selection[static_cast<std::size_t>(Level)]);
}

void ConsoleMenu::ShowDflrOfHighlightedLine() {
    ShowDflr(pages_.ConsoleLineText(Selection[static_cast<std::size_t>(Level)]));
}

// ---- List moves ------------------------------------------------------------------------------------------

void ConsoleMenu::MenuMoveSelection(bool down) {
    MoveSelection(down, true);
}

void ConsoleMenu::MoveSelection(bool down, bool show) {
    // At level 3 the selection also moves while the console is hidden, which Next Selvane relies
    // on.
    if (!pages_.ConsoleShown() && Level != 3)
        return;
    const auto level = static_cast<std::size_t>(Level);
    const int count = pages_.ConsoleLineCount();
    int& selection = Selection[level];
    if (down)
        selection = selection + 1 >= count ? 0 : selection + 1;
    else if (!BrowserPageShown)
        selection = selection - 1 < 0 ? std::max(count - 1, 0) : selection - 1;

    if (show && !BrowserPageShown && count > 0) {
        if ((CurrentMode == kModeMining || CurrentMode == kModePattern) && Level == 3)
            ShowDflr(pages_.ConsoleLineText(selection));
        else
            pages_.SetConsoleSelection(selection);
    }

    const bool dataList = IsDataListMode(CurrentMode);
    switch (Level) {
    // A move on the mode list switches the mode at once and forgets every deeper position.
    case 0:
        SetMode(selection);
        Selection[1] = 0;
        MarketType = MarketItem = 0;
        GroupIndex = SectionIndex = ItemIndex = 0;
        break;
    case 1:
        if (dataList)
            GroupIndex = SectionIndex = ItemIndex = 0;
        if (CurrentMode == kModeMarket)
            MarketType = MarketItem = 0;
        break;
    case 2:
        if (dataList)
            SectionIndex = ItemIndex = 0;
        if (CurrentMode == kModeMarket)
            MarketItem = 0;
        // On the web page the list keys scroll it by 100.
        if (CurrentMode == kModeWeb)
            Run(host_.web.scrollPage, 0, down ? 100 : -100);
        break;
    case 3:
        if (dataList)
            ItemIndex = selection;
        break;
    default:
        break;
    }
}

// Seven single moves, each only while the selection is not yet on the last (first) line; the
// page is drawn once, after the last of them.
void ConsoleMenu::MenuPageSelection(bool down) {
    const auto level = static_cast<std::size_t>(Level);
    int steps = 0;
    for (int i = 0; i < kPageStep; ++i) {
        const int count = pages_.ConsoleLineCount();
        const int selection = Selection[level];
        if (down ? selection >= count - 1 : selection <= 0)
            break;
        MoveSelection(down, false);
        ++steps;
    }
    if (steps > 0 && !BrowserPageShown && pages_.ConsoleLineCount() > 0) {
        const int selection = Selection[level];
        if ((CurrentMode == kModeMining || CurrentMode == kModePattern) && Level == 3)
            ShowDflr(pages_.ConsoleLineText(selection));
        else
            pages_.SetConsoleSelection(selection);
    }
    ItemNumber = Selection[level] + 1;
}

void ConsoleMenu::MenuScrollSideways(bool left) {
    // On the web page, Shift with a level key scrolls it by 20; elsewhere the offset is clamped
    // between 0 and kMaxHorizontalOffset and the console redrawn.
    if (CurrentMode == kModeWeb && Level == 2) {
        Run(host_.web.scrollPage, left ? -20 : 20, 0);
        return;
    }
    HorizontalOffset =
        std::clamp(HorizontalOffset + (left ? -kSidewaysStep : kSidewaysStep), 0, kMaxHorizontalOffset);
    pages_.SetHorizontalOffset(HorizontalOffset);
    pages_.RedrawConsole();
}

// ---- Next Selvane
// -------------------------------------------------------------------------------------------

void ConsoleMenu::NextSelvane() {
    // Acts only while the console is hidden, after an item was chosen from a Mining or Pattern
    // list.
    if (pages_.ConsoleShown() || !SelvaneListActive || InfoMode)
        return;
    Run(host_.clearChatCapture);
    // Holding the macro key steps backwards.
    const bool backwards = core_.Held.MacroKeyHeld;
    // Moving first lets ShowDflr put the new line's DFLR into StatusLine before it is appended to
    // the command.
    MoveSelection(!backwards, true);
    if (backwards)
        ItemNumber = ItemNumber - 1 < 1 ? ItemCount : ItemNumber - 1;
    else
        ItemNumber = ItemNumber + 1 > ItemCount ? 1 : ItemNumber + 1;
    const bool chosen = SelectItem();
    // The backspace arming is cleared even when no item is found.
    Run(host_.clearBackspaceArmed);
    if (!chosen)
        return;
    LastPositionCommand = kSelvaneCommand + SelectedItemText + " " + StatusLine;
    core_.Chat.SendChatLine(LastPositionCommand, true, ItemMark(ItemNumber));
    core_.Program.SelvanePending = true;
}

// ---- Add-on pop-ups and the web page
// -------------------------------------------------------------------------

void ConsoleMenu::PopUpAddOnMenu() {
    // The mode is saved only on the first pop-up, so nested pop-ups return to the original mode.
    if (!PopUpActive)
        PopUpRememberedMode = CurrentMode;
    SetMode(kModeAddOns);
    PopUpActive = true;
}

void ConsoleMenu::PopOffAddOnMenu() {
    if (!PopUpActive)
        return;
    SetMode(PopUpRememberedMode);
    PopUpActive = false;
    // A saved Add-Ons mode restarts at level 0.
    if (CurrentMode == kModeAddOns)
        Level = 0;
    const bool atMainLevel = Level == 0;
    // Up then down redraws the page at the same level; at level 0 the mode page alone is drawn.
    MenuUpLevel();
    if (!atMainLevel)
        MenuDownLevel();
}

// Only sets the state for the web page at level 2; no page is drawn here.
void ConsoleMenu::EnterWebPage() {
    PopUpActive = false;
    SetMode(kModeWeb);
    Level = 2;
    Selection[1] = 0;
    SetAddOnPageActive(false);
    BrowserPageShown = true;
}

} // namespace vp
