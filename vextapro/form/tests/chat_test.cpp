// The chat commands in the program: the pilot's lines reach the interpreter through the hook
// link's key dispatch, and the commands reach the overlay, the Setup tab and the log as wired.
#include "form/tests/form_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vp {
namespace {

using testing::FormHarness;

constexpr std::uint32_t kUp = hook::kFlagReleased;

struct ChatInProgram : ::testing::Test {
    FormHarness h;
    TForm1* f = nullptr;

    void SetUp() override {
        f = &h.Start();
        h.keys.echo = [this](const KeyEvent& e) { f->Hook.OnHookKey(e); };
        h.overlay.calls.clear();
    }
    void Key(int vk, std::uint32_t flags = 0) { f->Hook.OnHookKey(testing::HookKey(vk, flags)); }
    void Tap(int vk) {
        Key(vk);
        Key(vk, kUp);
    }
    // The pilot opens the chat on channel 3, types the line and presses Enter.
    void Enter(std::string_view line) {
        Tap(kVkF1 + 2);
        for (const char c : line) {
            const auto key = h.keys.KeyForChar(static_cast<unsigned char>(c));
            ASSERT_TRUE(key) << c;
            if (key->shift)
                Key(kVkShift);
            Tap(key->virtualKey);
            if (key->shift)
                Key(kVkShift, kUp);
        }
        Tap(kVkReturn);
    }
    // The text the program typed after the last channel key it typed.
    std::string TypedLine() {
        std::string text;
        bool shift = false;
        for (const auto& e : h.keys.events) {
            if (e.vk == kVkShift)
                shift = e.down;
            else if (e.down && e.vk >= kVkF1 && e.vk <= kVkF12)
                text.clear();
            else if (e.down)
                text += h.keyTranslation.CharactersOf(e.vk, shift);
        }
        return text;
    }
};

TEST_F(ChatInProgram, DflrAnswersTheReferenceThatSelvaneSet) {
    Enter("//DFLR");
    EXPECT_EQ(TypedLine(), "//dflr 0 0 0");
    h.keys.events.clear();
    Enter("/selvane 1 2 3");
    // The console menu holds the reference.
    EXPECT_EQ((DflrReference{f->Menu.DflrX, f->Menu.DflrY, f->Menu.DflrZ, f->Menu.DflrValid}),
              (DflrReference{10, 20, 30, true}));
    Enter("//dflr");
    EXPECT_EQ(TypedLine(), "//dflr 1 2 3");
}

TEST_F(ChatInProgram, CommandsReachTheOverlayTheSetupTabAndTheLog) {
    Enter("//logon");
    EXPECT_TRUE(f->core.Log.chkLogEnabled.Checked());
    Enter("//TimeOff");
    EXPECT_FALSE(f->Overlay.cbDisplayTime.Checked());
    // The command's own call, then the box's handler.
    EXPECT_EQ(h.overlay.CallsOf("SetShowTimeString"),
              (std::vector<std::string>{"SetShowTimeString(0)", "SetShowTimeString(0)"}));
    Enter("//timeon");
    EXPECT_TRUE(f->Overlay.cbDisplayTime.Checked());
    EXPECT_EQ(h.overlay.CallsOf("SetShowTimeString").size(), 4u);
    EXPECT_EQ(std::count(h.debug.lines.begin(), h.debug.lines.end(),
                         "VextaPro: ZEPHCSetShowTimeString called with value: True"),
              1);
    Enter("//hl");
    EXPECT_TRUE(f->Overlay.cbHeadLights.Checked());
    EXPECT_EQ(h.overlay.CallsOf("SetHeadlightMode"), std::vector<std::string>{"SetHeadlightMode(1)"});
    Enter("//wide");
    EXPECT_TRUE(f->Overlay.cbWideConsole.Checked());
    Enter("//wide");
    EXPECT_FALSE(f->Overlay.cbWideConsole.Checked());

    h.files.files["C:\\Games\\starlane.exe"] = "";
    h.ini.Set("Setup", "AutoStart", "C:\\Games\\starlane.exe");
    Enter("//autostarton");
    EXPECT_TRUE(f->Setup.SLAutoStart1.Checked());
    EXPECT_TRUE(f->Setup.chkAutoStartSL.Checked());
    Enter("//autostartoff");
    EXPECT_FALSE(f->Setup.SLAutoStart1.Checked());
    EXPECT_FALSE(f->Setup.chkAutoStartSL.Checked());
    Enter("//autoexitoff");
    EXPECT_FALSE(f->Setup.chkAutoExitVXT.Checked());
    EXPECT_FALSE(f->Setup.tmrAutoExitVXT.Enabled());
    Enter("//autoexiton");
    EXPECT_TRUE(f->Setup.VXTAutoExit1.Checked());
    EXPECT_TRUE(f->Setup.tmrAutoExitVXT.Enabled());

    // Every line after "//logon" is in the log; the commands of the missing features do nothing.
    for (const char* line : {"//reset", "//jcmd", "//load x", "//url http://a"})
        Enter(line);
    // "Log created", 13 lines, and "//load x" saving and loading the lists again: the missing
    // roid file is reported by the Save's reload and by the load of LoadData.
    EXPECT_EQ(f->core.Log.lbLogFile.Count(), 16u);
    EXPECT_NE(f->core.Log.lbLogFile.Items()[13].find("\"MySelvane.dat\" data file not found"),
              std::string::npos);
    EXPECT_EQ(h.addOns.lastCommands.back(), "//url http://a");
}

TEST_F(ChatInProgram, GetMarketTicksEnableUpdatesAndLoadsGetRoidForcesTheDatabaseCheck) {
    h.background.Settle(); // the start's own download is over
    f->RoidDb.SelDate = "08-17-02";
    const int windows = h.conversionWindow.shown;
    f->RoidDb.DatabaseURL = "http://site.test/raw";
    h.http.Serve(f->RoidDb.DBDateURL, "08-17-02");
    h.http.Serve(f->RoidDb.DatabaseURL,
                 "Updated: 08-17-02 12:00;x\n1;Alpha;Nav 1;1000;2000;3000;ice;chip;\n");
    const std::size_t before = h.http.Requests().size();
    Enter("//getmarket");
    EXPECT_TRUE(f->Market.cbMarketEnable.Checked());
    EXPECT_TRUE(f->Market.MarketEnabled);
    EXPECT_TRUE(f->Market.DownloadBusy());
    h.background.Settle();
    ASSERT_GT(h.http.Requests().size(), before);
    EXPECT_EQ(h.http.Requests()[before].url, f->Market.USKLEMURL);

    Enter("//getroid");
    EXPECT_TRUE(f->RoidDb.CheckRunning());
    h.background.Settle();
    // The local copy is as new as the site's, yet the download window opened: the chat forced it.
    EXPECT_EQ(h.conversionWindow.shown, windows + 1);
}

TEST_F(ChatInProgram, FFiveTellsTheOverlayAtEnterUnlessTheBackgroundAlreadyDid) {
    Tap(kVkF1 + 4);
    Tap(kVkReturn);
    EXPECT_EQ(h.overlay.CallsOf("ChannelF5Active"), std::vector<std::string>{"ChannelF5Active"});
    Tap(kVkF1 + 4);
    f->Overlay.LoadConsoleBackground(); // asks the overlay itself
    h.overlay.calls.clear();
    Tap(kVkReturn);
    EXPECT_TRUE(h.overlay.CallsOf("ChannelF5Active").empty());
}

TEST_F(ChatInProgram, UrlShowsTheAddressAsAWebPageInTheConsole) {
    h.http.Serve("http://site.test/a.html", "<p>Hello</p>");
    Enter("//url site.test/a.html");
    EXPECT_EQ(f->Menu.CurrentMode, kModeWeb);
    EXPECT_EQ(f->Menu.Level, 2);
    EXPECT_TRUE(f->Menu.BrowserPageShown);
    EXPECT_TRUE(f->Overlay.Console.Shown);
    ASSERT_FALSE(f->Web.lvBrowser.Entries().empty());
    EXPECT_EQ(f->Web.lvBrowser.Entries()[0].name, "Pilot Define URL: site.test/a.html");
    h.background.Settle();
    std::string drawn;
    for (const auto& t : h.canvas.texts)
        drawn += t.text;
    EXPECT_EQ(drawn, "Hello");
}

} // namespace
} // namespace vp
