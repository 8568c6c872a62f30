// The add-on host against the in-memory registry: the interface's start values, the poll's
// registration, unregistration, pop-up, pop-off, wide console, pages and releases, the console
// menu's mode 4 pages, the keys and the command line typed into the game, the Setup tab's check
// list with the start pass, and the close.
#include "addon_fakes.h"

#include "common/addon_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

namespace ap = addon;
using testing::HostHarness;

// Fifteen empty strings, the full length of a page; a page published with these has a title and a
// highlight but no text, which is enough for tests that only check the title or whether the page
// was taken.
const std::vector<std::string> kNoLines(15);

// ---- Start values and the poll -----------------------------------------------------------------

TEST(Interface, TheResetClearsRequestsAndPagesAndAnnouncesTheHostButKeepsTheLines) {
    // A bare core harness instead of HostHarness, because HostHarness resets the interface in its
    // constructor and this test must see the registry before that reset.
    testing::CoreHarness h;
    testing::FakeConsole console;
    testing::RecordingChat chat;
    // Built with empty needs, since nothing in this test reaches the menu callbacks.
    AddOnHost host{h.core, console, chat, {}};
    // Every value the reset should clear is first given a non-empty text, so reading an empty
    // value afterwards proves the reset wrote it.
    for (const std::string_view name : ap::kClearedAtHostStart)
        h.addOns.registry.Write(ap::kInterfaceKey, name, "stale");
    // Line3 lies outside the cleared set and must survive the reset. The highlight is seeded with
    // 7 to show that the reset forces it to 0 rather than leaving it alone.
    h.addOns.registry.Write(ap::kInterfaceKey, "Line3", "kept");
    h.addOns.registry.Write(ap::kInterfaceKey, ap::kListHighLight, "7");

    // Five 200 ms poll steps pass first. The pending registration stays and the list stays empty,
    // which shows the timer does not poll before ResetInterface has run.
    h.clock.Advance(1000);
    EXPECT_EQ(h.addOns.values[ap::kAppReg], "stale") << "no poll before the interface is reset";
    EXPECT_EQ(host.clbAddOns.Count(), 0u);

    host.ResetInterface();
    for (const std::string_view name : ap::kClearedAtHostStart)
        EXPECT_EQ(h.addOns.values[name], "") << name;
    // The reset announces the host with StartUp set to 1. This is the counterpart of the 0 that
    // FormClose writes in the Closing test.
    EXPECT_EQ(h.addOns.values[ap::kVextaProStartUp], "1");
    EXPECT_EQ(h.addOns.values[ap::kListHighLight], "0");
    EXPECT_EQ(h.addOns.values["Line3"], "kept");
}

TEST(Interface, ValueNamesFoldCaseAsTheRegistryDoes) {
    HostHarness h;
    // The harness writes through the registry fake, so these other spellings land on the values
    // the host reads under their usual names.
    h.Set("activeaddon", "Old"); // an add-on that writes another case reaches the same value
    h.Set("APPREG", "Probe");
    // One tick takes the registration written as APPREG and clears it; reading kAppReg afterwards
    // shows both names reach the same value.
    h.Tick();
    EXPECT_EQ(h.host.clbAddOns.Items(), std::vector<std::string>{"Probe"});
    EXPECT_EQ(h.Value(ap::kAppReg), "");
    // ClearActiveAddOn must empty the value first written as "activeaddon", read back here under a
    // third spelling.
    h.host.ClearActiveAddOn();
    EXPECT_EQ(h.Value("ActiveAddon"), "");
}

// ---- Registration and unregistration -----------------------------------------------------------

