// The console menu: which page the in-game console shows and how the pilot moves through the
// pages with the game's keys. A tree of eight main entries (the modes), each with a fixed depth;
// level 0 of every mode is the mode-selection page. This feature owns the navigation state, the
// keys' effects on it, the mode-selection page, the three data-list modes (groups, sections and
// items of the menu texts the data feature loads), the pilot log page, the distance from the last
// Selvane position (DFLR), and what choosing an item types into the game's chat.
//
// The pages of the market (mode 3), the add-ons (mode 4), the web pages (mode 5) and the radar
// options (mode 7) belong to their features; the menu calls them through one seam each in its
// host (MenuHost), with the selections they need. A seam left empty means the feature is not part
// of the program: its mode shows the mode-selection page and goes no deeper.
#pragma once

#include "core/console_pages.h"
#include "core/core.h"
#include "core/data_list_values.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// One main entry: its name and how many levels it has below the mode-selection page.
struct TMenuRec {
    std::string Name;
    int Depth = 0;
    friend bool operator==(const TMenuRec&, const TMenuRec&) = default;
};

// The main menu: words delimited by "\", each a name and a depth split at the comma.
inline constexpr std::string_view kMainMenuText =
    "\\Mining Database,4\\Pattern Database,4\\Information Database,4\\Market Database,3\\Software Addon "
    "Modules,2\\Subspace Network Interface,2\\Pilot Log Viewer,1\\Advanced Radar Options,2\\";
std::vector<TMenuRec> ParseMainMenu(std::string_view text);

// The modes, in the order of the main menu.
enum MenuMode {
    kModeMining,      // the Roid Position List
    kModePattern,     // the Search Pattern List
    kModeInformation, // the Database List
    kModeMarket,
    kModeAddOns,
    kModeWeb,
    kModePilotLog,
    kModeRadar,
};
inline constexpr int kModeCount = 8;

inline constexpr char kSelectModeTitle[] = "** Select Mode **";
inline constexpr char kLoadingDataText[] = "Loading Data";
inline constexpr char kEmptyLogLine[] = "**** Empty Log ****";
inline constexpr char kLoggerOffLine[] = "Logger NOT Enabled";
// The horizontal offset moves in steps of 3 characters within 0 to 200.
inline constexpr int kSidewaysStep = 3;
inline constexpr int kMaxHorizontalOffset = 200;
// Shift with Up List / Down List moves this many lines, stopping at the ends.
inline constexpr int kPageStep = 7;

// Mode 3, "Market Database". The market draws its pages through ConsolePages.
struct MarketPages {
    // The page of `level`: 1 the item types, 2 the items of type `type`, 3 one line per sector for
    // item `item` of that type (both 0-based, as the pilot chose them on levels 1 and 2); the
    // title starts "[" + modeName; `highlight` is the line to highlight (the position the menu
    // remembers for that level); `returning` when the pilot came up from a deeper level. False
    // when the page cannot be shown because no market data is loaded (levels 2 and 3; level 1
    // shows its "unavailable" line instead): the menu then goes up a level.
    std::function<bool(int level, std::string_view modeName, int type, int item, int highlight,
                       bool returning)>
        showPage;
};

// Mode 4, "Software Addon Modules". The menu draws the list of add-ons; the add-on draws its own
// pages (the add-on host shows them when they arrive).
struct AddOnPages {
    // The registered add-ons in list order (the Setup tab's add-on list).
    std::function<std::vector<std::string>()> names;
    // A navigation key while an add-on page has the keys: the key command of the add-on
    // interface ("UpLevel", "CntrlUpLevel", "DownLevel", "CntrlDownLevel", "UpList",
    // "ShiftUpList", "CntrlUpList", "DownList", "ShiftDownList", "CntrlDownList"), which the
    // add-on host writes to Cursor; after "DownLevel" it also types the highlighted command line
    // of the add-on's page into the chat.
    std::function<void(std::string_view command)> sendKey;
    // The mode a pop-up of the add-on host left, taken once: the next level move makes it
    // current again (besides the menu's own PopUpAddOnMenu).
    std::function<std::optional<int>()> takePopUpMode;
};

