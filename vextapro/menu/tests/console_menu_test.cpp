// The console menu against a fake console and the real chat typing (whose keys come back through
// the key router, as the hook library reports them): the keys' effects, the data-list pages with
// their remembered selections, choosing items and their marks, DFLR, Next Selvane, and the modes
// whose pages belong to other features.
#include "menu/console_menu.h"

#include "core/tests/core_fakes.h"

#include "common/addon_protocol.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::CoreHarness;
using testing::FakeConsolePages;

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kKeypadMinus = 109;

// Positions in the Roid Position List: two groups, the first with two sections.
constexpr char kRoids[] = "(Sel Data)[pos]\\12.5 3.0 -7.25 WayPoint 1\\13 3 -7 WayPoint 2\\14 3 -7 WayPoint 3"
                          "[near]\\1 2 3\\4 5 6(North)[Nav 1]\\100 0 0\\no number here";
// The Database List: notes and chat commands.
constexpr char kInfo[] = "(Help)[Commands]\\&/cargo\\just a note\\&/credits";

DataListHandle MakeList(std::string text, int groups, bool noData = false) {
    return std::make_shared<const DataListValues>(DataListValues{std::move(text), groups, noData});
}

struct Menu : ::testing::Test {
    CoreHarness h;
    FakeConsolePages pages;
    std::map<int, DataListHandle> lists;
    MenuHost host;
    std::unique_ptr<ConsoleMenu> menu;
    int captureClears = 0, backspaceClears = 0;

    Menu() {
        h.core.Router.SetKeyMap([](KeyFunction f) {
            static const int codes[] = {301, 293, 295, 294, 296, 19, 145, 106, 109};
            return f < 9 ? codes[f] : 255;
        });
        // The typed keys come back through the router, as the hook library reports them.
        h.keys.echo = [this](const KeyEvent& e) { h.core.Router.Dispatch(e); };
        h.core.Chat.ClearLineText.assign(60, '\b');
        lists[kRoidPositionList] = MakeList(kRoids, 2);
        lists[kDatabaseList] = MakeList(kInfo, 1);
        host.dataList = [this](int kind) { return lists.count(kind) ? lists[kind] : nullptr; };
        host.clearChatCapture = [this] { ++captureClears; };
        host.clearBackspaceArmed = [this] { ++backspaceClears; };
    }

    // The menu made with `host` (once: it adds its keys to the router) and built, the console
    // shown.
    ConsoleMenu& Make() {
        if (!menu)
            menu = std::make_unique<ConsoleMenu>(h.core, pages, host);
        pages.shown = true;
        menu->BuildConsoleMenu();
        return *menu;
    }

    void Press(int vk, bool shift = false) {
        h.core.Held.ShiftHeld = shift;
        h.core.Router.Dispatch({vk, KeyAction::Pressed, true});
        h.core.Held.ShiftHeld = false;
    }
    void Release(int vk) { h.core.Router.Dispatch({vk, KeyAction::Released, false}); }
    void Presses(int vk, int times) {
        for (int i = 0; i < times; ++i)
            Press(vk);
    }

    // Mode `mode` (0-based line of the mode page) entered down to `level`.
    void Enter(int mode, int level) {
        Presses(kDown, mode);
        Presses(kRight, level);
    }

    // What was typed since the last call: Backspaces as "\b", Fn as "<Fn>", characters as the US
    // layout of the fake keyboard gives them.
    std::string Typed() {
        std::string out;
        bool shift = false;
        for (const auto& e : h.keys.events) {
            if (e.vk == 16) {
                shift = e.down;
                continue;
            }
            if (!e.down)
                continue;
            if (e.vk == 8)
                out += '\b';
            else if (e.vk >= 112 && e.vk <= 123)
                out += "<F" + std::to_string(e.vk - 111) + ">";
            else if (e.vk >= 'A' && e.vk <= 'Z')
                out += static_cast<char>(shift ? e.vk : e.vk - 'A' + 'a');
            else if (shift && (e.vk == '9' || e.vk == '0'))
                out += e.vk == '9' ? '(' : ')';
            else if ((e.vk >= '0' && e.vk <= '9') || e.vk == ' ')
                out += static_cast<char>(e.vk);
            else if (e.vk == 0xBD)
                out += '-';
            else if (e.vk == 0xBE)
                out += '.';
            else if (e.vk == 0xBF)
                out += '/';
        }
        h.keys.events.clear();
        return out;
    }
    // A chat line as SendChatLine types it with clearing first.
    static std::string ChatLine(int channel, const std::string& text) {
        const std::string key = "<F" + std::to_string(channel) + ">";
        return std::string(60, '\b') + key + key + text;
    }
    std::vector<unsigned char> Colors() const {
        std::vector<unsigned char> out;
        for (const auto& l : pages.lines)
            out.push_back(l.color);
        return out;
    }
};

