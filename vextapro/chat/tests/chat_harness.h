// A chat interpreter on a core of fakes, between a pilot who presses keys and a stand-in game's
// chat line that receives them: the pilot's keys reach the game and then the key dispatch, as the
// hook library reports them; the keys the program types come back the same way when its typing
// processes messages (the fake keyboard's echo). Every host call is recorded.
#pragma once

#include "chat/chat_interpreter.h"
#include "chat/tests/chat_fakes.h"
#include "core/tests/core_fakes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vp::testing {

// The game's chat line as the keys reach it: F1 to F5 open it on that channel, characters are
// typed into it, Backspace deletes, Enter sends ("<channel> <text>") and closes, Esc closes.
struct GameChatLine {
    bool open = false;
    int channel = 0;
    std::string text;
    std::vector<std::string> sent;

    void Key(const KeyEvent& e, KeyTranslation& layout, bool shift) {
        if (!e.Pressed())
            return;
        const int vk = e.virtualKey;
        if (vk >= kVkF1 && vk < kVkF1 + 5) {
            open = true;
            channel = vk - kVkF1 + 1;
        } else if (!open) {
        } else if (vk == kVkReturn) {
            sent.push_back(std::to_string(channel) + " " + text);
            open = false;
            text.clear();
        } else if (vk == kVkEscape) {
            open = false;
            text.clear();
        } else if (vk == kVkBack) {
            if (!text.empty())
                text.pop_back();
        } else if (vk != kVkShift) {
            text += layout.CharactersOf(vk, shift);
        }
    }
};

// The key map's defaults (KM1 ... KM21): Insert, the arrows, Pause, Scroll Lock, keypad * and -.
inline constexpr std::array<int, kKeyFunctionCount> kDefaultKeyMap = {
    301, 293, 295, 294, 296, 19, 145, 106, 109, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
inline constexpr int kVkScrollLock = 145;
inline constexpr int kVkPauseKey = 19;

struct ChatHarness : CoreHarness {
    FakeKeyTranslation layout;
    GameChatLine game;
    std::array<int, kKeyFunctionCount> keyMap = kDefaultKeyMap;
    std::vector<std::string> calls; // the host calls, in order: "name" or "name(argument)"
    DflrReference reference;        // the menu's reference as the host keeps it
    bool selvanePending = false;
    bool macroLockOut = false; // the macros' lock-out after a macro was typed
    ChatInterpreter chat{core, {.keyTranslation = layout}, Host()};

    ChatHarness() {
        core.Chat.ClearLineText.assign(60, '\b');
        core.Router.SetKeyMap([this](KeyFunction f) { return keyMap[static_cast<std::size_t>(f)]; });
        // The held keys, as the hook link keeps them.
        core.Router.Add(KeyStep::ShiftAndChat, KeyMatch::Key(kVkShift),
                        [this](const KeyEvent&) { core.Held.ShiftHeld = true; });
        core.Router.Add(KeyStep::HeldKeysUp, KeyMatch::Key(kVkShift),
                        [this](const KeyEvent&) { core.Held.ShiftHeld = false; });
        core.Router.Add(KeyStep::MacroKey, KeyMatch::Mapped(kmMacHot),
                        [this](const KeyEvent&) { core.Held.MacroKeyHeld = core.Held.MacroArmed = true; });
        core.Router.Add(KeyStep::HeldKeysUp, KeyMatch::Mapped(kmMacHot),
                        [this](const KeyEvent&) { core.Held.MacroKeyHeld = core.Held.MacroArmed = false; });
        keys.echo = [this](const KeyEvent& e) { Reach(e); };
    }

    ChatHost Host() {
        const auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        const auto recordFlag = [this](std::string name) {
            return [this, name](bool on) { calls.push_back(name + (on ? "(1)" : "(0)")); };
        };
        return {.dflrReference = [this] { return reference; },
                .setDflrReference =
                    [this](const DflrReference& r) {
                        reference = r;
                        calls.push_back("setDflrReference");
                    },
                .showDflr = record("showDflr"),
                .resetItemMarks = record("resetItemMarks"),
                .selvanePending = [this] { return selvanePending; },
                .markChosenItem =
                    [this] {
                        selvanePending = false;
                        calls.push_back("markChosenItem");
                    },
                .saveDataLists = record("saveDataLists"),
                .loadDataList = record("loadDataList"),
                .getMarket = record("getMarket"),
                .getRoid = record("getRoid"),
                .useBuiltInCommandList = recordFlag("useBuiltInCommandList"),
                .functionKeysLockedOut = [this] { return macroLockOut; },
                .showWebPage = [this](const std::string& a) { calls.push_back("showWebPage(" + a + ")"); },
                .channelF5Active = record("channelF5Active"),
                .showTimeString = recordFlag("showTimeString"),
                .toggleHeadLights = record("toggleHeadLights"),
                .toggleWideConsole = record("toggleWideConsole"),
                .setAutoStart = recordFlag("setAutoStart"),
                .setAutoExit = recordFlag("setAutoExit")};
    }

    // One key event: to the game, then to the program (the hook library's report).
    void Reach(const KeyEvent& e) {
        game.Key(e, layout, core.Held.ShiftHeld);
        core.Router.Dispatch(e);
    }
    void Press(int vk) { Reach({vk, KeyAction::Pressed, false}); }
    void Release(int vk) { Reach({vk, KeyAction::Released, false}); }
    void Repeat(int vk) { Reach({vk, KeyAction::Repeat, false}); }
    void Tap(int vk) {
        Press(vk);
        Release(vk);
    }
    // The pilot types the text: each character's key, with Shift around it where the layout
    // needs it; "\r" is Enter, "\b" Backspace, "\t" Tab, "\x1b" Esc.
    void Pilot(std::string_view text) {
        for (const char c : text) {
            const int special = c == '\r'     ? kVkReturn
                                : c == '\b'   ? kVkBack
                                : c == '\t'   ? kVkTab
                                : c == '\x1b' ? kVkEscape
                                              : 0;
            if (special != 0) {
                Tap(special);
                continue;
            }
            const auto key = keys.KeyForChar(static_cast<unsigned char>(c));
            if (!key)
                continue;
            if (key->shift)
                Press(kVkShift);
            Tap(key->virtualKey);
            if (key->shift)
                Release(kVkShift);
        }
    }
    // The pilot opens the chat on channel 3 and enters the line (F5 would also tell the overlay).
    void Enter(std::string_view line) {
        Tap(kVkF1 + 2);
        Pilot(line);
        Pilot("\r");
    }
};

} // namespace vp::testing