TEST(Registration, TheTimersPollTakesARequestOnceAndPublishesTheList) {
    HostHarness h;
    // The path is written before the name, and the poll takes both together as one registration.
    h.Set(ap::kAppExe, "C:\\AddOns\\a.exe");
    h.Set(ap::kAppReg, "Alpha");
    h.Tick();
    EXPECT_EQ(h.host.clbAddOns.Items(), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(h.host.AddOnPaths(), std::vector<std::string>{"C:\\AddOns\\a.exe"});
    // A new add-on starts unchecked; only the start-up section can mark it, as the StartPass tests
    // show.
    EXPECT_FALSE(h.host.clbAddOns.Checked(0));
    // The published list ends every name with a comma, so one add-on gives "Alpha," and an empty
    // list is the empty string.
    EXPECT_EQ(h.Value(ap::kAddOnRegList), "Alpha,");
    EXPECT_EQ(h.Value(ap::kAppReg), "");
    EXPECT_EQ(h.Value(ap::kAppExe), "");

    // A known name adds no entry and keeps its first path, and its request values are still
    // cleared. The list string gains only Beta.
    h.Register("Alpha", "C:\\Elsewhere\\a.exe"); // again: one entry, the first path stays
    h.Register("Beta", "C:\\AddOns\\b.exe");
    EXPECT_EQ(h.host.clbAddOns.Items(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(h.host.AddOnPaths(), (std::vector<std::string>{"C:\\AddOns\\a.exe", "C:\\AddOns\\b.exe"}));
    EXPECT_EQ(h.Value(ap::kAddOnRegList), "Alpha,Beta,");
}

TEST(Registration, ANameThatCannotStandInTheListIsRefusedAndItsRequestCleared) {
    // Each name holds a character the list cannot carry; the comma is the list's separator.
    for (const std::string& name : {std::string("Two,Names"), std::string("Tab\tbed")}) {
        HostHarness h;
        // Register polls at once, so the checks below see the outcome without a tick.
        h.Register(name);
        EXPECT_EQ(h.host.clbAddOns.Count(), 0u) << name;
        EXPECT_EQ(h.Value(ap::kAppReg), "");
        EXPECT_EQ(h.Value(ap::kAddOnRegList), "");
    }
    // A path of more than one line cannot be stored: the add-on registers without one.
    HostHarness h;
    // A path with line breaks would span several lines. The add-on is still registered, but its
    // path is stored empty, and the CheckList test shows that an empty path cannot keep a start-up
    // mark.
    h.Register("Probe", "C:\\a.exe\r\n[Setup]\r\nAutoStart=C:\\evil.exe");
    EXPECT_EQ(h.host.AddOnPaths(), std::vector<std::string>{""});
}

TEST(Unregistration, RemovesTheAddOnAndLeavesItsPageWhenItWasShown) {
    HostHarness h;
    h.Register("Alpha");
    h.Register("Beta");
    h.Register("Gamma");
    // The menu stands in the add-on mode at level 2, and opening index 1 makes Beta active with
    // its page shown.
    h.menu.mode = kAddOnMenuMode;
    h.menu.level = 2;
    ASSERT_TRUE(h.host.OpenAddOnPage(1));

    h.Set(ap::kAppUnReg, "Nobody"); // unknown: only the request goes
    h.Tick();
    // The unknown name changes nothing: all three add-ons remain.
    EXPECT_EQ(h.host.clbAddOns.Count(), 3u);
    EXPECT_EQ(h.Value(ap::kAppUnReg), "");

    // Removing Alpha moves Beta from index 1 to 0, yet the active value still names Beta and its
    // page stays active.
    h.Set(ap::kAppUnReg, "Alpha"); // another one: the page of Beta stays
    h.Tick();
    EXPECT_EQ(h.host.clbAddOns.Items(), (std::vector<std::string>{"Beta", "Gamma"}));
    EXPECT_EQ(h.host.AddOnPaths(),
              (std::vector<std::string>{"C:\\AddOns\\Beta.exe", "C:\\AddOns\\Gamma.exe"}));
    EXPECT_EQ(h.Value(ap::kAddOnRegList), "Beta,Gamma,");
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "Beta");
    EXPECT_TRUE(h.host.AddOnPageActive());
    EXPECT_TRUE(h.menu.calls.empty()) << "the list is not on the console: nothing redrawn";

    // Removing the add-on whose page is shown clears ActiveAddOn, turns off the console's add-on
    // drawing and resets the menu. The fake records this as one resetMenu call, which also sets
    // its mode and level to 0.
    h.Set(ap::kAppUnReg, "Beta"); // the one whose page is shown: back to the main menu
    h.Tick();
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "");
    EXPECT_FALSE(h.host.AddOnPageActive());
    EXPECT_FALSE(h.menu.consoleAddOnActive);
    EXPECT_EQ(h.menu.calls, std::vector<std::string>{"resetMenu"});
    EXPECT_EQ(h.Value(ap::kAddOnRegList), "Gamma,");
}

TEST(Registration, TheAddOnListShownInTheConsoleFollowsRegistrations) {
    HostHarness h;
    h.Register("Alpha");
    // In the add-on mode at level 1 the console shows the registered list, so each registration
    // redraws it through showMenuPage.
    h.menu.mode = kAddOnMenuMode;
    h.menu.level = 1;
    h.Register("Beta");
    h.Register("Beta"); // known already: the page is drawn again all the same
    EXPECT_EQ(h.menu.calls, (std::vector<std::string>{"showMenuPage", "showMenuPage"}));
    // An unregistration redraws the list too, which makes the third call.
    h.Set(ap::kAppUnReg, "Alpha");
    h.Tick();
    EXPECT_EQ(h.menu.calls.size(), 3u);

    // Level 0 and mode 0 both mean the list is off the screen, so Gamma and Delta register without
    // another redraw and the count stays at 3.
    h.menu.level = 0; // the mode-selection page shows no add-on
    h.Register("Gamma");
    h.menu.mode = 0;
    h.menu.level = 1;
    h.Register("Delta");
    EXPECT_EQ(h.menu.calls.size(), 3u);
}

// ---- Pages and releases ------------------------------------------------------------------------

TEST(Pages, TheActiveAddOnsPageIsShownWithItsCommandLinesUnmarked) {
    HostHarness h;
    h.Register("Probe");
    // Probe is made active before it publishes, because only the active add-on's page is drawn.
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    h.console.shown = true;
    // A leading & marks a command line. The console drops one & ("&&twice" shows as "&twice", a
    // lone "&" as empty), while the stored page keeps it; the typing tests rely on that mark.
    std::vector<std::string> lines = {"&/selvane 1 2 3", "Sector: Sol", "", "&", "&&twice"};
    // Highlight 2 is a one-based line number. The console selection is zero-based, so it becomes
    // 1.
    h.Publish("Probe", "Probe's page", lines, 2);
    h.Tick();
    EXPECT_EQ(h.console.title, "Probe's page");
    const std::vector<std::string> expected = {
        "/selvane 1 2 3", "Sector: Sol", "", "", "&twice", "", "", "", "", "", "", "", "", "", ""};
    // The five given lines are padded with empty ones up to 15.
    EXPECT_EQ(h.console.Texts(), expected) << "always 15 lines";
    for (const auto& line : h.console.lines)
        EXPECT_EQ(line.second, 5);
    EXPECT_EQ(h.console.sized, 15);
    EXPECT_EQ(h.console.selection, 1);
    // Taking the page clears DataReady, the value the add-on writes last.
    EXPECT_EQ(h.Value(ap::kDataReady), "");
    EXPECT_EQ(h.host.Page().lines[1], "&/selvane 1 2 3") << "stored with the mark";
    EXPECT_TRUE(h.menu.consoleAddOnActive) << "the console draws the page from its top";

    // The highlight: a line number 1 to 15, anything else none.
    for (const auto& [text, selection] : std::vector<std::pair<std::string, int>>{
             {"0", -1}, {"15", 14}, {"16", -1}, {"-3", -1}, {"x", -1}, {"2x", -1}, {"", -1}}) {
        // Each case publishes with highlight 0 and then overwrites ListHighLight, because the tick
        // reads the highlight together with the page that DataReady announces.
        h.Publish("Probe", "t", lines, 0);
        h.Set(ap::kListHighLight, text);
        h.Tick();
        EXPECT_EQ(h.console.selection, selection) << "ListHighLight " << text;
    }
}

TEST(Pages, APageOfAnotherAddOnWaitsAndNoActiveAddOnShowsNothing) {
    HostHarness h;
    h.Register("Alpha");
    h.Register("Beta");
    // Beta publishes while no add-on is active, and the tick draws nothing.
    h.Publish("Beta", "Beta's page", kNoLines, 1); // nobody active
    h.Tick();
    EXPECT_EQ(h.console.redraws, 0);
    // Alpha becomes active. Beta's DataReady is left in place instead of being cleared, so Beta's
    // announcement is not lost.
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    h.Tick();
    EXPECT_EQ(h.console.redraws, 0) << "Beta's page is not shown while Alpha is active";
    EXPECT_EQ(h.Value(ap::kDataReady), "Beta") << "it stays pending";
    // Alpha's own publication overwrites DataReady and is drawn.
    h.Publish("Alpha", "Alpha's page", kNoLines, 1);
    h.Tick();
    EXPECT_EQ(h.console.title, "Alpha's page");
}

TEST(Pages, TheReleaseOfTheActiveAddOnIsTakenAndTheDownLevelKeyClearsIt) {
    HostHarness h;
    h.Register("Alpha");
    // A release from an add-on that is not active is left pending in the registry.
    h.Set(ap::kAddOnRelease, "Alpha"); // not active: stays
    h.Tick();
    EXPECT_FALSE(h.host.AddOnReleased());
    EXPECT_EQ(h.Value(ap::kAddOnRelease), "Alpha");
    EXPECT_EQ(h.menu.releases, 0);
    // Once Alpha is active, the next poll takes the pending release, clears it and tells the menu
    // through addOnReleased.
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    h.Tick();
    EXPECT_TRUE(h.host.AddOnReleased());
    EXPECT_EQ(h.menu.releases, 1) << "the menu learns it";
    EXPECT_EQ(h.Value(ap::kAddOnRelease), "");
    // DownLevel clears the released state, so the add-on keeps the keys again.
    h.host.ForwardKey(ConsoleKey::DownLevel, false, false);
    EXPECT_FALSE(h.host.AddOnReleased());
}

// A menu that routes the keys itself hands the host the key commands.
TEST(Keys, AKeyCommandGoesToCursorAndDownLevelTypesTheHighlightedCommandLine) {
    HostHarness h;
    h.Register("Alpha");
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    // Two lines are published, with highlight 2 on the command line.
    h.Publish("Alpha", "Alpha's page", {"Station list", "&/selvane 1 2 3"}, 2);
    h.Tick();
    // SendKeyCommand writes the command's name to Cursor. Only DownLevel also types, so the chat
    // stays empty after CntrlUpList.
    h.host.SendKeyCommand(ap::kCntrlUpList);
    EXPECT_EQ(h.Value(ap::kCursor), "CntrlUpList");
    EXPECT_TRUE(h.chat.lines.empty());
    // DownLevel types the highlighted line without its & mark.
    h.host.SendKeyCommand(ap::kDownLevel);
    EXPECT_EQ(h.Value(ap::kCursor), "DownLevel");
    ASSERT_EQ(h.chat.lines.size(), 1u);
    EXPECT_EQ(h.chat.lines[0].text, "/selvane 1 2 3");
}

TEST(WideConsole, OnlyONSwitchesItOnAndTheRequestIsCleared) {
    HostHarness h;
    // Only the exact text "ON" gives true; "on", "OFF" and "yes" give false. Every request calls
    // setWideConsole once and is emptied, so the fake records four values.
    for (const char* text : {"ON", "on", "OFF", "yes"}) {
        h.Set(ap::kRequestWide, text);
        h.Tick();
        EXPECT_EQ(h.Value(ap::kRequestWide), "");
    }
    EXPECT_EQ(h.menu.wide, (std::vector<bool>{true, false, false, false}));
}

// ---- Pop-up and pop-off ------------------------------------------------------------------------

// "Probe" registered, and its pop-up requested while the console menu stands on `mode`, `level`.
struct PopUp : ::testing::Test, HostHarness {
    // RequestFrom registers first and only then sets the menu and the request, so Register's own
    // poll sees neither. The pop-up is taken by the caller's next tick.
    void RequestFrom(int mode, int level) {
        Register("Probe");
        menu.mode = mode;
        menu.level = level;
        Set(ap::kRequestPopUp, "Probe");
    }
    // h refers to the fixture itself, so the test bodies read like the HostHarness tests.
    HostHarness& h = *this;
};

TEST_F(PopUp, OpensTheConsoleOnTheAddOnAndItsPageFollowsOnTheNextPoll) {
    RequestFrom(0, 3);
    h.Publish("Probe", "Popped", kNoLines, 1); // written with the request: taken one poll later
    h.Tick();
    // The pop-up tick makes Probe active, shows the console and switches the menu to the add-on
    // mode without changing the level; the page itself is not taken in that tick.
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "Probe");
    EXPECT_EQ(h.Value(ap::kRequestPopUp), "");
    EXPECT_TRUE(h.console.shown);
    EXPECT_EQ(h.menu.mode, kAddOnMenuMode);
    EXPECT_EQ(h.menu.level, 3) << "the level stays";
    EXPECT_FALSE(h.host.AddOnPageActive()) << "the keys stay with the menu";
    EXPECT_EQ(h.console.title, "");
    // The following tick takes the page published with the request.
    h.Tick();
    EXPECT_EQ(h.console.title, "Popped");
    EXPECT_FALSE(h.menu.consoleAddOnActive) << "the console scrolls as usual";

    // A second pop-up keeps the menu the first one left; the menu takes it back once.
    h.Set(ap::kRequestPopUp, "Probe");
    // The second pop-up comes while the menu is already in the add-on mode, yet the remembered
    // mode stays 0 from the first one. TakePopUpMode hands it out once and then returns nullopt.
    h.Tick();
    EXPECT_EQ(h.host.TakePopUpMode(), 0);
    EXPECT_EQ(h.host.TakePopUpMode(), std::nullopt);
}

