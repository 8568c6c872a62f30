// The console menu and the data lists in the program: the lists loaded at start on the worker
// and handed to the menu, the game's keys walking the menu to a position that is typed into the
// game, Shift + Toggle Display building the menu again, and the Files tab refilled when shown.
#include "form/tests/form_harness.h"

#include "common/hook_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vp {
namespace {

using testing::FormHarness;

constexpr std::uint32_t kExt = hook::kFlagExtended;
constexpr std::uint32_t kUp = hook::kFlagReleased;
constexpr int kInsert = 45, kLeft = 37, kRight = 39, kDown = 40, kShift = 16;

struct MenuInTheProgram : ::testing::Test {
    FormHarness h;
    MenuInTheProgram() {
        h.ini.Set("DataList", "RoidFiles", "pos.sel;");
        h.dataFiles.files["C:\\Vexta\\Data\\pos.sel"] = "SEND=NO\r\n12.5 3.0 -7.25\r\n\r\n13 3 -7\r\n";
    }
    void Key(int vk, std::uint32_t flags = kExt) {
        h.form->Hook.OnHookKey(testing::HookKey(vk, flags));
        h.form->Hook.OnHookKey(testing::HookKey(vk, flags | kUp));
    }
};

TEST_F(MenuInTheProgram, StartUpLoadReachesTheMenuAndRightTypesThePosition) {
    TForm1& f = h.Start();
    f.Data.WaitForLoading();
    EXPECT_EQ(f.Data.List(kRoidPositionList), nullptr) << "not before the GUI thread takes it";
    h.gui.RunPosted();
    ASSERT_NE(f.Data.List(kRoidPositionList), nullptr);

    Key(kInsert);
    EXPECT_TRUE(f.Overlay.Console.Shown);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "** Select Mode **");
    Key(kRight);
    Key(kRight);
    Key(kRight);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "[Sel Data/pos]");
    EXPECT_EQ(f.Overlay.Console.Page.StatusLine, " (DFLR ---)");
    h.keys.events.clear();
    Key(kRight);
    EXPECT_FALSE(f.Overlay.Console.Shown);
    EXPECT_EQ(f.Menu.LastPositionCommand, "/selvane 12.5 3.0 -7.25 WayPoint 1");
    EXPECT_TRUE(f.core.Program.SelvanePending);
    // The chat line opened on channel 5 (F5 twice after the 60 Backspaces).
    ASSERT_GT(h.keys.events.size(), 124u);
    EXPECT_EQ(h.keys.events[120].vk, 116);
    EXPECT_EQ(h.keys.events[122].vk, 116);
}

TEST_F(MenuInTheProgram, ShiftWithToggleDisplayBuildsTheMenuAgain) {
    TForm1& f = h.Start();
    h.gui.RunPosted();
    Key(kInsert);
    Key(kDown);
    Key(kRight);
    EXPECT_EQ(f.Menu.Level, 1);
    h.form->Hook.OnHookKey(testing::HookKey(kShift, 0));
    Key(kInsert);
    h.form->Hook.OnHookKey(testing::HookKey(kShift, kUp));
    EXPECT_TRUE(f.Overlay.Console.Shown);
    EXPECT_EQ(f.Menu.Level, 0);
    EXPECT_EQ(f.Menu.CurrentMode, kModeMining);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "** Select Mode **");
}

TEST_F(MenuInTheProgram, FilesTabShownDropsUnsavedChanges) {
    TForm1& f = h.Start();
    f.Data.lbRPList.Clear();
    f.PageControl1.SetActivePage(Tab::tsSelvane);
    EXPECT_EQ(f.Data.lbRPList.Items(), (std::vector<std::string>{"pos.sel"}));
    EXPECT_EQ(f.Data.lbDataFileDir.Items(), (std::vector<std::string>{"pos.sel"}));
}

TEST_F(MenuInTheProgram, CloseStopsTheStartUpLoad) {
    TForm1& f = h.Start();
    f.Data.WaitForLoading();
    h.clock.Advance(10000);
    f.Close();
    ASSERT_TRUE(h.view.destroyed);
    h.gui.RunPosted();
    EXPECT_EQ(f.Data.List(kRoidPositionList), nullptr);
}

// The pages of modes 3, 4 and 7 come from the market, the add-on host and the scanner.
TEST_F(MenuInTheProgram, TheMarketTheAddOnsAndTheRadarOptionsFillTheirModes) {
    TForm1& f = h.Start();
    const auto enterMode = [&](int mode) {
        f.Menu.BuildConsoleMenu();
        f.Menu.Selection[0] = mode;
        f.Menu.MenuDownLevel();
    };
    enterMode(kModeMarket);
    EXPECT_EQ(f.Menu.Level, 1);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "[Market Database]");
    ASSERT_EQ(f.Overlay.Console.Page.LineCount, 1);
    EXPECT_EQ(f.Overlay.Console.Page.Lines[0].substr(1), "**** Market Data Unavailable ****");
    f.Menu.MenuDownLevel(); // no market data: back up a level
    EXPECT_EQ(f.Menu.Level, 1);

    enterMode(kModeRadar);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "[Advanced Radar Options]");
    EXPECT_EQ(f.Overlay.Console.Page.LineCount, 5);
    EXPECT_FALSE(f.Scanner.Scanning());
    f.Menu.MenuDownLevel(); // line 0: scanning switched on
    EXPECT_TRUE(f.Scanner.Scanning());
    EXPECT_EQ(f.Menu.Level, 1);

    enterMode(kModeAddOns); // nothing registered: the mode-selection page
    EXPECT_EQ(f.Menu.Level, 0);
    h.addOns.WriteInterfaceValue("AppReg", "Probe");
    h.addOns.WriteInterfaceValue("AppExe", "C:\\Probe\\probe.exe");
    f.AddOns.PollAddOns();
    enterMode(kModeAddOns);
    EXPECT_EQ(f.Overlay.Console.Page.Title, "[Software Addon Modules]");
    f.Menu.MenuDownLevel(); // the add-on's page has the keys
    EXPECT_EQ(h.addOns.ReadInterfaceValue("ActiveAddOn"), "Probe");
    f.Overlay.Console.ShowConsole();
    Key(kDown); // the game's Down List goes to the add-on
    EXPECT_EQ(f.Menu.Level, 2);
    EXPECT_EQ(h.addOns.ReadInterfaceValue("Cursor"), "DownList");
}

