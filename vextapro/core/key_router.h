// The dispatch of the game's key events to the features that own them: a table of routes, each a
// step, a key match and a handler, that the features fill when they are made.
//
// For one event every route whose match takes the key runs, in the order of the steps below, so
// one key may carry several functions and each of them runs. Routes of the same step run in the
// order they were added (the order in which TForm1 makes the features). A route added with
// KeyRoute::Ends stops the dispatch after its handler.
//
// The steps are the hook link's rules in their order, for every feature the program has or will
// have, so that a feature finds its place here without editing the list.
#pragma once

#include "key_event.h"
#include "key_map.h"

#include <functional>
#include <vector>

namespace vp {

enum class KeyStep {
    // A key held down and repeating.
    RepeatBackspace, // the chat capture deletes its last character
    // A key released, in this order.
    PrintScreen,  // the screen capture (ends the dispatch)
    ChatReset,    // Tab and Esc reset the chat capture
    HeldKeysUp,   // the Macro HotKey, Ctrl and Shift end their held flags
    MacroHotKeys, // any other key is offered to the individual macro hot keys
    NextSelvane,  // the Next Selvane key (console menu)
    // A key pressed, in this order.
    AnyKeyPressed,     // every press (ends the scanner's repeated alarm)
    ShiftAndChat,      // Shift held; any key but Backspace, for the chat capture
    EnableScan,        // the radar scanner on or off
    EnableScanConsole, // then a shown console hides
    CommandList,       // recall the next stored command
    MacroKey,          // the Macro HotKey held
    Ctrl,              // Ctrl held
    Navigation,        // Up/Down Level, Up/Down List while the console is shown
    ToggleDisplay,     // the console shown or hidden
    Enter,             // the end of a chat line
    FunctionKeys,      // F1 to F12: the macros
    ChatText,          // Backspace editing, or the character the key produces
};

// Which keys a route takes. A match on a key function follows the KeyMap tab live.
class KeyMatch {
public:
    // The key code of a function, as the KeyMap tab holds it now.
    using KeyMap = std::function<int(KeyFunction)>;

    static KeyMatch Mapped(KeyFunction function);
    static KeyMatch Key(int virtualKey);
    static KeyMatch Keys(int firstVirtualKey, int lastVirtualKey);
    static KeyMatch AnyKey();
    KeyMatch Or(const KeyMatch& other) const;
    KeyMatch Except(const KeyMatch& other) const;

    bool Takes(int virtualKey, const KeyMap& keyMap) const { return test_(virtualKey, keyMap); }

private:
    using Test = std::function<bool(int, const KeyMap&)>;
    explicit KeyMatch(Test test) : test_(std::move(test)) {}
    Test test_;
};

enum class KeyRoute { Continues, Ends };

class KeyRouter {
public:
    using Handler = std::function<void(const KeyEvent&)>;

    // Where the key codes of the functions come from (the KeyMap tab's panels).
    void SetKeyMap(KeyMatch::KeyMap keyMap) { keyMap_ = std::move(keyMap); }
    // Whether the key is the one the function is mapped to now.
    bool Is(KeyFunction function, int virtualKey) const;

    void Add(KeyStep step, KeyMatch match, Handler handler, KeyRoute route = KeyRoute::Continues);
    void Dispatch(const KeyEvent& event) const;

private:
    struct Entry {
        KeyStep step;
        KeyMatch match;
        Handler handler;
        KeyRoute route;
    };
    std::vector<Entry> routes_; // kept in the order of the steps
    KeyMatch::KeyMap keyMap_;
};

} // namespace vp
