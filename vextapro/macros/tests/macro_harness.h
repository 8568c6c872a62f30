// The macros and the command lists on a core of fakes, between a pilot who presses keys and a
// stand-in game's chat line: the pilot's keys and the keys the program types reach the game and
// then the key dispatch, as the hook library reports them. The held-key flags are kept as the
// hook link keeps them; the chat capture is a plain text the host reads and clears.
#pragma once

#include "macros/command_list.h"
#include "macros/macro_keys.h"
#include "macros/tests/macros_fakes.h"

#include "core/tests/core_fakes.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vp::testing {

inline constexpr int kVkScrollLock = 145;
inline constexpr int kVkPauseKey = 19;

// The game's chat line: F1 to F5 open it on that channel, Enter sends "<channel> <text>",
// Backspace deletes, every other key types its character (with Shift as the game sees it).
struct GameChat {
    bool open = false;
    int channel = 0;
    bool shift = false;
    std::string text;
    std::vector<std::string> sent;
    std::map<std::pair<int, bool>, char> layout;

    GameChat() {
        FakeKeyOutput keys;
        for (int c = 32; c < 256; ++c)
            if (const auto key = keys.KeyForChar(static_cast<unsigned char>(c)))
                layout[{key->virtualKey, key->shift}] = static_cast<char>(c);
    }
    void Key(const KeyEvent& e) {
        if (e.virtualKey == kVkShift)
            shift = e.Pressed();
        if (!e.Pressed() || e.virtualKey == kVkShift)
            return;
        const int vk = e.virtualKey;
        if (vk >= kVkF1 && vk < kVkF1 + 5) {
            open = true;
            channel = vk - kVkF1 + 1;
            text.clear();
        } else if (!open) {
        } else if (vk == kVkReturn) {
            sent.push_back(std::to_string(channel) + " " + text);
            open = false;
            text.clear();
        } else if (vk == kVkBack) {
            if (!text.empty())
                text.pop_back();
        } else if (const auto c = layout.find({vk, shift}); c != layout.end()) {
            text += c->second;
        }
    }
    // "<channel> <text>" of the open line, "" when closed.
    std::string Line() const { return open ? std::to_string(channel) + " " + text : ""; }
};

// The settings file as the system's profile functions give values back: blanks around the value
// trimmed, one pair of matching quotes around it dropped, at most 2047 characters.
struct SystemProfile : FakeProfileStore {
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) override {
        std::string v = FakeProfileStore::Read(section, key, fallback);
        const auto first = v.find_first_not_of(" \t");
        v = first == std::string::npos ? "" : v.substr(first, v.find_last_not_of(" \t") - first + 1);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v.substr(0, kMaxProfileText);
    }
};

struct MacroHarness : CoreFakes {
    SystemProfile ini; // in place of the fakes' plain one
    FakeControlView view;
    Core core{Services(ini), view};
    // KM1 ... KM21: Insert, the arrows, Pause, Scroll Lock, keypad * and -, no hot keys.
    std::array<int, kKeyFunctionCount> keyMap = {301, 293, 295, 294, 296, 19,  145, 106, 109, 255, 255,
                                                 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    GameChat game;
    RecordingMacroDialogs dialogs;
    std::string captured; // the chat capture's copy of the line
    int backspaceArmClears = 0;
    bool docked = false;
    MacroKeys macros{core,
                     dialogs,
                     {.capturedText = [this] { return captured; },
                      .clearCapturedText = [this] { captured.clear(); },
                      .clearBackspaceArmed = [this] { ++backspaceArmClears; },
                      .docked = [this] { return docked; }}};
    CommandList commands{
        core,
        {.clearBackspaceArmed = [this] { ++backspaceArmClears; },
         .showMessage = [this](const std::string& text,
                               const std::string& title) { dialogs.ShowMessage(text, title); }}};

    MacroHarness() {
        core.SetProgramDir("C:\\Vexta\\");
        core.Chat.ClearLineText.assign(60, '\b');
        core.Router.SetKeyMap([this](KeyFunction f) { return keyMap[static_cast<std::size_t>(f)]; });
        core.Router.Add(KeyStep::ShiftAndChat, KeyMatch::Key(kVkShift),
                        [this](const KeyEvent&) { core.Held.ShiftHeld = true; });
        core.Router.Add(KeyStep::HeldKeysUp, KeyMatch::Key(kVkShift),
                        [this](const KeyEvent&) { core.Held.ShiftHeld = false; });
        core.Router.Add(KeyStep::MacroKey, KeyMatch::Mapped(kmMacHot),
                        [this](const KeyEvent&) { core.Held.MacroKeyHeld = core.Held.MacroArmed = true; });
        core.Router.Add(KeyStep::HeldKeysUp, KeyMatch::Mapped(kmMacHot),
                        [this](const KeyEvent&) { core.Held.MacroKeyHeld = core.Held.MacroArmed = false; });
        core.Router.Add(KeyStep::Enter, KeyMatch::Key(kVkReturn),
                        [this](const KeyEvent&) { core.Held.MacroKeyInProgress = false; });
        keys.echo = [this](const KeyEvent& e) { Reach(e); };
    }

    void Reach(const KeyEvent& e) {
        game.Key(e);
        core.Router.Dispatch(e);
    }
    void Press(int vk) { Reach({vk, KeyAction::Pressed, false}); }
    void Release(int vk) { Reach({vk, KeyAction::Released, false}); }
    void Tap(int vk) {
        Press(vk);
        Release(vk);
    }
    // Macro HotKey + F<n>, the Macro HotKey let go after.
    void PlayMacro(int n) {
        Press(kVkScrollLock);
        Tap(kVkF1 + n - 1);
        Release(kVkScrollLock);
    }
    // A macro as the settings file holds it.
    void StoreSettings(int n, const std::string& channel, const std::string& text, const std::string& ret) {
        ini.Set("Macros", MacroChannelKey(n), channel);
        ini.Set("Macros", MacroStringKey(n), text);
        ini.Set("Macros", MacroReturnKey(n), ret);
    }
};

} // namespace vp::testing
