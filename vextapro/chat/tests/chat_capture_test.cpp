// The chat capture: the program's copy of the line typed into the game, its editing rules, its
// resets, and the end of a line, with the pilot's keys and the program's own coming back through
// the key dispatch.
#include "chat/tests/chat_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::ChatHarness;
using testing::kVkPauseKey;
using testing::kVkScrollLock;

constexpr int kVkF5 = kVkF1 + 4;

TEST(ChatCapture, EditingAndResetsOfTheCapturedLine) {
    struct Case {
        const char* what;
        std::function<void(ChatHarness&)> keys;
        std::string captured;
    };
    const std::vector<Case> cases = {
        {"typed characters, capitals with Shift", [](ChatHarness& h) { h.Pilot("Hi there!"); }, "Hi there!"},
        {"the first Backspace after a start only arms it, the second deletes",
         [](ChatHarness& h) { h.Pilot("abc\b\b"); }, "ab"},
        {"right after the program typed, the first Backspace only re-arms it",
         [](ChatHarness& h) {
             h.Pilot("abc\b");
             h.chat.BackspaceArmed = false; // what a handler does before it types
             h.Pilot("\b\b");
         },
         "ab"},
        {"armed, every Backspace deletes; an empty copy stays empty",
         [](ChatHarness& h) { h.Pilot("ab\b\b\b\b\b"); }, ""},
        {"held down, every repeat deletes",
         [](ChatHarness& h) {
             h.Pilot("abcdef");
             h.Press(kVkBack); // arms
             h.Repeat(kVkBack);
             h.Repeat(kVkBack);
             h.Release(kVkBack);
         },
         "abcd"},
        {"other keys held down add nothing more",
         [](ChatHarness& h) {
             h.Press('A');
             h.Repeat('A');
             h.Repeat('A');
         },
         "a"},
        {"Caps Lock without Shift: the keyboard state decides",
         [](ChatHarness& h) {
             h.layout.capsLock = true;
             h.Pilot("aB1");
         },
         "Ab1"},
        {"Tab released empties it", [](ChatHarness& h) { h.Pilot("abc\t"); }, ""},
        {"Esc released empties it", [](ChatHarness& h) { h.Pilot("abc\x1b"); }, ""},
        {"pressed, Tab and Esc only add their characters",
         [](ChatHarness& h) {
             h.Pilot("a");
             h.Press(kVkTab);
             h.Press(kVkEscape);
         },
         "a\t\x1b"},
        {"Tab as the Next Selvane key does not reset",
         [](ChatHarness& h) {
             h.keyMap[kmNextSel] = kVkTab;
             h.Pilot("abc\t");
         },
         "abc\t"},
        {"F1 to F12 open a chat line: emptied",
         [](ChatHarness& h) {
             h.Pilot("abc");
             h.Tap(kVkF1 + 11);
             h.Pilot("d");
         },
         "d"},
        {"with the Macro HotKey held a function key is the macros'",
         [](ChatHarness& h) {
             h.Pilot("abc");
             h.Press(kVkScrollLock); // empties it
             h.Pilot("de");
             h.Tap(kVkF1);
             h.Release(kVkScrollLock);
         },
         "de"},
        {"during the macros' lock-out a function key is a macro's channel key",
         [](ChatHarness& h) {
             h.Pilot("abc");
             h.macroLockOut = true;
             h.Tap(kVkF5);
             EXPECT_FALSE(h.chat.F5Pending);
         },
         "abc"},
        {"keys without a character add nothing",
         [](ChatHarness& h) {
             h.Tap(kVkInsert);
             h.Tap(kVkLeft);
         },
         ""},
        {"Enter: a new line starts with a carriage return", [](ChatHarness& h) { h.Pilot("abc\rde"); },
         "\rde"},
    };
    for (const Case& c : cases) {
        ChatHarness h;
        c.keys(h);
        EXPECT_EQ(h.chat.CapturedText, c.captured) << c.what;
    }
}