TEST(MainMenu, EightModesWithTheirDepths) {
    const std::vector<TMenuRec> expected = {{"Mining Database", 4},        {"Pattern Database", 4},
                                            {"Information Database", 4},   {"Market Database", 3},
                                            {"Software Addon Modules", 2}, {"Subspace Network Interface", 2},
                                            {"Pilot Log Viewer", 1},       {"Advanced Radar Options", 2}};
    EXPECT_EQ(ParseMainMenu(kMainMenuText), expected);
}

TEST_F(Menu, BuildShowsTheModeSelectionPage) {
    Make();
    EXPECT_EQ(pages.title, "** Select Mode **");
    ASSERT_EQ(pages.lines.size(), 8u);
    EXPECT_EQ(pages.lines[3], (FakeConsolePages::Line{"Market Database", 5}));
    EXPECT_EQ(pages.selection, 0);
    EXPECT_EQ(pages.sized, 8);
    EXPECT_EQ(menu->Level, 0);
}

// One line wraps at the ends; Shift moves seven lines and stops at the ends.
TEST_F(Menu, ListMovesWrapButPagesStopAtTheEnds) {
    struct Case {
        int lines, from, key;
        bool shift;
        int to;
    };
    const Case cases[] = {
        {5, 4, kDown, false, 0}, {5, 0, kUp, false, 4},   {5, 2, kDown, false, 3}, {5, 0, kDown, true, 4},
        {5, 4, kUp, true, 0},    {5, 4, kDown, true, 4},  {20, 0, kDown, true, 7}, {20, 18, kDown, true, 19},
        {20, 19, kUp, true, 12}, {1, 0, kDown, false, 0}, {1, 0, kUp, false, 0},
    };
    for (const Case& c : cases) {
        std::string text = "(G)[S]";
        for (int i = 0; i < c.lines; ++i)
            text += "\\item " + std::to_string(i);
        lists[kDatabaseList] = MakeList(text, 1);
        Make();
        Enter(kModeInformation, 3);
        ASSERT_EQ(pages.ConsoleLineCount(), c.lines);
        menu->ItemIndex = c.from;
        menu->ShowPageForLevel(true);
        ASSERT_EQ(pages.selection, c.from);
        Press(c.key, c.shift);
        const std::string which = std::to_string(c.lines) + " lines from " + std::to_string(c.from) +
                                  (c.key == kDown ? " down" : " up") + (c.shift ? " shifted" : "");
        EXPECT_EQ(menu->Selection[3], c.to) << which;
        EXPECT_EQ(pages.selection, c.to) << which;
        EXPECT_EQ(menu->ItemNumber, c.to + 1) << which;
        EXPECT_EQ(menu->ItemIndex, c.to) << which;
    }
}

TEST_F(Menu, GroupsSectionsAndItemsPages) {
    Make();
    Press(kRight);
    EXPECT_EQ(pages.title, "[Mining Database]");
    EXPECT_EQ(pages.Texts(), (std::vector<std::string>{"Sel Data", "North"}));
    Press(kRight);
    EXPECT_EQ(pages.title, "[Sel Data]");
    EXPECT_EQ(pages.Texts(), (std::vector<std::string>{"pos", "near"}));
    Press(kRight);
    EXPECT_EQ(pages.title, "[Sel Data/pos]");
    EXPECT_EQ(pages.Texts(), (std::vector<std::string>{"12.5 3.0 -7.25 WayPoint 1", "13 3 -7 WayPoint 2",
                                                       "14 3 -7 WayPoint 3"}));
    EXPECT_EQ(Colors(), (std::vector<unsigned char>{5, 5, 5}));
    EXPECT_EQ(menu->ItemCount, 3);
}