TEST_F(PopUp, PopOffOfTheActiveAddOnRestoresTheMenuAndHidesTheConsole) {
    // The pop-up comes from mode 2, level 3, which pop-off must bring back.
    RequestFrom(2, 3);
    h.Tick();
    h.Set(ap::kRequestPopOff, "Other"); // not the active add-on: only the request goes
    h.Tick();
    EXPECT_EQ(h.Value(ap::kRequestPopOff), "");
    EXPECT_TRUE(h.console.shown);
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "Probe");

    // A pop-off from the active add-on clears ActiveAddOn, hides the console, restores mode 2 and
    // level 3, redraws that page through showMenuPage, and leaves no pop-up pending.
    h.Set(ap::kRequestPopOff, "Probe");
    h.Tick();
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "");
    EXPECT_EQ(h.Value(ap::kRequestPopOff), "");
    EXPECT_FALSE(h.console.shown);
    EXPECT_EQ(h.menu.mode, 2);
    EXPECT_EQ(h.menu.level, 3);
    EXPECT_EQ(h.menu.calls, std::vector<std::string>{"showMenuPage"}) << "the remembered page drawn afresh";
    EXPECT_FALSE(h.host.PopUpPending());

    // From an add-on's own page: the add-on menu goes back to its main level.
    h.menu = {};
    // Assigning a fresh menu keeps the Needs lambdas valid, because they capture the member's this
    // and not a copy.
    h.menu.mode = kAddOnMenuMode;
    h.menu.level = 2;
    // Here the add-on's page was open at level 2 before the pop-up. Pop-off then returns the
    // add-on mode at level 0 instead of the remembered level, and the page is no longer active.
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    h.Set(ap::kRequestPopUp, "Probe");
    h.Tick();
    h.Set(ap::kRequestPopOff, "Probe");
    h.Tick();
    EXPECT_EQ(h.menu.mode, kAddOnMenuMode);
    EXPECT_EQ(h.menu.level, 0);
    EXPECT_FALSE(h.host.AddOnPageActive());
}

