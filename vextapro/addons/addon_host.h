// The add-on host: the program's side of the add-on interface (common/addon_protocol.h), the
// registry values through which add-on programs publish console pages and take the pilot's keys
// and chat lines. It keeps the list of registered add-ons (the Setup tab's check list, whose marks
// choose the add-ons that start with the program), starts those 200 ms after the program and
// before the game's automatic start, polls the interface every 200 ms, shows an add-on's pages on
// the in-game console, forwards the console keys to the add-on whose page is shown, types an
// add-on's command line into the game, and tells the add-ons when the program closes.
//
// The console menu owns the navigation; its mode 4 ("Software Addon Modules", two levels deep)
// calls in here for its pages and keys:
//   - a page of mode 4:         ShowAddOnMenuPage(level, selection, modeName) (or the three
//                               methods it runs: ClearActiveAddOn, ShowAddOnListPage, OpenAddOnPage)
//   - every level move:         LeaveAddOnPage() first, and TakePopUpMode() for the mode a pop-up
//                               remembered
//   - the level and list keys:  ForwardKey(key, shift, ctrl) first; the menu handles the key itself
//                               only when it returns false
// and the host reaches the menu through AddOnHostNeeds (pop-up, pop-off, an add-on list that
// changed under the pilot's eyes).
#pragma once

#include "core/chat_output.h"
#include "core/console_pages.h"
#include "core/controls.h"
#include "core/core.h"
#include "core/timer.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The console menu's main entry whose pages are the add-ons' ("Software Addon Modules").
inline constexpr int kAddOnMenuMode = 4;

// The console keys an add-on page can take (the key map's Up Level, Down Level, Up List and
// Down List).
enum class ConsoleKey { UpLevel, DownLevel, UpList, DownList };

// The command an add-on page gets for a key with the modifiers held (Shift is tested before Ctrl):
// "UpLevel", "CntrlUpLevel", ..., "CntrlDownList". Empty for Shift with a level key, which scrolls
// the console text sideways and never reaches the add-on.
std::string_view AddOnKeyCommand(ConsoleKey key, bool shift, bool ctrl);

// What the host needs from the console menu and the console. Each may be left empty (then that
// step is skipped).
struct AddOnHostNeeds {
    // The console menu's current main entry (0 to 7) and level.
    std::function<int()> menuMode;
    std::function<int()> menuLevel;
    // Makes a main entry the current one (with its name); the level stays.
    std::function<void(int mode)> setMenuMode;
    std::function<void(int level)> setMenuLevel;
    // Draws the page of the current entry and level again, as when the pilot returns to it.
    std::function<void()> showMenuPage;
    // The console menu back to its main menu (BuildConsoleMenu).
    std::function<void()> resetMenu;
    // Tells the console that an add-on page is shown (it then draws the page from its first line,
    // whatever the highlight) or not.
    std::function<void(bool)> setConsoleAddOnActive;
    // Ticks or unticks "Wide Console" (its handler switches the console).
    std::function<void(bool)> setWideConsole;
    // The active add-on released the keys (its top page is shown): the next up-level key is the
    // menu's again.
    std::function<void()> addOnReleased;
};

class AddOnHost {
public:
    // `chat` types into the game (the core's SendChatLine in the program).
    AddOnHost(Core& core, ConsolePages& console, ChatOutput& chat, AddOnHostNeeds needs);
    AddOnHost(const AddOnHost&) = delete;
    AddOnHost& operator=(const AddOnHost&) = delete;

    // ---- The Setup tab's add-on list -----------------------------------------------------------
    // The registered add-ons in registration order; a mark: start it with the program.
    CheckListBox clbAddOns;
    // The program path each add-on gave when it registered (empty: it cannot be started), parallel
    // to clbAddOns.
    const std::vector<std::string>& AddOnPaths() const { return paths_; }
    // A mark changed: the section AddOnStartup rewritten from the marks. An add-on without a
    // program path (or whose name cannot be a settings key) loses its mark again.
    void clbAddOnsClick();

    // ---- The interface -------------------------------------------------------------------------
    // The start values: requests, pages and the add-on list cleared, VextaProStartUp "1",
    // ListHighLight "0" (the page lines are left). The creation sequence runs it after the console
    // menu and the hook; the poll waits for it.
    void ResetInterface();
    Timer tmrAddon; // 200, on: the poll
    void tmrAddonTimer() { PollAddOns(); }
    // One poll: registration, unregistration, pop-up, pop-off, wide console, the active add-on's
    // new page and its release, all from one reading of the values.
    void PollAddOns();
    // AddOnRegList: every registered name followed by ",".
    void PublishAddOnList();