// Going down and up again highlights the group and section chosen; a move on a level forgets
// what was chosen below it.
TEST_F(Menu, RememberedSelectionsComeBackOnTheWayUp) {
    Make();
    Press(kRight);
    Press(kDown); // North
    Press(kRight);
    EXPECT_EQ(pages.title, "[North]");
    Press(kUp); // wraps to the last section: the only one
    Press(kRight);
    EXPECT_EQ(pages.title, "[North/Nav 1]");
    Press(kDown);
    EXPECT_EQ(menu->ItemIndex, 1);
    Press(kLeft);
    EXPECT_EQ(pages.title, "[North]");
    EXPECT_EQ(pages.selection, 0);
    Press(kLeft);
    EXPECT_EQ(pages.title, "[Mining Database]");
    EXPECT_EQ(pages.selection, 1);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(pages.selection, 1) << "the item chosen before is highlighted again";

    // Another group: its first section and item.
    Press(kLeft);
    Press(kLeft);
    Press(kUp);
    EXPECT_EQ(menu->GroupIndex, 0);
    EXPECT_EQ(menu->ItemIndex, 0);
    Press(kRight);
    Press(kDown);
    Press(kRight);
    EXPECT_EQ(pages.title, "[Sel Data/near]");
    EXPECT_EQ(pages.selection, 0);
    Press(kLeft);
    EXPECT_EQ(pages.selection, 1);
}

// Choosing a position hides the console and types it on channel 5; Enter in the game marks it,
// the items page shows the mark, and the item is typed on channel 3 from then on.
TEST_F(Menu, ChosenItemsAreMarkedAndTypedOnChannelThree) {
    Make();
    Enter(kModeMining, 3);
    Press(kDown);
    Typed();
    Press(kRight);
    EXPECT_FALSE(pages.shown);
    EXPECT_EQ(Typed(), ChatLine(5, "/selvane 13 3 -7 WayPoint 2"));
    EXPECT_EQ(menu->LastPositionCommand, "/selvane 13 3 -7 WayPoint 2");
    EXPECT_TRUE(h.core.Program.SelvanePending);
    EXPECT_EQ(menu->Level, 3);

    menu->MarkChosenItem();
    EXPECT_FALSE(h.core.Program.SelvanePending);
    EXPECT_EQ(Colors(), (std::vector<unsigned char>{5, 3, 5}));
    EXPECT_EQ(pages.selection, 1);

    pages.shown = true;
    Press(kRight);
    EXPECT_EQ(Typed(), ChatLine(3, "/selvane 13 3 -7 WayPoint 2"));
    pages.shown = true;
    Press(kUp);
    Press(kRight);
    EXPECT_EQ(Typed(), ChatLine(5, "/selvane 12.5 3.0 -7.25 WayPoint 1")) << "an unmarked item: channel 5";

    // Entering the section again: every item unused again; and "//reset" does the same.
    menu->MarkChosenItem();
    menu->ResetItemMarks();
    EXPECT_EQ(menu->ItemMarks, (std::vector<unsigned char>{5, 5, 5, 5}));
}

// In the Information Database an "&" item types its command (without the "&") on channel 5; a
// note types nothing, the console stays, and Enter still marks it.
TEST_F(Menu, InformationDatabaseCommandsAndNotes) {
    Make();
    Enter(kModeInformation, 3);
    EXPECT_EQ(pages.Texts(), (std::vector<std::string>{"/cargo", "just a note", "/credits"}));
    Typed();
    Press(kRight);
    EXPECT_FALSE(pages.shown);
    EXPECT_EQ(Typed(), ChatLine(5, "/cargo"));
    EXPECT_TRUE(menu->ItemIsCommand);

    pages.shown = true;
    Press(kDown);
    Press(kRight);
    EXPECT_TRUE(pages.shown);
    EXPECT_EQ(Typed(), "");
    EXPECT_TRUE(h.core.Program.SelvanePending);
    menu->MarkChosenItem();
    EXPECT_EQ(Colors(), (std::vector<unsigned char>{5, 3, 5}));
    // Next Selvane does not walk the Information Database.
    pages.shown = false;
    Release(kKeypadMinus);
    EXPECT_EQ(Typed(), "");
}