TEST_F(PopUp, ARegistrationDuringAPopUpLeavesItsPage) {
    RequestFrom(0, 1);
    h.Tick();
    // After the pop-up the menu is in the add-on mode at level 1, which in the registration test
    // would redraw the list. During a pop-up no redraw happens, and Probe stays active.
    h.Register("Late");
    EXPECT_TRUE(h.menu.calls.empty());
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "Probe");
}

// ---- The console menu's mode 4 -----------------------------------------------------------------

TEST(AddOnMenu, TheListPageNamesTheAddOnsAndClearsTheActiveOne) {
    HostHarness h;
    // As the tests use it, the first argument is the menu level and the second the highlighted
    // index. With nothing registered the call returns false and draws nothing.
    EXPECT_FALSE(h.host.ShowAddOnMenuPage(1, 0, "Software Addon Modules")) << "none registered: main level";
    EXPECT_EQ(h.console.redraws, 0);
    h.Register("Alpha");
    h.Register("Beta");
    // Beta becomes active, so the list page must be seen to clear it.
    ASSERT_TRUE(h.host.OpenAddOnPage(1));
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "Beta");

    // The list page puts the title in brackets, lists the names in registration order in colour 5,
    // selects the given index, and clears both the active add-on and its page.
    EXPECT_TRUE(h.host.ShowAddOnMenuPage(1, 1, "Software Addon Modules"));
    EXPECT_EQ(h.console.title, "[Software Addon Modules]");
    EXPECT_EQ(h.console.Texts(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(h.console.lines[1].second, 5);
    EXPECT_EQ(h.console.selection, 1);
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "");
    EXPECT_FALSE(h.host.AddOnPageActive());
}

