// The add-on interface: the string values under the current user's Software\VextaPro\Interface
// through which the tray program (the host) and its add-on programs talk, both sides polling
// every 200 ms. This header holds the names and value lists both sides use; the host's runtime
// and each add-on's state machine live with their programs.
//
// Every value is a string; a missing value and an empty one mean the same (nothing pending), and
// "clear" means writing the empty string. Value names are matched without regard to letter case
// (the registry does so, and the host relies on it: it writes `ActiveAddon` and `cursor` where it
// reset `ActiveAddOn` and `Cursor`). A store that keeps these values anywhere else must fold case
// in value names the same way: see ValueNamesEqual.
//
// Order of writes is the only synchronisation: a page is complete when `DataReady` names its add-on
// (written last); requests are cleared by the host after acting, commands by the add-on after
// taking them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vp::addon {

// ---- Places (below HKEY_CURRENT_USER) -----------------------------------------------------------

inline constexpr char kInterfaceKey[] = "Software\\VextaPro\\Interface";
// The host writes the last chat line that begins with "/" here (value kLastCommandValue).
inline constexpr char kVextaScriptKey[] = "Software\\VextaPro\\VextaScript";
inline constexpr char kLastCommandValue[] = "lastcommand";
// Written by nobody in this system; the host deletes it with everything below it when it closes.
inline constexpr char kInventoryKey[] = "Software\\VextaPro\\Inventory";

// ---- Values of the Interface key ------------------------------------------------------------------
// Written by the host, read by add-ons:
inline constexpr char kActiveAddOn[] = "ActiveAddOn";         // name of the add-on whose page is shown
inline constexpr char kAddOnRegList[] = "AddOnRegList";       // every registered name followed by ","
inline constexpr char kVextaProStartUp[] = "VextaProStartUp"; // kHostRunning / kHostStopped
inline constexpr char kCursor[] = "Cursor";       // one key command (kCommands) for the active add-on
inline constexpr char kInput[] = "Input";         // the pilot's last chat line, printable ASCII
inline constexpr char kServer[] = "Server";       // the host's market server region ("US")
inline constexpr char kProxyURL[] = "ProxyURL";   // effective proxy host; empty when off
inline constexpr char kProxyPort[] = "ProxyPort"; // effective proxy port; "0" when off
// Written by add-ons, read (and the requests cleared) by the host:
inline constexpr char kAppReg[] = "AppReg";               // registration request: the add-on's name
inline constexpr char kAppExe[] = "AppExe";               // full program path, written with AppReg
inline constexpr char kAppUnReg[] = "AppUnReg";           // unregistration request: the add-on's name
inline constexpr char kTitle[] = "Title";                 // title of the page being published
inline constexpr char kListHighLight[] = "ListHighLight"; // highlighted line 1..15, "0" = none
inline constexpr char kDataReady[] = "DataReady";         // the add-on's name, written last: page complete
inline constexpr char kAddOnRelease[] = "AddOnRelease";   // the add-on's name on its top page
inline constexpr char kRequestPopUp[] = "RequestPopUp";   // the add-on's name: open the console on it
inline constexpr char kRequestPopOff[] = "RequestPopOff"; // the add-on's name: end its pop-up
inline constexpr char kRequestWide[] = "RequestWide";     // kWideOn = wide console on; other text = off
// Read by the host on every poll; nobody writes it.
inline constexpr char kMenuLevel[] = "MenuLevel";

// A page has this many lines, `Line1` ... `Line15`.
inline constexpr int kPageLines = 15;
// "Line1" ... "Line15"; n from 1 to kPageLines.
std::string LineValueName(int n);

inline constexpr char kHostRunning[] = "1";
inline constexpr char kHostStopped[] = "0";
inline constexpr char kNoHighlight[] = "0";
inline constexpr char kWideOn[] = "ON"; // exactly so: "on" switches the wide console off
// A page line beginning with this character is a command line: it is shown without it, and the
// down-level key on it types the rest of the line into the game's chat.
inline constexpr char kCommandLineMark = '&';
// The one character an add-on name must not hold (it separates the names of AddOnRegList).
inline constexpr char kRegListSeparator = ',';

// ---- Key commands carried by `Cursor` ---------------------------------------------------------------
inline constexpr char kUpLevel[] = "UpLevel";
inline constexpr char kCntrlUpLevel[] = "CntrlUpLevel";
inline constexpr char kDownLevel[] = "DownLevel";
inline constexpr char kCntrlDownLevel[] = "CntrlDownLevel";
inline constexpr char kUpList[] = "UpList";
inline constexpr char kShiftUpList[] = "ShiftUpList";
inline constexpr char kCntrlUpList[] = "CntrlUpList";
inline constexpr char kDownList[] = "DownList";
inline constexpr char kShiftDownList[] = "ShiftDownList";
inline constexpr char kCntrlDownList[] = "CntrlDownList";
inline constexpr std::array<std::string_view, 10> kCommands = {
    kUpLevel,     kCntrlUpLevel, kDownLevel, kCntrlDownLevel, kUpList,
    kShiftUpList, kCntrlUpList,  kDownList,  kShiftDownList,  kCntrlDownList};

// ---- The host's start values ---------------------------------------------------------------------------
// At start the host clears these, writes kHostRunning to VextaProStartUp and kNoHighlight to
// ListHighLight; Line1 ... Line15 are left as they are.
inline constexpr std::array<std::string_view, 13> kClearedAtHostStart = {
    kActiveAddOn,  kAppReg, kAppExe,    kAppUnReg,     kCursor,        kInput,      kAddOnRegList,
    kAddOnRelease, kTitle,  kDataReady, kRequestPopUp, kRequestPopOff, kRequestWide};

// ---- Rules both sides apply -----------------------------------------------------------------------------

// Value names as the registry matches them: equal without regard to letter case.
bool ValueNamesEqual(std::string_view a, std::string_view b);
// The form of a value name under which a store that is not the registry keeps it (ASCII letters
// folded to upper case, as the registry compares them), so that `ActiveAddon` finds `ActiveAddOn`.
std::string FoldValueName(std::string_view name);

// True when `name` is one of the comma-separated words of an AddOnRegList text (exact comparison,
// letter case included; empty words never match).
bool RegListHas(std::string_view regList, std::string_view name);
// The AddOnRegList text of the names: each followed by one comma, the last one too ("A,B,");
// empty when there are none.
std::string FormatRegList(const std::vector<std::string>& names);
// The names of an AddOnRegList text, in order, empty words left out.
std::vector<std::string> ParseRegList(std::string_view regList);

// An add-on name is usable when it is not empty and holds no comma (and can be a window title: no
// control characters).
bool IsValidAddOnName(std::string_view name);

} // namespace vp::addon