TEST_F(Menu, DflrOfTheHighlightedItem) {
    Make();
    Enter(kModeMining, 3);
    EXPECT_EQ(pages.status, " (DFLR ---)");
    // The reference 10 0 0 (set by "/selvane 10 0 0") and an item at 13 4 0.
    lists[kRoidPositionList] = MakeList("(G)[S]\\13 4 0 WayPoint 1\\13.06 4 0\\5000 0 0\\1 2\\x y z", 1);
    menu->DflrX = 100;
    menu->DflrY = 0;
    menu->DflrZ = 0;
    menu->DflrValid = true;
    Press(kLeft);
    Press(kLeft);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(pages.status, " (DFLR 5k)");
    for (const char* expected : {" (DFLR 5.1k)", " (DFLR 4990k)", "", ""}) {
        Press(kDown);
        EXPECT_EQ(pages.status, expected) << pages.ConsoleLineText(pages.selection);
    }
    // 5000 units away: beyond what 32-bit squares hold.
    menu->DflrX = menu->DflrY = menu->DflrZ = 0;
    menu->Selection[3] = 2;
    menu->ShowDflrOfHighlightedLine();
    EXPECT_EQ(pages.status, " (DFLR 5000k)");
    EXPECT_EQ(pages.selection, 2);
}

// Next Selvane, released with the console hidden, types the next position with the DFLR status;
// with the Macro HotKey held it walks backwards, wrapping at the ends.
TEST_F(Menu, NextSelvaneWalksTheSection) {
    Make();
    Enter(kModeMining, 3);
    Release(kKeypadMinus);
    EXPECT_EQ(Typed(), "") << "nothing chosen yet";
    Press(kRight);
    Typed();
    Release(kKeypadMinus);
    EXPECT_EQ(Typed(), ChatLine(5, "/selvane 13 3 -7 WayPoint 2  (DFLR ---)"));
    EXPECT_EQ(captureClears, 1);
    EXPECT_EQ(backspaceClears, 1);
    EXPECT_TRUE(h.core.Program.SelvanePending);
    Release(kKeypadMinus);
    Release(kKeypadMinus);
    EXPECT_EQ(Typed(), ChatLine(5, "/selvane 14 3 -7 WayPoint 3  (DFLR ---)") +
                           ChatLine(5, "/selvane 12.5 3.0 -7.25 WayPoint 1  (DFLR ---)"));
    h.core.Held.MacroKeyHeld = true;
    Release(kKeypadMinus);
    EXPECT_EQ(Typed(), ChatLine(5, "/selvane 14 3 -7 WayPoint 3  (DFLR ---)"));
    EXPECT_EQ(menu->Selection[3], 2);
    EXPECT_EQ(menu->ItemNumber, 3);
    h.core.Held.MacroKeyHeld = false;

    // Shown, it does nothing.
    pages.shown = true;
    Release(kKeypadMinus);
    EXPECT_EQ(Typed(), "");
}

// A reloaded list forgets the chosen section: nothing is typed for an item that is no longer
// there.
TEST_F(Menu, NothingTypedWhenTheListForgotTheSection) {
    Make();
    Enter(kModeMining, 4);
    Typed();
    menu->ResetListSelection();
    EXPECT_FALSE(h.core.Program.SelvanePending);
    Release(kKeypadMinus);
    EXPECT_EQ(Typed(), "");
    EXPECT_FALSE(h.core.Program.SelvanePending);
}

TEST_F(Menu, SidewaysScrollStaysWithinZeroAndTwoHundred) {
    Make();
    Press(kLeft, true);
    EXPECT_EQ(pages.offset, 0);
    for (int i = 0; i < 70; ++i)
        Press(kRight, true);
    EXPECT_EQ(pages.offset, 200);
    Press(kLeft, true);
    EXPECT_EQ(pages.offset, 197);
    EXPECT_EQ(menu->Level, 0) << "Shift with the level keys does not change the level";
    Press(kRight);
    EXPECT_EQ(pages.offset, 0) << "a level move starts at the left again";
}

TEST_F(Menu, NavigationKeysActOnlyWhileTheConsoleIsShown) {
    Make();
    pages.shown = false;
    Press(kRight);
    Press(kDown);
    EXPECT_EQ(menu->Level, 0);
    EXPECT_EQ(menu->Selection[0], 0);
}

// The Database List still loading: the pilot stays on the mode-selection page, which says so.
TEST_F(Menu, InformationDatabaseWaitsForItsLoad) {
    lists.erase(kDatabaseList);
    Make();
    Enter(kModeInformation, 1);
    EXPECT_EQ(menu->Level, 0);
    EXPECT_EQ(pages.title, "** Select Mode **");
    EXPECT_EQ(pages.selection, kModeInformation);
    EXPECT_EQ(pages.status, "Loading Data");
    Press(kRight);
    EXPECT_EQ(menu->Level, 0);
    lists[kDatabaseList] = MakeList(kInfo, 1);
    Press(kRight);
    EXPECT_EQ(menu->Level, 1);
    EXPECT_EQ(pages.title, "[Information Database]");
    EXPECT_EQ(pages.status, "");
}