TEST(AddOnMenu, LevelTwoGivesTheHighlightedAddOnTheKeysAndLevelZeroTakesThemBack) {
    HostHarness h;
    h.Register("Alpha");
    h.Register("Beta");
    // Index 2 names no add-on among two, so the call fails and opens no page.
    EXPECT_FALSE(h.host.ShowAddOnMenuPage(2, 2, "x")) << "no add-on there";
    EXPECT_FALSE(h.host.AddOnPageActive());
    // Index 0 opens Alpha's page and turns on the console's add-on drawing, but nothing is drawn
    // until Alpha publishes.
    EXPECT_TRUE(h.host.ShowAddOnMenuPage(2, 0, "x"));
    EXPECT_TRUE(h.host.AddOnPageActive());
    EXPECT_TRUE(h.menu.consoleAddOnActive);
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "Alpha");
    EXPECT_EQ(h.console.redraws, 0) << "the list stays until the add-on answers";

    h.host.LeaveAddOnPage(); // a level move of the menu
    EXPECT_FALSE(h.host.AddOnPageActive());
    // Back at level 1 the list shows again. Level 0 returns false and leaves nothing active.
    EXPECT_TRUE(h.host.ShowAddOnMenuPage(2, 1, "x"));
    EXPECT_FALSE(h.host.ShowAddOnMenuPage(0, 0, "x"));
    EXPECT_FALSE(h.host.AddOnPageActive());
    EXPECT_EQ(h.Value(ap::kActiveAddOn), "");
}

// ---- Keys --------------------------------------------------------------------------------------