TEST_F(MenuInTheProgram, TheWebModeListsTheUrlsAndDrawsTheChosenPageIntoThePicture) {
    h.urlFiles.files["C:\\Vexta\\VXTP_URL.dat"] = "Fixture\r\nhttp://site.test/page.html\r\n";
    h.http.Serve("http://site.test/page.html", "<h1>Beacon</h1><p>text</p>");
    TForm1& f = h.Start();
    h.gui.RunPosted();
    Key(kInsert);
    for (int i = 0; i < kModeWeb; ++i)
        Key(kDown);
    Key(kRight);
    EXPECT_EQ(f.Overlay.Console.Page.Title, kUrlListTitle);
    Key(kRight); // the page loads: the spinner on its line
    EXPECT_TRUE(f.Menu.BrowserPageShown);
    EXPECT_EQ(f.Overlay.Console.ConsoleLineText(0), "/ Fixture");
    const auto drawn = [this] {
        std::string text;
        for (const auto& t : h.canvas.texts)
            text += t.text;
        return text;
    };
    const std::size_t pictures = h.overlay.bitmaps.size();
    h.background.Settle();
    EXPECT_EQ(h.overlay.bitmaps.size(), pictures + 1) << "the page went to the game";
    EXPECT_EQ(drawn(), "Beacontext");
    EXPECT_EQ(h.canvas.font.name, "Courier New");
    EXPECT_EQ(h.canvas.width, kPictureWidth);

    // Down List scrolls the page, Shift + Down Level moves it sideways: each draws the page again.
    h.canvas.texts.clear();
    Key(kDown);
    EXPECT_EQ(drawn(), "Beacontext");
    EXPECT_EQ(h.overlay.bitmaps.size(), pictures + 2);
    h.canvas.texts.clear();
    h.form->Hook.OnHookKey(testing::HookKey(kShift, 0));
    Key(kRight);
    h.form->Hook.OnHookKey(testing::HookKey(kShift, kUp));
    EXPECT_EQ(drawn(), "Beacontext");
    EXPECT_EQ(h.overlay.bitmaps.size(), pictures + 3);
    EXPECT_TRUE(f.Menu.BrowserPageShown);
    Key(kLeft); // back to the list, the background restored
    EXPECT_FALSE(f.Menu.BrowserPageShown);
    EXPECT_EQ(f.Overlay.Console.Page.Title, kUrlListTitle);
    EXPECT_EQ(f.Overlay.Console.ConsoleLineText(0), "  Fixture");
}

TEST_F(MenuInTheProgram, APageTheBrowserControlCompletesIsItsPictureInTheConsole) {
    h.urlFiles.files["C:\\Vexta\\VXTP_URL.dat"] = "Fixture\r\nhttp://site.test/page.html\r\n";
    h.http.Serve("http://site.test/page.html", "<h1>Beacon</h1>");
    h.browserControl.present = true;
    h.browserControl.color = 0x010101; // black as the control draws it: not the key colour
    TForm1& f = h.Start();
    h.gui.RunPosted();
    f.Overlay.cbWideConsole.SetChecked(true);
    Key(kInsert);
    for (int i = 0; i < kModeWeb; ++i)
        Key(kDown);
    Key(kRight);
    Key(kRight);
    const std::size_t pictures = h.overlay.bitmaps.size();
    h.background.Settle();
    EXPECT_EQ(h.overlay.bitmaps.size(), pictures) << "nothing drawn while the control works";
    h.browserControl.Finish(true);
    EXPECT_EQ(h.overlay.bitmaps.size(), pictures + 1) << "the page went to the game";
    ASSERT_EQ(h.canvas.pictures.size(), 1u);
    const auto& picture = h.canvas.pictures[0];
    EXPECT_EQ(std::vector<int>({picture.x, picture.y, picture.width, picture.height}),
              std::vector<int>({0, 0, kPageWidth, kPageHeight}));
    EXPECT_EQ(picture.pixels.front(), 0x080808u);
    EXPECT_TRUE(h.canvas.texts.empty()) << "the own renderer drew nothing";

    Key(kDown); // Down List scrolls the control's page
    EXPECT_EQ(h.browserControl.draws.back(), (std::array<int, 4>{0, 100, kPageWidth, kPageHeight}));
    EXPECT_EQ(h.overlay.bitmaps.size(), pictures + 2);
    EXPECT_TRUE(f.Menu.BrowserPageShown);
}

} // namespace
} // namespace vp