TEST_F(Menu, ListWithoutDataGoesBackToItsGroups) {
    lists[kRoidPositionList] = MakeList("(***No Data Found***)[***No Data Found***]", 1, true);
    Make();
    Press(kRight);
    EXPECT_EQ(pages.Texts(), (std::vector<std::string>{"***No Data Found***"}));
    Press(kRight);
    EXPECT_EQ(menu->Level, 1);
    EXPECT_EQ(pages.title, "[Mining Database]");
}

TEST_F(Menu, PilotLogPage) {
    Make();
    Enter(kModePilotLog, 1);
    EXPECT_EQ(pages.title, "[Pilot Log Viewer]");
    EXPECT_EQ(pages.lines, (std::vector<FakeConsolePages::Line>{{"Logger NOT Enabled", 3}}));
    h.core.Log.LogEnabled = true;
    Press(kLeft);
    Press(kRight);
    EXPECT_EQ(pages.lines, (std::vector<FakeConsolePages::Line>{{"**** Empty Log ****", 3}}));
    h.core.Log.lbLogFile.Add("21:07; one");
    h.core.Log.lbLogFile.Add("21:08; two");
    Press(kLeft);
    Press(kRight);
    EXPECT_EQ(pages.Texts(), (std::vector<std::string>{"21:07; one", "21:08; two"}));
    Press(kDown);
    EXPECT_EQ(pages.selection, 1);
}

// The modes of other features with their seams empty: the mode-selection page, no deeper.
TEST_F(Menu, ModesOfFeaturesNotThereStayOnTheModeSelectionPage) {
    Make();
    for (const int mode : {kModeMarket, kModeAddOns, kModeWeb, kModeRadar}) {
        menu->BuildConsoleMenu();
        Enter(mode, 1);
        EXPECT_EQ(menu->Level, 0) << mode;
        EXPECT_EQ(menu->CurrentMode, mode);
        EXPECT_EQ(pages.title, "** Select Mode **") << mode;
        EXPECT_EQ(pages.selection, mode);
    }
}