TEST(Keys, TheCommandOfEachKeyAndModifier) {
    struct Case {
        ConsoleKey key;
        bool shift, ctrl;
        const char* command;
    };
    // UpLevel and DownLevel have Ctrl variants and no Shift variant. The list keys prefer Shift
    // over Ctrl, so UpList with both held gives ShiftUpList.
    const Case cases[] = {
        {ConsoleKey::UpLevel, false, false, "UpLevel"},
        {ConsoleKey::UpLevel, false, true, "CntrlUpLevel"},
        {ConsoleKey::UpLevel, true, false, ""},
        {ConsoleKey::UpLevel, true, true, ""},
        {ConsoleKey::DownLevel, false, false, "DownLevel"},
        {ConsoleKey::DownLevel, false, true, "CntrlDownLevel"},
        {ConsoleKey::DownLevel, true, true, ""},
        {ConsoleKey::UpList, false, false, "UpList"},
        {ConsoleKey::UpList, true, false, "ShiftUpList"},
        {ConsoleKey::UpList, false, true, "CntrlUpList"},
        {ConsoleKey::UpList, true, true, "ShiftUpList"},
        {ConsoleKey::DownList, false, false, "DownList"},
        {ConsoleKey::DownList, true, false, "ShiftDownList"},
        {ConsoleKey::DownList, false, true, "CntrlDownList"},
        {ConsoleKey::DownList, true, true, "ShiftDownList"},
    };
    // Each case checks the pure mapping first, then ForwardKey on a fresh harness. ForwardKey
    // returns true exactly when there is a command, and Cursor receives that command or stays
    // empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " shift " + std::to_string(c.shift) + " ctrl " +
                     std::to_string(c.ctrl));
        EXPECT_EQ(AddOnKeyCommand(c.key, c.shift, c.ctrl), c.command);
        HostHarness h;
        h.Register("Probe");
        h.console.shown = true;
        ASSERT_TRUE(h.host.OpenAddOnPage(0));
        EXPECT_EQ(h.host.ForwardKey(c.key, c.shift, c.ctrl), *c.command != '\0');
        // The value is read under a lowercase name, relying on the case folding shown above.
        EXPECT_EQ(h.Value("cursor"), c.command);
    }
}

TEST(Keys, OnlyAShownAddOnPageTakesKeysAndAReleasedOneLetsTheUpLevelKeyGo) {
    HostHarness h;
    h.Register("Probe");
    h.console.shown = true;
    // With the console shown but no add-on page open, keys are not taken.
    EXPECT_FALSE(h.host.ForwardKey(ConsoleKey::DownList, false, false)) << "no add-on page";
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    h.console.shown = false;
    // While the console is hidden the key is not forwarded, and Cursor stays untouched.
    EXPECT_FALSE(h.host.ForwardKey(ConsoleKey::DownList, false, false)) << "console hidden";
    EXPECT_EQ(h.Value(ap::kCursor), "");
    h.console.shown = true;

    // After a release, UpLevel with or without Ctrl is refused so the menu can leave the add-on,
    // while the list keys still go through.
    h.Set(ap::kAddOnRelease, "Probe");
    h.Tick();
    ASSERT_TRUE(h.host.AddOnReleased());
    EXPECT_FALSE(h.host.ForwardKey(ConsoleKey::UpLevel, false, false)) << "the menu leaves the add-on";
    EXPECT_FALSE(h.host.ForwardKey(ConsoleKey::UpLevel, false, true));
    EXPECT_TRUE(h.host.ForwardKey(ConsoleKey::UpList, false, false)) << "list keys: released or not";
    EXPECT_EQ(h.Value(ap::kCursor), "UpList");
    // CntrlDownLevel is forwarded and clears the release, so UpLevel is taken again.
    EXPECT_TRUE(h.host.ForwardKey(ConsoleKey::DownLevel, false, true));
    EXPECT_TRUE(h.host.ForwardKey(ConsoleKey::UpLevel, false, false)) << "down-level cleared the release";
    EXPECT_EQ(h.Value(ap::kCursor), "UpLevel");
    EXPECT_TRUE(h.chat.lines.empty()) << "only the plain down-level key types";

    // Released, left for the list and opened again: the new page has not released yet.
    h.Set(ap::kAddOnRelease, "Probe");
    h.Tick();
    ASSERT_FALSE(h.host.ForwardKey(ConsoleKey::UpLevel, false, false));
    // Showing the list and then reopening the page clears the released state.
    ASSERT_TRUE(h.host.ShowAddOnListPage("Software Addon Modules", 0));
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    EXPECT_TRUE(h.host.ForwardKey(ConsoleKey::UpLevel, false, false));
}