// Mode 5, "Subspace Network Interface". The web pages keep the URL list and the hidden browser.
struct WebPages {
    // Level 1, the URL list page with line `highlight` chosen: stops the busy timer, reloads the
    // console background and draws the list. False when it cannot be shown.
    std::function<bool(int highlight, bool returning)> showListPage;
    // Level 2: the address of line `entry` of the URL list becomes the current address, the busy
    // timer starts, the list page is drawn with the spinner and the browser loads the page.
    std::function<bool(int entry)> showWebPage;
    // The web page is left for the mode-selection page: the busy timer stops.
    std::function<void()> leavePages;
    // The shown page scrolls by (dx, dy) pixels and is drawn into the console again (Up/Down
    // List: dy = -100 / +100; Shift with Up/Down Level: dx = -20 / +20).
    std::function<void(int dx, int dy)> scrollPage;
};

// Mode 7, "Advanced Radar Options". The scanner draws its options page.
struct RadarOptionPages {
    // Level 1: the options page titled "[" + modeName + "]", line `highlight` highlighted.
    std::function<bool(std::string_view modeName, int highlight)> showOptionsPage;
    // Level 2: carries out option `option` (0-based line of the options page); the menu then
    // goes back up to the options page.
    std::function<void(int option)> carryOutOption;
};

// What the console menu needs from the other features (each may be left empty).
struct MenuHost {
    // The data list of a kind (kRoidPositionList ... kDatabaseList) as its last load published
    // it; null before the first.
    std::function<DataListHandle(int kind)> dataList;
    // Next Selvane: the chat capture forgets the line typed so far, and its Backspace state (so
    // that the first Backspace after the program typed only re-arms it).
    std::function<void()> clearChatCapture;
    std::function<void()> clearBackspaceArmed;
    // An add-on page has the keys (or no longer): the console stops scrolling to its highlight.
    std::function<void(bool active)> addOnPageActive;

    MarketPages market;
    AddOnPages addOns;
    WebPages web;
    RadarOptionPages radar;
};

class ConsoleMenu {
public:
    ConsoleMenu(Core& core, ConsolePages& pages, MenuHost host);
    ConsoleMenu(const ConsoleMenu&) = delete;
    ConsoleMenu& operator=(const ConsoleMenu&) = delete;

    // ---- Navigation state ------------------------------------------------------------------------
    std::vector<TMenuRec> MainMenu;
    int CurrentMode = kModeMining;
    std::string CurrentModeName;
    int Level = 0;
    std::array<int, 6> Selection{}; // the highlighted line of each level
    // The selections remembered on levels 1, 2 and 3 when the pilot went down from them.
    int GroupIndex = 0, SectionIndex = 0, ItemIndex = 0;
    // The market's remembered item type (level 1) and item (level 2).
    int MarketType = 0, MarketItem = 0;

    // The data list shown (modes 0 to 2), and the group, section and item chosen in it.
    std::string MenuText;
    int GroupCount = 0;
    bool ListNoData = false;
    bool InfoMode = false; // mode 2: items starting with "&" are chat commands
    int GroupNumber = 1;   // 1-based
    std::string GroupText, GroupName;
    int SectionCount = 0;
    int SectionNumber = 1; // 1-based
    std::string SectionText, SectionName;
    int ItemCount = 0;
    // Per item number (1-based; entry 0 unused): 5 not yet used, 3 used (also the chat channel
    // the item is typed on).
    std::vector<unsigned char> ItemMarks{5};
    int ItemNumber = 1; // the item Next Selvane and the chat commands work on
    std::string SelectedItemText;
    bool ItemIsCommand = false;
    std::string LastPositionCommand;
    // An item was chosen since the pilot last returned to the mode-selection page.
    bool SelvaneListActive = false;
    bool AddOnPageActive = false; // an add-on page has the keys
    bool AddOnReleased = false;   // the add-on released the Up Level key
    bool BrowserPageShown = false;
    // An add-on popped the console up: the mode to return to at the next level move.
    bool PopUpActive = false;
    int PopUpRememberedMode = kModeMining;
    // The DFLR reference, tenths of a unit; set by the chat's "/selvane" and "//dflr".
    int DflrX = 0, DflrY = 0, DflrZ = 0;
    bool DflrValid = false;
    int HorizontalOffset = 0;
    // The status line this menu last gave the console.
    std::string StatusLine;

