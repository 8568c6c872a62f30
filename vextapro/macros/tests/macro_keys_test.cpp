// The macros: what a stored macro types, the lock-out, the in-game definition, the individual hot
// keys, the editor and the settings that must read back as they were written.
#include "macros/tests/macro_harness.h"
#include "macros/stored_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::kVkScrollLock;
using testing::MacroHarness;
using Lines = std::vector<std::string>;

constexpr int kVkQ = 'Q';

TEST(MacroKeys, AStoredMacroTypesItsChannelKeyItsTextAndReturnOnlyWhenSet) {
    struct Case {
        const char* channel;
        const char* text;
        const char* ret;
        Lines sent;
        std::string openLine; // the chat line left open
        std::vector<std::string> row;
    };
    const std::vector<Case> cases = {
        {"3", "hello all", "1", {"3 hello all"}, "", {"ScrLk+F2", "3", "Yes", "hello all"}},
        {"1", "wait here", "0", {}, "1 wait here", {"ScrLk+F2", "1", "No", "wait here"}},
        {"5", "", "0", {}, "5 ", {"ScrLk+F2", "5", "No", ""}}, // a bare channel key
        // No channel: undefined, only the clear (the game opened its line for the F-key itself).
        {"0", "never", "1", {}, "2 ", {"ScrLk+F2", "", "", ""}},
        {"6", "never", "1", {}, "2 ", {"ScrLk+F2", "", "", ""}},
        {"x", "never", "1", {}, "2 ", {"ScrLk+F2", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + ":" + c.text);
        MacroHarness h;
        h.StoreSettings(2, c.channel, c.text, c.ret);
        h.macros.Load(h.core.ini);
        h.game.open = true; // something typed earlier is cleared first
        h.game.channel = 4;
        h.game.text = "old words";
        h.PlayMacro(2);
        EXPECT_EQ(h.game.sent, c.sent);
        EXPECT_EQ(h.game.Line(), c.openLine);
        const auto& row = h.macros.lvMacroList.RowAt(1);
        EXPECT_EQ(std::vector<std::string>(row.begin(), row.end()), c.row);
    }
    // The keys: 60 Backspaces, then F3 and the text.
    MacroHarness h;
    h.StoreSettings(2, "3", "hi", "1");
    h.macros.Load(h.core.ini);
    h.PlayMacro(2);
    std::string trace = h.keys.Trace();
    std::string backspaces;
    for (int i = 0; i < 60; ++i)
        backspaces += "+8 -8 ";
    EXPECT_EQ(trace, backspaces + "+114 -114 +72 -72 +73 -73 +13 -13");
}

TEST(MacroKeys, ASecondMacroKeyWithin500msIsIgnoredAndOneMacroIsPlayedPerPressOfTheMacroHotKey) {
    MacroHarness h;
    h.StoreSettings(1, "2", "one", "1");
    h.StoreSettings(3, "2", "three", "1");
    h.macros.Load(h.core.ini);
    h.Press(kVkScrollLock);
    h.Tap(kVkF1);
    h.clock.Advance(400);
    h.Tap(kVkF1); // within 500 ms: ignored
    EXPECT_EQ(h.game.sent, Lines{"2 one"});
    EXPECT_TRUE(h.core.Held.MacroKeyInProgress);
    h.clock.Advance(200);
    h.Tap(kVkF1); // later, with the Macro HotKey still down: a plain F1
    EXPECT_EQ(h.game.sent, Lines{"2 one"});
    h.Release(kVkScrollLock);
    h.Press(kVkScrollLock); // pressed again: the next macro
    h.Tap(kVkF1 + 2);
    EXPECT_EQ(h.game.sent, (Lines{"2 one", "2 three"}));

    // A hot key within 500 ms of a macro is ignored too.
    h.Release(kVkScrollLock);
    h.keyMap[kmF1] = kVkQ;
    h.core.Held.MacroKeyInProgress = false;
    h.Tap(kVkQ);
    EXPECT_EQ(h.game.sent.size(), 2u);
}

TEST(MacroKeys, InGameDefinitionStoresTheChatLineAndTypesIt) {
    struct Case {
        const char* captured;
        Lines sent;         // what the game receives
        const char* stored; // F2Channel/F2String/F2Return afterwards ("" when untouched)
    };
    const std::vector<Case> cases = {
        {"3:hello/r", {"3 hello"}, "3/hello/1"},
        {"4:see you", {}, "4/see you/0"},
        {"03:x=1;y", {}, "3/x=1;y/0"},
        {"2:", {}, "2//0"},
        // No valid channel: nothing stored, the old macro typed.
        {"x:hello/r", {"1 old"}, ""},
        {"6:hello/r", {"1 old"}, ""},
        {"hello/r", {"1 old"}, ""},
        {"", {"1 old"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captured);
        MacroHarness h;
        h.StoreSettings(2, "1", "old", "1");
        h.macros.Load(h.core.ini);
        h.ini.writes.clear();
        h.Press(kVkScrollLock);
        h.captured = c.captured;
        h.Press(kVkShift);
        h.Tap(kVkF1 + 1);
        h.Release(kVkShift);
        h.Release(kVkScrollLock);
        EXPECT_EQ(h.game.sent, c.sent);
        const std::string stored = std::string(c.stored).empty() ? ""
                                                                 : *h.ini.Get("Macros", "F2Channel") + "/" +
                                                                       *h.ini.Get("Macros", "F2String") +
                                                                       "/" + *h.ini.Get("Macros", "F2Return");
        EXPECT_EQ(stored, c.stored);
        if (std::string(c.stored).empty()) {
            EXPECT_TRUE(h.ini.writes.empty());
        }
    }
    // The definition's macro is typed with the pilot's Shift let go first: "hello", not "HELLO".
    MacroHarness h;
    h.Press(kVkScrollLock);
    h.captured = "3:hello";
    h.Press(kVkShift);
    h.Tap(kVkF1 + 1);
    EXPECT_EQ(h.game.Line(), "3 hello");
}

TEST(MacroKeys, IndividualHotKeysPlayTheirMacroOnReleaseExceptWhileAMacroKeyIsInProgressOrDocked) {
    MacroHarness h;
    h.StoreSettings(3, "2", "hot", "1");
    h.macros.Load(h.core.ini);
    h.keyMap[kmF3] = kVkQ;
    h.Press(kVkQ);
    EXPECT_TRUE(h.game.sent.empty()); // pressed: nothing yet
    h.Release(kVkQ);
    EXPECT_EQ(h.game.sent, Lines{"2 hot"});
    EXPECT_FALSE(h.core.Held.MacroKeyHeld); // the flags are the pilot's again
    EXPECT_FALSE(h.core.Held.MacroArmed);

    h.clock.Advance(600);
    h.core.Held.MacroKeyInProgress = true; // the pilot is typing a chat line opened with an F-key
    h.Tap(kVkQ);
    h.core.Held.MacroKeyInProgress = false;
    h.docked = true;
    h.Tap(kVkQ);
    EXPECT_EQ(h.game.sent.size(), 1u);
    h.docked = false;
    h.Tap(kVkQ);
    EXPECT_EQ(h.game.sent.size(), 2u);

    // Shift + the hot key defines its macro from the chat line; the next F-key is a plain F-key.
    h.clock.Advance(600);
    h.core.Held.MacroKeyInProgress = false;
    h.captured = "1:defined/r";
    h.Press(kVkShift);
    h.Tap(kVkQ);
    h.Release(kVkShift);
    EXPECT_EQ(h.game.sent.back(), "1 defined");
    EXPECT_EQ(h.macros.lvMacroList.RowAt(2)[3], "defined");
    EXPECT_FALSE(h.core.Held.MacroKeyHeld || h.core.Held.MacroArmed);
    h.clock.Advance(600);
    h.Tap(kVkF1);
    EXPECT_EQ(h.game.sent.size(), 3u);
    EXPECT_EQ(h.game.Line(), "1 "); // the game opened its line, no macro
}

TEST(MacroKeys, TheEditorStoresTheMacroOfItsRow) {
    MacroHarness h;
    h.StoreSettings(4, "2", "first", "1");
    h.macros.Load(h.core.ini);
    h.dialogs.onEditor = [](TfmMacroCfg& e) {
        EXPECT_EQ(e.Caption, "Define Macro:    ScrollLock + F4");
        EXPECT_EQ(e.MacroText.Text(), "first");
        EXPECT_EQ(e.rgChanSel.ItemIndex(), 1);
        EXPECT_TRUE(e.cbReturn.Checked());
        e.Button3Click(); // Clear: F5 - Booth, empty, no return
        e.ComboBox1.SetItemIndex(9);
        e.ComboBox1DblClick();
        EXPECT_EQ(e.MacroText.Text(), " //jcmd ");
        e.Button1Click();
        EXPECT_TRUE(e.Done);
    };
    h.macros.lvMacroListDblClick(3);
    const auto& row = h.macros.lvMacroList.RowAt(3);
    EXPECT_EQ(std::vector<std::string>(row.begin(), row.end()),
              (std::vector<std::string>{"ScrLk+F4", "5", "No", " //jcmd "}));
    EXPECT_EQ(h.ini.Get("Macros", "F4String"), "\" //jcmd \""); // blanks kept by the quotes

    // Without a channel the editor stays open with its message.
    h.dialogs.onEditor = [](TfmMacroCfg& e) {
        e.Button1Click();
        EXPECT_FALSE(e.Done);
    };
    h.macros.lvMacroListDblClick(6);
    EXPECT_EQ(h.dialogs.messages, std::vector<std::string>{"Form Not Complete: Select a Channel"});
    EXPECT_TRUE(h.macros.Macros[6].empty());
}

TEST(MacroKeys, StoredTextsReadBackAsTheyWereOrAreRefused) {
    const std::vector<std::string> kept = {
        "a;b;c",
        "key=value",
        "\"quoted\"",
        "'single'",
        "say \"hi\"",
        "  padded  ",
        "\tx",
        "caf\xE9 \xFC\xDF",
        std::string(2047, 'a'),
        " " + std::string(2043, 'b') + " ",
    };
    for (const auto& text : kept) {
        SCOPED_TRACE(text.substr(0, 40));
        testing::SystemProfile profile;
        IniFile ini(profile);
        const auto stored = StoredText(text);
        ASSERT_TRUE(stored);
        ini.WriteString("Macros", "F1String", *stored);
        EXPECT_EQ(ini.ReadString("Macros", "F1String", ""), text);
    }
    for (const auto& text :
         {std::string(2048, 'a'), " " + std::string(2045, 'b'), std::string("a\rb"), std::string("a\nb")})
        EXPECT_FALSE(StoredText(text)) << text.substr(0, 40);

    // An in-game definition too long for the file is refused with a message in the command log;
    // the macro stays as it was and is typed.
    MacroHarness h;
    h.core.Log.LogEnabled = true;
    h.files.dirs.insert(h.core.Program.LogDir);
    h.StoreSettings(5, "1", "old", "1");
    h.macros.Load(h.core.ini);
    h.ini.writes.clear();
    h.Press(kVkScrollLock);
    h.captured = "2:" + std::string(2100, 'z');
    h.Press(kVkShift);
    h.Tap(kVkF1 + 4);
    EXPECT_TRUE(h.ini.writes.empty());
    EXPECT_EQ(h.game.sent, Lines{"1 old"});
    bool logged = false;
    for (const auto& [path, text] : h.files.files)
        logged = logged || text.find(kMacroNotStoredText) != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
} // namespace vp
