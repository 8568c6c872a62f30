// The command lists: the recall's repeat windows and directions, the stored form of the pilot's
// list and the Cmd List tab's editing.
#include "macros/tests/macro_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::kVkPauseKey;
using testing::kVkScrollLock;
using testing::MacroHarness;
using Lines = std::vector<std::string>;

// What each recall leaves in the game's chat line (channel 5, not sent).
struct Recaller : MacroHarness {
    Lines typed;
    void Recall(bool backwards = false) {
        if (backwards)
            Press(kVkScrollLock);
        Tap(kVkPauseKey);
        if (backwards)
            Release(kVkScrollLock);
        typed.push_back(game.Line());
    }
};

TEST(CommandList, RecallStepsWithinTwoSecondsAndRepeatsAfter) {
    struct Case {
        const char* what;
        std::vector<unsigned> gapsMs; // before the 2nd, 3rd, ... recall
        std::vector<bool> backwards;  // per recall
        Lines typed;
    };
    const std::vector<Case> cases = {
        {"three quick presses", {100, 100}, {false, false, false}, {"5 one", "5 two", "5 three"}},
        {"1.9 s apart: the next", {1900, 1900}, {false, false, false}, {"5 one", "5 two", "5 three"}},
        {"2.1 s apart: the same again",
         {2100, 100, 2100},
         {false, false, false, false},
         {"5 one", "5 one", "5 two", "5 two"}},
        {"past the last: the first",
         {100, 100, 100},
         {false, false, false, false},
         {"5 one", "5 two", "5 three", "5 one"}},
        {"backwards with the Macro HotKey, from the first to the last",
         {100, 100},
         {false, true, true},
         {"5 one", "5 three", "5 two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recaller h;
        h.ini.Set("Commands", "CmdList", "one;two;three;");
        h.commands.bCancelCommandClick();
        for (std::size_t i = 0; i < c.backwards.size(); ++i) {
            if (i > 0)
                h.clock.Advance(c.gapsMs[i - 1]);
            h.Recall(c.backwards[i]);
        }
        EXPECT_EQ(h.typed, c.typed);
        EXPECT_TRUE(h.game.sent.empty());
    }
}

TEST(CommandList, TheBuiltInListCyclesThroughItsBlankLastItemAndTheUserListNeedsItems) {
    Recaller h;
    h.commands.bCancelCommandClick(); // no CmdList
    h.Recall();
    EXPECT_EQ(h.typed, Lines{""}); // nothing typed
    EXPECT_TRUE(h.keys.events.empty());

    h.commands.BuiltInSource = true;
    h.commands.BuiltInIndex = static_cast<int>(kBuiltInCommands.size()) - 2;
    h.Recall();
    h.clock.Advance(100);
    h.Recall();
    h.clock.Advance(100);
    h.Recall();
    EXPECT_EQ(h.typed, (Lines{"", "5 //autoexitoff", "5 //viewlog", "5  "})); // "//viewlog", then a blank
    EXPECT_EQ(h.backspaceArmClears, 3);
}

TEST(CommandList, StoredListsReadBackAsWrittenAndWhatCannotBeStoredIsRefused) {
    struct Split {
        std::string value;
        Lines items;
    };
    const std::vector<Split> splits = {
        {";;a;;b;", {"a", "b"}},
        {"a;b;c;", {"a", "b", "c"}},
        {"x=1;\"q\";caf\xE9;", {"x=1", "\"q\"", "caf\xE9"}},
        {"last without", {"last without"}},
        // Cut by the settings file: the piece after the last ";" is not a whole command.
        {std::string(2000, 'a') + ";" + std::string(46, 'b'), {std::string(2000, 'a')}},
    };
    for (const auto& s : splits)
        EXPECT_EQ(SplitCommandList(s.value), s.items) << s.value.substr(0, 30);
    EXPECT_EQ(JoinCommandList({"a", "b", "c"}), "a;b;c;");

    MacroHarness h;
    h.core.Log.LogEnabled = true;
    h.files.dirs.insert(h.core.Program.LogDir);
    h.commands.bCancelCommandClick();
    EXPECT_FALSE(h.commands.UserListHasItems);
    bool logged = false;
    for (const auto& [path, text] : h.files.files)
        logged = logged || text.find("No <Pause> commands have been defined.") != std::string::npos;
    EXPECT_TRUE(logged);

    // Editing: Enter adds the edit line, Delete removes the selected item.
    ComboBox& list = h.commands.cbCmdList;
    for (const char* item : {" ", "/give ", "x=\"1\"", "gone"}) {
        list.SetText(item);
        h.commands.cbCmdListKeyDown(kVkReturn);
    }
    list.SetItemIndex(3);
    h.commands.cbCmdListKeyDown(kVkDelete);
    EXPECT_EQ(list.Text(), "");
    h.commands.cbCmdListKeyDown(kVkDelete); // nothing selected: nothing removed
    h.commands.bSaveCommands.Click();
    EXPECT_EQ(h.ini.Get("Commands", "CmdList"), "\" ;/give ;x=\"1\";\""); // quoted: it begins with a blank
    EXPECT_EQ(list.Items(), (Lines{" ", "/give ", "x=\"1\""}));           // reloaded
    EXPECT_TRUE(h.commands.UserListHasItems);

    // A ";" inside an item, or a list longer than the file gives back: refused, nothing written.
    h.ini.writes.clear();
    list.SetText("a;b");
    h.commands.cbCmdListKeyDown(kVkReturn);
    h.commands.bSaveCommands.Click();
    list.Clear();
    for (int i = 0; i < 205; ++i) {
        list.SetText("//command" + std::to_string(i % 10));
        h.commands.cbCmdListKeyDown(kVkReturn);
    }
    h.commands.bSaveCommands.Click();
    EXPECT_TRUE(h.ini.writes.empty());
    ASSERT_EQ(h.dialogs.messages.size(), 2u);
    EXPECT_NE(h.dialogs.messages[0].find("\"a;b\""), std::string::npos);
    EXPECT_NE(h.dialogs.messages[1].find("too long"), std::string::npos);
    EXPECT_EQ(list.Count(), 205u); // the pilot's edits are still there

    // Clear empties the list until Save; Cancel brings the stored one back.
    h.commands.bClearCmdList.Click();
    EXPECT_TRUE(list.Items().empty());
    h.commands.bCancelCommand.Click();
    EXPECT_EQ(list.Items().size(), 3u);

    // The built-in and example lists copy their text into the edit line.
    h.commands.cbSLCmdList.SetItemIndex(7);
    h.commands.CopyToCmdList(h.commands.cbSLCmdList);
    EXPECT_EQ(list.Text(), "/bcu ");
    EXPECT_EQ(h.view.focused, &list);
}

} // namespace
} // namespace vp