TEST(ChatCapture, TheProgramsOwnLineIsCapturedAndTheClearLineIsAbsorbed) {
    ChatHarness h;
    h.Pilot("junk");
    h.chat.BackspaceArmed = false; // handlers that type clear it first
    h.core.Chat.SendChatLine("/selvane 12.5 3.0 -7.25 WayPoint 1", true, 5);
    // The 60 Backspaces: the first re-armed, the next emptied the copy; the channel key emptied it
    // again; the typed line came back character by character, capitals included.
    EXPECT_EQ(h.chat.CapturedText, "/selvane 12.5 3.0 -7.25 WayPoint 1");
    EXPECT_TRUE(h.chat.F5Pending); // F5 opened the chat line
    EXPECT_TRUE(h.chat.BackspaceArmed);
    // The pilot sends it: the line is interpreted as if typed.
    h.Pilot("\r");
    EXPECT_EQ(h.game.sent, std::vector<std::string>{"5 /selvane 12.5 3.0 -7.25 WayPoint 1"});
    EXPECT_EQ(h.reference, (DflrReference{125, 30, -73, true}));
    EXPECT_EQ(h.calls, (std::vector<std::string>{"channelF5Active", "setDflrReference", "showDflr"}));
}

TEST(ChatCapture, EnterEndsTheLineInItsOrder) {
    ChatHarness h;
    h.core.Log.chkLogEnabled.SetChecked(true);
    h.core.Held.MacroKeyInProgress = true;
    h.selvanePending = true;
    h.Tap(kVkF5);
    EXPECT_TRUE(h.chat.F5Pending);
    h.Pilot("//reset now");
    h.Press(kVkReturn);
    // Macro key over, the overlay told of F5, the chosen item marked; then the log, the interpreter.
    EXPECT_FALSE(h.core.Held.MacroKeyInProgress);
    EXPECT_FALSE(h.chat.F5Pending);
    EXPECT_EQ(h.calls, (std::vector<std::string>{"channelF5Active", "markChosenItem", "resetItemMarks"}));
    ASSERT_EQ(h.core.Log.lbLogFile.Count(), 2u);
    EXPECT_EQ(h.core.Log.lbLogFile.Items()[1], "21:07; //reset now");
    EXPECT_EQ(h.addOns.values["Input"], "//reset now");
    EXPECT_EQ(h.chat.CapturedText, "\r");
    // The next Enter: nothing pending any more.
    h.calls.clear();
    h.Pilot("\r");
    EXPECT_TRUE(h.calls.empty());
}

TEST(ChatCapture, EscEndsTheMacroKeyInProgressAndTheResetKeysEndTheLogViewer) {
    for (const int key : {kVkTab, kVkEscape}) {
        ChatHarness h;
        h.core.Held.MacroKeyInProgress = true;
        h.chat.ViewLogMode = true;
        h.Tap(key);
        EXPECT_FALSE(h.chat.ViewLogMode) << key;
        EXPECT_EQ(h.core.Held.MacroKeyInProgress, key == kVkTab) << key;
    }
    for (const int key : {kVkScrollLock, kVkPauseKey}) { // the Macro HotKey, the Command List key
        ChatHarness h;
        h.Pilot("keep");
        h.chat.ViewLogMode = true;
        h.Press(key);
        EXPECT_FALSE(h.chat.ViewLogMode) << key;
        EXPECT_EQ(h.chat.CapturedText, key == kVkPauseKey ? "keep" : "") << key;
    }
}

TEST(ChatCapture, MacroHotKeyAndBackspaceEmptyTheGamesLineAndOpenChannelFive) {
    ChatHarness h;
    h.Tap(kVkF1 + 2);
    h.Pilot("abc\b"); // the first Backspace of the run only arms it
    EXPECT_EQ(h.game.text, "ab");
    EXPECT_EQ(h.chat.CapturedText, "abc");
    h.Press(kVkScrollLock);
    h.Pilot("d\b"); // after another key, with the Macro HotKey held
    h.Release(kVkScrollLock);
    EXPECT_TRUE(h.game.open);
    EXPECT_EQ(h.game.channel, 5);
    EXPECT_EQ(h.game.text, "");
    EXPECT_EQ(h.chat.CapturedText, "");
}

} // namespace
} // namespace vp