    // The page last copied from the add-on: its title and lines 1 to 15 (with their "&" marks;
    // entry 0 stays empty), and ListHighLight as read on the last poll.
    struct StoredPage {
        std::string title;
        std::array<std::string, 16> lines;
    };
    const StoredPage& Page() const { return page_; }
    const std::string& StoredHighlight() const { return highlight_; }
    // The stored page on the console: DataReady cleared, the title, the 15 lines (a command line
    // without its "&", colour 5, empty lines too), the highlight (none for "0" or anything that
    // is not a line number 1 to 15).
    void ShowAddOnPage();
    // The down-level key on an add-on page: the highlighted line, when it is a command line, typed
    // into the game's chat on channel 5 (at most 256 characters, without the codes that would
    // press keys: control characters and 228 to 255); otherwise an empty line.
    void TypeAddOnLine();

    // ---- The console menu's mode 4 -------------------------------------------------------------
    // A page of mode 4, for the menu's level `level`: 0 clears the active add-on and returns false
    // (the menu shows its mode-selection page); 1 is ShowAddOnListPage; 2 is OpenAddOnPage. False
    // means: nothing drawn, the menu goes to its main level and shows the mode-selection page.
    bool ShowAddOnMenuPage(int level, int selection, std::string_view modeName);
    // Level 1: clears the active add-on; with no add-on registered returns false and draws
    // nothing; otherwise the page "[" + modeName + "]" listing the add-ons (colour 5) with line
    // `selection` highlighted.
    bool ShowAddOnListPage(std::string_view modeName, int selection);
    // Level 2, the down-level key on the add-on at `selection` of the list: its page has the keys
    // from now on (the console keeps the list until the add-on's first page arrives). False, and
    // nothing changed, when `selection` names no add-on.
    bool OpenAddOnPage(int selection);
    // ActiveAddOn published empty; no add-on page has the keys.
    void ClearActiveAddOn();
    // The console menu moves a level: no add-on page has the keys any more (ActiveAddOn is the
    // menu's to clear, or the next page's).
    void LeaveAddOnPage() { SetPageActive(false); }
    // The menu a pop-up left, once: the next level move of the console menu makes it current
    // again. Nothing when no pop-up is pending.
    std::optional<int> TakePopUpMode();

    // A level or list key while the console is shown. True when the key went to the add-on page
    // (written to Cursor; the down-level key also types the highlighted command line): the menu
    // does nothing more with it. False when the menu handles it: no add-on page has the keys,
    // Shift with a level key (sideways scroll), or the up-level key after the add-on released
    // (back to the add-on list). The down-level key clears the released flag in any case.
    bool ForwardKey(ConsoleKey key, bool shift, bool ctrl);
    // A key command of the add-on interface ("UpLevel" ... "CntrlDownList") for the add-on page
    // that has the keys, from a menu that routes the keys itself: written to Cursor; "DownLevel"
    // also types the highlighted command line and ends a release.
    void SendKeyCommand(std::string_view command);

    // An add-on page has the keys (the console menu stands on it).
    bool AddOnPageActive() const { return pageActive_; }
    // The active add-on is on its top page: the next up-level key leaves it.
    bool AddOnReleased() const { return released_; }
    bool PopUpPending() const { return popUp_; }

    // ---- The start pass ------------------------------------------------------------------------
    // Where the start pass stands (the tag 1 and 2 of its timer: running, done).
    enum class StartPass { Waiting, Running, Done };
    StartPass StartPassState = StartPass::Waiting;
    bool StartPassDone() const { return StartPassState == StartPass::Done; }
    Timer tmrStartAddon; // 200, on: the add-on start pass (once)
    // Unless Shift is held: every add-on of the section AddOnStartup that is not running yet
    // (no top-level window of its name) is started from its folder. Then the game may start.
    void tmrStartAddonTimer();
    // The names of AddOnStartup as the start pass read them (empty when it was skipped): an add-on
    // among them is marked when it registers.
    const std::vector<std::string>& AutoStartList() const { return autoStart_; }

    // ---- Closing -------------------------------------------------------------------------------
    // VextaProStartUp = "0" (the add-ons end themselves) and the key Software\VextaPro\Inventory
    // deleted.
    void FormClose();

private:
    // The values one poll acts on, read at its start.
    struct Snapshot {
        std::string appReg, appExe, appUnReg, active, dataReady, release, highlight, popUp, popOff, wide;
    };
    Snapshot ReadInterface();
    void Register(const std::string& name, const std::string& exe);
    void Unregister(const std::string& name, const std::string& active);
    void PopUp(const std::string& name);
    void PopOff(const std::string& name, const std::string& active);
    void CopyPage();
    // The add-on list changed: when the console menu shows it, it is drawn again.
    void ReapplyAddOnMenu();
    void SetPageActive(bool on);
    void Write(std::string_view name, std::string_view text);
    // The stored highlight as a line number 1 to 15; 0 for none or for anything else.
    int HighlightedLine() const;

    Core& core_;
    ConsolePages& console_;
    ChatOutput& chat_;
    AddOnHostNeeds needs_;
    std::vector<std::string> paths_;
    std::vector<std::string> autoStart_;
    StoredPage page_;
    std::string highlight_;
    bool interfaceReset_ = false;
    bool pageActive_ = false;
    bool released_ = false;
    bool popUp_ = false;
    int rememberedMode_ = 0;
};

} // namespace vp