TEST(Keys, TheDownLevelKeyTypesTheHighlightedCommandLine) {
    struct Case {
        std::string line;
        std::string highlight;
        std::string typed;
    };
    // 300 characters follow the mark; the typed text is cut to 256.
    const std::string long300(300, 'x');
    // The highlight is one-based. A line without a mark, a lone mark, and a highlight that is out
    // of range or not a number all type the empty text.
    const std::vector<Case> cases = {
        {"&/selvane 1200 -300 4500", "1", "/selvane 1200 -300 4500"},
        {"Sector: Sol", "1", ""},
        {"&", "1", ""},
        {"&/selvane 1 2 3", "0", ""},
        {"&/selvane 1 2 3", "x", ""},
        {"&/selvane 1 2 3", "16", ""},
        {"&" + long300, "1", std::string(256, 'x')},
        // Text from the add-on never presses keys: no Enter, no function keys, no modifiers.
        {"&/quit\r\nnow\x1b", "1", "/quitnow"},
        {"&a\xe4"
         "b\xfe"
         "c\xe3"
         "d",
         "1",
         "abc\xe3"
         "d"}, // 227 is a character, 228 on are keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 30) + " / " + c.highlight);
        HostHarness h;
        h.Register("Probe");
        h.console.shown = true;
        ASSERT_TRUE(h.host.OpenAddOnPage(0));
        // The page is published with highlight 0, and ListHighLight is then overwritten with the
        // case's text; the single tick reads both.
        h.Publish("Probe", "t", {c.line}, 0);
        h.Set(ap::kListHighLight, c.highlight);
        h.Tick();
        // In every case DownLevel is forwarded and written to Cursor, and exactly one chat line is
        // sent even when its text is empty. That line always clears first and goes to channel 5.
        EXPECT_TRUE(h.host.ForwardKey(ConsoleKey::DownLevel, false, false));
        EXPECT_EQ(h.Value(ap::kCursor), "DownLevel");
        ASSERT_EQ(h.chat.lines.size(), 1u);
        EXPECT_EQ(h.chat.lines[0].text, c.typed);
        EXPECT_TRUE(h.chat.lines[0].clearFirst);
        EXPECT_EQ(h.chat.lines[0].channel, 5);
    }
}

TEST(Keys, TheTypedLineIsTheOneOfThePageShownLast) {
    HostHarness h;
    h.Register("Probe");
    h.console.shown = true;
    ASSERT_TRUE(h.host.OpenAddOnPage(0));
    // Highlight 1 selects "&/first".
    h.Publish("Probe", "t", {"&/first", "&/second"}, 1);
    h.Tick();
    h.Set(ap::kListHighLight, "2"); // read by the next poll, with the lines it belongs to
    // Typing follows the highlight that the last poll took, not the one now in the registry:
    // "/first" before the tick, "/second" after it.
    h.host.TypeAddOnLine();
    h.Tick();
    h.host.TypeAddOnLine();
    ASSERT_EQ(h.chat.lines.size(), 2u);
    EXPECT_EQ(h.chat.lines[0].text, "/first");
    EXPECT_EQ(h.chat.lines[1].text, "/second");
}

// ---- The check list and the start pass ---------------------------------------------------------

TEST(CheckList, TheMarksAreTheAddOnStartupSectionAndAnAddOnWithoutPathCannotKeepOne) {
    HostHarness h;
    h.Register("Alpha", "C:\\AddOns\\alpha.exe");
    // NoPath registers with no path, since AppExe stays empty.
    h.Set(ap::kAppReg, "NoPath");
    h.host.PollAddOns();
    h.Register("Odd=Name", "C:\\AddOns\\odd.exe");
    h.ini.Set("AddOnStartup", "Gone", "C:\\gone.exe"); // not registered: left alone

    // Checking Alpha writes its path under its name in the AddOnStartup section.
    h.host.clbAddOns.ClickCheck(0);
    EXPECT_EQ(h.ini.Get("AddOnStartup", "Alpha"), "C:\\AddOns\\alpha.exe");
    h.host.clbAddOns.ClickCheck(1);
    EXPECT_FALSE(h.host.clbAddOns.Checked(1)) << "no path: the mark goes again";
    EXPECT_EQ(h.ini.Get("AddOnStartup", "NoPath"), std::nullopt);
    h.host.clbAddOns.ClickCheck(2);
    EXPECT_FALSE(h.host.clbAddOns.Checked(2)) << "a name the settings file cannot hold as a key";
    // The keys keep their order, Gone first and then Alpha; NoPath and Odd=Name added nothing.
    EXPECT_EQ(h.ini.Keys("AddOnStartup"), (std::vector<std::string>{"Gone", "Alpha"}));

    // Unchecking Alpha removes its key and leaves Gone in place.
    h.host.clbAddOns.ClickCheck(0);
    EXPECT_EQ(h.ini.Get("AddOnStartup", "Alpha"), std::nullopt);
    EXPECT_EQ(h.ini.Get("AddOnStartup", "Gone"), "C:\\gone.exe");
}

