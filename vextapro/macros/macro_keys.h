// The twelve macros: stored chat lines, each on a channel and optionally sent with Enter, played
// with the Macro HotKey + F1 ... F12 or with an individual hot key, defined on the Macro tab (the
// editor TfmMacroCfg) or in the game (Macro HotKey held, the definition typed into the chat line,
// Shift + the F-key). Section Macros of the settings.
//
// A macro in memory is the channel code (227 + channel) followed by its text and, when it is sent
// with Enter, a carriage return; an undefined macro is empty.
#pragma once

#include "macro_controls.h"

#include "core/core.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

inline constexpr int kMacroCount = 12;
inline constexpr std::string_view kMacrosSection = "Macros";
inline constexpr unsigned kMacroLockOutMs = 500;
inline constexpr std::size_t kMaxMacroTextLength = 255; // the editor's text box
inline constexpr char kMacroNotStoredTitle[] = "Macro Not Saved";
inline constexpr char kMacroNotStoredText[] =
    "The macro text cannot be kept whole in the settings file (it is too long or holds a line "
    "break). The macro was not changed.";

// The settings keys of macro n: "F<n>Channel", "F<n>String", "F<n>Return".
std::string MacroChannelKey(int n);
std::string MacroStringKey(int n);
std::string MacroReturnKey(int n);

class TfmMacroCfg;

// The macro editor and the message box, shown modally.
class MacroDialogs {
public:
    virtual ~MacroDialogs() = default;
    virtual void ShowMacroEditor(TfmMacroCfg& editor) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
};

// What the macros reach in the chat capture and the station watch.
struct MacroHost {
    std::function<std::string()> capturedText; // the chat line the pilot is typing
    std::function<void()> clearCapturedText;
    std::function<void()> clearBackspaceArmed; // before the program types
    std::function<bool()> docked;              // the pilot is on a station
};

enum class MacroStore { Stored, NoChannel, NotStorable };

class MacroKeys {
public:
    MacroKeys(Core& core, MacroDialogs& dialogs, MacroHost host);
    MacroKeys(const MacroKeys&) = delete;
    MacroKeys& operator=(const MacroKeys&) = delete;

    std::array<std::string, kMacroCount> Macros; // macro 1 ... 12
    // Macro tab: rows "ScrLk+F1" ... "ScrLk+F12"; columns Macro Keys, Chan, Return, Description.
    FixedListView<kMacroCount> lvMacroList;
    Timer Timer5; // 500, one-shot: the lock-out after a macro was typed

    // LoadMacros: the twelve macros from section Macros.
    void Load(const IniFile& ini);
    // Stores macro n from "<channel>:<text>" (channel 1 to 5): its three keys written, the macro
    // set and the list refreshed. Nothing is stored without a valid channel, or when the text
    // would not read back whole.
    MacroStore StoreMacro(int n, std::string_view definition, bool withReturn);
    void RefreshMacroList();

    // Macro key n (F-key n pressed, or hot key n released): true when a macro was typed.
    bool MacroKey(int n);
    // Types macro n after emptying the chat line, and starts the lock-out.
    void TypeMacro(int n);
    // A released key offered to the individual hot keys.
    void OfferHotKey(int virtualKey);

    void lvMacroListDblClick(int row);
    void tsMacroShow() { RefreshMacroList(); }

private:
    friend class TfmMacroCfg;
    void RegisterKeys();
    Core& core_;
    MacroDialogs& dialogs_;
    MacroHost host_;
};

// "Define Macro:    ScrollLock + F<n>": the editor of macro n (its tag), filled from its row.
class TfmMacroCfg {
public:
    TfmMacroCfg(MacroKeys& macros, int n);

    int Tag;
    std::string Caption;
    RadioGroup rgChanSel; // "F1 - Faction" ... "F5 - Booth"
    TextValue MacroText;  // at most 255 characters
    CheckBox cbReturn;    // "Add return to End of Macro"
    ComboBox ComboBox1;   // "Vexta Cmds"
    bool Done = false;

    void FormShow();
    void Button1Click(); // Save
    void Button2Click(); // Cancel
    void Button3Click(); // Clear
    void ComboBox1DblClick();

private:
    MacroKeys& macros_;
};

// The channels as the editor names them, and its Vexta commands.
extern const std::vector<std::string> kMacroChannelNames;
extern const std::vector<std::string> kMacroVextaCommands;

} // namespace vp
