// The chat command interpreter: the program's own copy of the line the pilot types into the game's
// chat (captured from the game's key events), its editing rules and resets, the end of a line
// (Enter): logged, published to the add-ons and interpreted; the 26 chat commands; and the log
// viewer of the chat ("//viewlog").
//
// The capture follows the keys as the game sees them, the program's own keystrokes included:
// typing into the game processes messages after each key, so the key routes run re-entrantly for
// every key the program types, and a line the program types ends up captured like the pilot's.
// Handlers that type clear BackspaceArmed first, so that the first of the Backspaces they type
// only re-arms it.
#pragma once

#include "key_translation.h"

#include "core/core.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The ports of the chat capture.
struct ChatServices {
    KeyTranslation& keyTranslation;
};

// The distance-from-last-Selvane reference of the console menu, in tenths of a unit, and whether
// it has been set since the program started (or a coordinate that was not a number unset it).
struct DflrReference {
    int x = 0, y = 0, z = 0;
    bool valid = false;
    friend bool operator==(const DflrReference&, const DflrReference&) = default;
};

// What the chat commands reach in the other features. An empty function does nothing (a command
// whose feature is not part of the program is recognised and has no effect); an empty
// `dflrReference` reads 0 0 0, not valid.
struct ChatHost {
    // ---- The console menu ----------------------------------------------------------------------
    std::function<DflrReference()> dflrReference;
    std::function<void(const DflrReference&)> setDflrReference;
    // ShowDflr of the line highlighted on the current level ("/selvane", "//dflr x y z").
    std::function<void()> showDflr;
    // ResetItemMarks: every item of the current section shows as not yet used ("//reset").
    std::function<void()> resetItemMarks;
    // A position typed by the menu waits for the pilot's Enter (SelvanePending) ...
    std::function<bool()> selvanePending;
    // ... which marks the chosen item as used (MarkChosenItem).
    std::function<void()> markChosenItem;
    // ---- The data lists ("//load") -----------------------------------------------------------
    // The Files tab's Save: the three lists written and reloaded.
    std::function<void()> saveDataLists;
    // LoadDataList(LoadData).
    std::function<void()> loadDataList;
    // ---- Downloads, the command list, web pages ---------------------------------------------
    // "//getmarket": "Enable Updates" ticked and a market download started.
    std::function<void()> getMarket;
    // "//getroid": the roid database check, as asked from the chat.
    std::function<void()> getRoid;
    // "//jcmd" (true) and "//ucmd" (false): the Command List key recalls the built-in list or the
    // pilot's own.
    std::function<void(bool builtIn)> useBuiltInCommandList;
    // The macros' lock-out runs: an F-key now is the channel key of a macro being typed, not the
    // pilot opening a chat line.
    std::function<bool()> functionKeysLockedOut;
    // "//url": the address shown as a web page in the console.
    std::function<void(const std::string& address)> showWebPage;
    // ---- The overlay and the Setup tab ------------------------------------------------------
    // ZEPHCChannelF5Active: the overlay reads the pilot's F5 channel again (with its debug line).
    std::function<void()> channelF5Active;
    // ZEPHCSetShowTimeString(on) without a debug line of its own, then "Display Time" set to on.
    std::function<void(bool on)> showTimeString;
    // The hidden "HeadLights" box inverted, its handler run ("//hl").
    std::function<void()> toggleHeadLights;
    // "Wide Console" inverted, its handler run ("//wide").
    std::function<void()> toggleWideConsole;
    // The tray items "SL Auto Startup" and "VXT Auto Shutdown" set to the opposite of `on`, then
    // clicked: the item and its box end up as `on`.
    std::function<void(bool on)> setAutoStart;
    std::function<void(bool on)> setAutoExit;
};

// What "//test" types on channel 3; its carriage return sends it.
inline constexpr char kChatTestLine[] = "Testing Vexta Slash Command.....\r";

class ChatInterpreter {
public:
    ChatInterpreter(Core& core, const ChatServices& services, ChatHost host);
    ChatInterpreter(const ChatInterpreter&) = delete;
    ChatInterpreter& operator=(const ChatInterpreter&) = delete;

    // ---- The capture ------------------------------------------------------------------------
    std::string CapturedText; // the program's copy of the current chat line; no length limit
    // False right after the program typed into the chat: the next Backspace only re-arms it.
    bool BackspaceArmed = false;
    bool OtherKeySinceBackspace = false; // a key other than Backspace since the last Backspace
    bool ViewLogMode = false;            // "//viewlog" until Tab, Esc, Macro HotKey, Command List
    bool F5Pending = false;              // F5 opened the chat: the overlay is told at the next Enter

    // A pressed key other than Backspace, after everything else the key does: the characters it
    // types are appended.
    void CaptureKeyPressed(int virtualKey);
    // Backspace pressed: re-arms, or deletes the last character; the first one after another key
    // also deletes the viewed log line (with Shift, in the log viewer) or empties the game's chat
    // line and opens it on channel 5 (with the Macro HotKey).
    void CaptureBackspace();
    // Backspace held down: each repeat deletes the last character.
    void CaptureBackspaceRepeat();
    // Tab released (Esc too, which also ends the macro key in progress).
    void CaptureReset();
    // Enter pressed: the line ends (macro key in progress off, the overlay told of F5, a chosen
    // menu item marked, the line logged and interpreted), then the copy is emptied. A command
    // that fails (the standard conversion error of "//pic") leaves the copy as it is.
    void ChatLineEntered();
    // Publishes the line to the add-ons (Input; lastcommand for a line beginning with "/") and
    // carries out its command; true when its first word is one of the 26.
    bool InterpretChatLine();

    // The clears other features ask for: the copy emptied (Next Selvane, the macro keys).
    void ClearCapturedText() { CapturedText.clear(); }
    // F1 ... F12 (n = 1 ... 12) pressed without the macro modifier: the game opened a chat line.
    void FunctionKeyOpensChat(int n);

    // The 26 command words, in the order a line's first word is compared with them.
    std::vector<std::string_view> CommandNames() const;

private:
    void RegisterKeys();
    void DeleteLastCharacter();
    // "/selvane x y z" and "//dflr x y z": the reference from words 2, 3 and 4 of the line.
    void SetDflrReference(const std::string& line);
    void AnswerDflr();
    void MakeCommands();

    struct Command {
        std::string_view name;
        std::function<void(const std::string& line)> run;
    };

    Core& core_;
    ChatServices services_;
    ChatHost host_;
    std::vector<Command> commands_;
};

// A coordinate word as the chat gives it ("12.5", "-7", "3e1"; "." is the decimal separator
// whatever the locale) in tenths, the nearest whole number; nothing when it is not a number or
// does not fit.
std::optional<int> CoordinateTenths(std::string_view word);
// Tenths as the shortest decimal text: 125 is "12.5", 30 is "3", -7 is "-0.7".
std::string TenthsText(int tenths);

} // namespace vp