struct StartPass : ::testing::Test, HostHarness {
    // The start-up list holds two add-ons with paths and one with an empty path. Logging is
    // switched on and reloaded from the ini, so the start pass writes to a log file.
    StartPass() {
        ini.Set("AddOnStartup", "Depot_Stock", "C:\\AddOns\\Depot\\depot_stock.exe");
        ini.Set("AddOnStartup", "Runner", "C:\\AddOns\\runner.exe");
        ini.Set("AddOnStartup", "Broken", "");
        ini.Set("Setup", "LogEnabled", "1");
        core.Log.Load(core.ini);
    }
    // Joins the contents of every fake file whose path contains a Log folder.
    std::string LogText() const {
        std::string text;
        for (const auto& [path, content] : files.files)
            if (path.find("\\Log\\") != std::string::npos)
                text += content;
        return text;
    }
};

TEST_F(StartPass, StartsTheAddOnsNotRunningFromTheirFoldersBeforeTheGame) {
    windows.windows["RUNNER"] = 7; // running already (titles match in any case)
    EXPECT_FALSE(host.StartPassDone());
    // One tick runs the start pass and disables its timer. Only Depot_Stock is launched, with no
    // parameters and its own folder as the working directory: "C:\AddOns\Depot\depot_stock.exe"
    // gives "C:\AddOns\Depot\". Runner is skipped, and Broken, which has no path, is logged as a
    // failure.
    Tick();
    EXPECT_TRUE(host.StartPassDone());
    EXPECT_FALSE(host.tmrStartAddon.Enabled()) << "once";
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, "C:\\AddOns\\Depot\\depot_stock.exe");
    EXPECT_EQ(shell.calls[0].params, "");
    EXPECT_EQ(shell.calls[0].workDir, "C:\\AddOns\\Depot\\");
    const std::string log = LogText();
    EXPECT_NE(log.find("Starting Addon Depot_Stock"), std::string::npos) << log;
    EXPECT_EQ(log.find("Starting Addon Runner"), std::string::npos);
    EXPECT_NE(log.find("Addon Broken could not be started"), std::string::npos) << log;

    // An add-on of the list is marked when it registers; another is not.
    Register("Depot_Stock", "C:\\AddOns\\Depot\\depot_stock.exe");
    Register("Other");
    EXPECT_TRUE(host.clbAddOns.Checked(0));
    EXPECT_FALSE(host.clbAddOns.Checked(1));
    // A later tick launches nothing more.
    Tick();
    EXPECT_EQ(shell.calls.size(), 1u);
}

TEST_F(StartPass, ShiftHeldStartsNothingAndTheNextClickForgetsTheMarks) {
    // Key code 16 is the Windows virtual-key code for Shift, and it is held during the pass.
    keyboard.down.insert(16);
    Tick();
    // The pass still counts as done, but it starts nothing and empties the auto-start list.
    EXPECT_TRUE(host.StartPassDone());
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(host.AutoStartList().empty());
    keyboard.down.clear();
    Register("Depot_Stock", "C:\\AddOns\\Depot\\depot_stock.exe");
    Register("Runner", "C:\\AddOns\\runner.exe");
    EXPECT_FALSE(host.clbAddOns.Checked(0)) << "shown unchecked";
    // Checking Runner and then unchecking it leaves no key in the section, not even Depot_Stock's
    // from the fixture.
    host.clbAddOns.ClickCheck(1);
    host.clbAddOns.ClickCheck(1);
    EXPECT_EQ(ini.Get("AddOnStartup", "Depot_Stock"), std::nullopt);
    EXPECT_EQ(ini.Get("AddOnStartup", "Runner"), std::nullopt);
}

// ---- Closing -----------------------------------------------------------------------------------

TEST(Closing, TellsTheAddOnsAndRemovesTheInventoryKey) {
    HostHarness h;
    // An inventory subkey and an unrelated key, to show what closing removes and what it keeps.
    h.addOns.registry.Write("Software\\VextaPro\\Inventory\\Sol\\Alpha", "Ore", "1,2");
    h.addOns.registry.Write("Software\\VextaPro\\Depot_Stock", "Server", "US");
    // FormClose writes StartUp 0 and deletes the whole Inventory key along with its subkeys.
    h.host.FormClose();
    EXPECT_EQ(h.Value(ap::kVextaProStartUp), "0");
    EXPECT_FALSE(h.addOns.registry.KeyExists("Software\\VextaPro\\Inventory"));
    EXPECT_EQ(h.addOns.registry.ReadText("Software\\VextaPro\\Depot_Stock", "Server"), "US")
        << "nothing else";
}

} // namespace
} // namespace vp