TEST_F(Menu, MarketPagesWithTheirPositions) {
    struct Call {
        int level, type, item, highlight;
        bool returning;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    bool loaded = false;
    host.market.showPage = [&](int level, std::string_view name, int type, int item, int highlight,
                               bool returning) {
        EXPECT_EQ(name, "Market Database");
        calls.push_back({level, type, item, highlight, returning});
        pages.lines.assign(4, {"line", 5});
        return level == 1 || loaded;
    };
    Make();
    Enter(kModeMarket, 2);
    EXPECT_EQ(calls, (std::vector<Call>{{1, 0, 0, 0, false}, {2, 0, 0, 0, false}, {1, 0, 0, 0, true}}))
        << "no market data: back up a level";
    EXPECT_EQ(menu->Level, 1);
    loaded = true;
    calls.clear();
    Press(kDown);
    Press(kDown);
    Press(kRight);
    Press(kDown);
    Press(kRight);
    Press(kLeft);
    Press(kLeft);
    EXPECT_EQ(calls, (std::vector<Call>{
                         {2, 2, 0, 0, false}, {3, 2, 1, 0, false}, {2, 2, 1, 1, true}, {1, 2, 1, 2, true}}));
}

TEST_F(Menu, AddOnListAndKeysForwardedWhileAnAddOnPageHasThem) {
    std::vector<std::string> names;
    std::vector<std::string> sent;
    bool consoleScrollsFree = true;
    host.addOns.names = [&] { return names; };
    host.addOns.sendKey = [&](std::string_view command) { sent.emplace_back(command); };
    host.addOnPageActive = [&](bool active) { consoleScrollsFree = !active; };
    Make();
    Enter(kModeAddOns, 1);
    EXPECT_EQ(menu->Level, 0) << "no add-on registered";
    EXPECT_EQ(pages.title, "** Select Mode **");

    names = {"Depot Stock", "Other"};
    Press(kRight);
    EXPECT_EQ(pages.title, "[Software Addon Modules]");
    EXPECT_EQ(pages.Texts(), names);
    Press(kDown);
    Press(kRight);
    EXPECT_TRUE(menu->AddOnPageActive);
    EXPECT_FALSE(consoleScrollsFree);
    EXPECT_EQ(h.addOns.values[addon::kActiveAddOn], "Other");

    Press(kRight);
    Press(kLeft);
    h.core.Held.CtrlHeld = true;
    Press(kLeft);
    Press(kUp);
    h.core.Held.CtrlHeld = false;
    Press(kDown, true);
    Press(kUp);
    Press(kRight, true); // Shift with a level key still scrolls
    EXPECT_EQ(sent, (std::vector<std::string>{"DownLevel", "UpLevel", "CntrlUpLevel", "CntrlUpList",
                                              "ShiftDownList", "UpList"}));
    EXPECT_EQ(pages.offset, 3);
    EXPECT_EQ(menu->Level, 2);

    // The add-on released the keys: Up Level goes back to the list, which highlights it again.
    menu->AddOnReleased = true;
    Press(kLeft);
    EXPECT_EQ(menu->Level, 1);
    EXPECT_FALSE(menu->AddOnPageActive);
    EXPECT_TRUE(consoleScrollsFree);
    EXPECT_EQ(h.addOns.values[addon::kActiveAddOn], "");
    EXPECT_EQ(pages.selection, 1);
}

TEST_F(Menu, AddOnPopUpReturnsToTheModeShownBefore) {
    host.addOns.names = [] { return std::vector<std::string>{"Depot Stock"}; };
    Make();
    Enter(kModeMining, 2);
    menu->PopUpAddOnMenu();
    EXPECT_EQ(menu->CurrentMode, kModeAddOns);
    menu->PopOffAddOnMenu();
    EXPECT_EQ(menu->CurrentMode, kModeMining);
    EXPECT_EQ(menu->Level, 2);
    EXPECT_EQ(pages.title, "[Sel Data]");
    // A level move during the pop-up returns to the remembered mode too.
    menu->PopUpAddOnMenu();
    Press(kLeft);
    EXPECT_EQ(menu->CurrentMode, kModeMining);
    EXPECT_EQ(pages.title, "[Mining Database]");
}

TEST_F(Menu, WebPagesListPageAndScroll) {
    std::vector<std::string> calls;
    host.web.showListPage = [&](int highlight, bool returning) {
        calls.push_back("list " + std::to_string(highlight) + (returning ? " back" : ""));
        pages.lines.assign(3, {"  page", 5});
        return true;
    };
    host.web.showWebPage = [&](int entry) {
        calls.push_back("page " + std::to_string(entry));
        return true;
    };
    host.web.leavePages = [&] { calls.push_back("leave"); };
    host.web.scrollPage = [&](int dx, int dy) {
        calls.push_back("scroll " + std::to_string(dx) + "," + std::to_string(dy));
    };
    Make();
    Enter(kModeWeb, 1);
    Press(kDown);
    calls.clear();
    Press(kRight);
    EXPECT_TRUE(menu->BrowserPageShown);
    Press(kDown);
    Press(kUp);
    Press(kLeft, true);
    Press(kLeft);
    EXPECT_FALSE(menu->BrowserPageShown);
    Press(kLeft);
    EXPECT_EQ(calls, (std::vector<std::string>{"page 1", "scroll 0,100", "scroll 0,-100", "scroll -20,0",
                                               "list 1 back", "leave"}));
}

TEST_F(Menu, RadarOptionCarriedOutThenItsPageAgain) {
    std::vector<std::string> calls;
    host.radar.showOptionsPage = [&](std::string_view name, int highlight) {
        calls.push_back(std::string(name) + " " + std::to_string(highlight));
        pages.lines.assign(5, {"option", 5});
        return true;
    };
    host.radar.carryOutOption = [&](int option) { calls.push_back("option " + std::to_string(option)); };
    Make();
    Enter(kModeRadar, 1);
    Press(kDown);
    Press(kDown);
    Press(kRight);
    EXPECT_EQ(menu->Level, 1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Advanced Radar Options 0", "option 2", "Advanced Radar Options 2"}));
}

TEST_F(Menu, BuildStartsAgainFromTheTop) {
    Make();
    Enter(kModeMining, 3);
    Press(kDown);
    menu->BuildConsoleMenu();
    EXPECT_EQ(menu->Level, 0);
    EXPECT_EQ(menu->CurrentMode, kModeMining);
    EXPECT_EQ(menu->ItemIndex, 0);
    EXPECT_EQ(menu->ItemNumber, 1);
    EXPECT_EQ(pages.title, "** Select Mode **");
    EXPECT_EQ(pages.sized, 8);
}

} // namespace
} // namespace vp