    // ---- Operations ----------------------------------------------------------------------------
    // The mode `mode` becomes current (with its name); the level stays.
    void SetMode(int mode);
    // The main menu built again and the navigation back to the mode-selection page (start, and
    // Shift + Toggle Display).
    void BuildConsoleMenu();
    void MenuUpLevel();
    void MenuDownLevel();
    // Up/Down List: one line, wrapping at the ends. With Shift: seven lines, stopping at the ends.
    void MenuMoveSelection(bool down);
    void MenuPageSelection(bool down);
    // Shift with Up/Down Level: the lines (or a shown web page) scroll sideways.
    void MenuScrollSideways(bool left);
    // The Next Selvane key released while the console is hidden: the next (with the Macro HotKey
    // held, the previous) item of the chosen section typed into the chat.
    void NextSelvane();
    // The page of the current mode and level; `returning` when reached by going up.
    void ShowPageForLevel(bool returning);
    // Every item of the section not yet used again ("//reset").
    void ResetItemMarks();
    // The remembered group and section forgotten (before a data list is reloaded).
    void ResetListSelection();
    // The DFLR status of an item line (its text without the colour code), and the line
    // highlighted on the current level shown with it.
    void ShowDflr(std::string_view lineText);
    void ShowDflrOfHighlightedLine();
    // Enter in the game after a chosen item was typed: the item is marked as used.
    void MarkChosenItem();

    // ---- For the add-on host ---------------------------------------------------------------------
    // An add-on pops the console up: the add-on menu becomes current and the mode shown before
    // is remembered (the next level move returns to it).
    void PopUpAddOnMenu();
    // The pop-up ends: the remembered mode becomes current again and its page is drawn afresh.
    void PopOffAddOnMenu();

    // ---- For the web pages -------------------------------------------------------------------------
    // "//url": the console switches to a web page (mode 5, level 2, line 0 chosen).
    void EnterWebPage();

private:
    void RegisterKeys();
    void UpLevelKey();
    void DownLevelKey();
    void ListKey(bool down);

    int Depth() const;
    void SetAddOnPageActive(bool on);
    // A level move after a pop-up: the mode shown before it becomes current again.
    void ReturnFromPopUp();
    void WriteActiveAddOn(std::string_view name);
    void ShowModeSelectionPage();
    void ShowDataListPage(bool returning);
    void ShowGroupsPage();
    void ShowSectionsPage(bool returning);
    void ShowItemsPage(bool returning);
    void ChooseItem();
    // Entering level 3: the section chosen on level 2 taken from the group.
    void SelectSection();
    // The item ItemNumber of the section; false when the section has none.
    bool SelectItem();
    void ShowAddOnListPage();
    void ShowPilotLogPage();
    // A page of the menu's own: lines of one colour code each.
    void ShowLines(std::string_view title, const std::vector<std::string>& lines, unsigned char colorCode,
                   int highlight);
    // The feature of the mode cannot show this level: back to the mode-selection page.
    void FallBackToModeSelection();
    void SetStatus(std::string_view text);
    int ItemMark(int itemNumber) const;
    // One list move; `show` is false for the intermediate steps of a page move.
    void MoveSelection(bool down, bool show);

    Core& core_;
    ConsolePages& pages_;
    MenuHost host_;
};

} // namespace vp
