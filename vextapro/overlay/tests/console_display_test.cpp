// The overlay client on its own: the Console tab's handlers, showing and hiding the console and
// handing over its picture, the screen refresh while docked, and the debug lines.
#include "core/tests/core_fakes.h"
#include "overlay/overlay_client.h"
#include "overlay/tests/overlay_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vp {
namespace {

// The overlay client made of fakes and started as the creation sequence starts it: settings
// loaded, the library bound, the background loaded, the start's modes and debug output armed.
struct OverlayHarness : testing::CoreHarness {
    testing::FakeOverlayLink overlay;
    testing::RecordingCanvas canvas;
    testing::FakeConsoleDialogs consoleDialogs;
    std::vector<bool> shownFlags; // what the key configuration block was told
    int keyConfigWrites = 0;
    // The client is built on the harness's core with the three fakes; its callbacks only record
    // into the two fields above, and rebuildMenu and backgroundLoaded are left empty.
    OverlayClient Overlay{core,
                          {.overlay = overlay, .consolePicture = canvas, .consoleDialogs = consoleDialogs},
                          {.writeKeyConfig = [this] { ++keyConfigWrites; },
                           .setConsoleShownFlag = [this](bool shown) { shownFlags.push_back(shown); },
                           .rebuildMenu = {},
                           .backgroundLoaded = {}}};

    // DebugOff is set before Start, so any debug line a test sees comes from what Start arms, not
    // from a default.
    OverlayHarness() { core.Program.DebugOff = true; }
    // Start runs the steps in the creation order and returns the harness itself, so a test can
    // write h.Start().Overlay in one expression.
    OverlayHarness& Start() {
        Overlay.SetDefaultBackground();
        Overlay.Load(core.ini);
        Overlay.LoadOverlayComms();
        Overlay.LoadConsoleBackground();
        Overlay.ArmStartModes();
        Overlay.ArmDebugOutput();
        return *this;
    }
};

// Both starting states of the time box are tried, because the calls expected on each switch depend
// on whether the time display was on beforehand.
TEST(ConsoleTab, AntiAliasSafeRemembersTheTimeDisplay) {
    for (const bool timeWasOn : {true, false}) {
        OverlayHarness h;
        OverlayHarness& f = h.Start();
        f.Overlay.cbDisplayTime.SetChecked(timeWasOn);
        // Clearing the record leaves only the calls made by ticking the anti-alias box.
        h.overlay.calls.clear();
        f.Overlay.cbxAASafe.SetChecked(true);
        EXPECT_FALSE(f.Overlay.cbDisplayTime.Checked());
        EXPECT_FALSE(f.Overlay.cbDisplayTime.Enabled());
        // Switching on, the time string is turned off before the failsafe mode is set, and only
        // when it had been on.
        const std::vector<std::string> on =
            timeWasOn ? std::vector<std::string>{"SetShowTimeString(0)", "SetAntiAliasingFailsafeMode(1)"}
                      : std::vector<std::string>{"SetAntiAliasingFailsafeMode(1)"};
        EXPECT_EQ(h.overlay.calls, on);
        h.overlay.calls.clear();
        f.Overlay.cbxAASafe.SetChecked(false);
        EXPECT_TRUE(f.Overlay.cbDisplayTime.Enabled());
        EXPECT_EQ(f.Overlay.cbDisplayTime.Checked(), timeWasOn);
        // Switching off runs in the reverse order: the failsafe mode goes off first, then the time
        // string comes back only if it was ticked before.
        const std::vector<std::string> off =
            timeWasOn ? std::vector<std::string>{"SetAntiAliasingFailsafeMode(0)", "SetShowTimeString(1)"}
                      : std::vector<std::string>{"SetAntiAliasingFailsafeMode(0)"};
        EXPECT_EQ(h.overlay.calls, off);
    }
}

// The headlight tick is traced because debug is still on, and unticking debug traces its own
// switch-off. The later headlight untick and the ShowConsole leave no line, so exactly two lines
// are expected; the second keeps a trailing space after FALSE.
TEST(ConsoleTab, DebugLinesOnlyWhileTickedExceptTheSwitchOff) {
    OverlayHarness h;
    OverlayHarness& f = h.Start();
    h.debug.lines.clear();
    f.Overlay.cbHeadLights.SetChecked(true);
    f.Overlay.cbDebug.SetChecked(false);
    f.Overlay.cbHeadLights.SetChecked(false);
    f.Overlay.ShowConsole();
    EXPECT_EQ(h.debug.lines,
              (std::vector<std::string>{"VextaPro: ZEPHCSetHeadlightMode called with value true",
                                        "VextaPro: ZEPHCSetDebugMode called with value FALSE "}));
    // The switch-off still reaches the library as SetDebugMode(0) even though it is no longer
    // traced.
    EXPECT_EQ(h.overlay.CallsOf("SetDebugMode").back(), "SetDebugMode(0)");
    EXPECT_TRUE(f.core.Program.DebugOff);
}

TEST(ConsoleTab, FontBitmapAndColourButtonsReloadTheBackgroundAndRedraw) {
    OverlayHarness h;
    OverlayHarness& f = h.Start();
    // The scripted font dialog returns this font, and the button passes it to the canvas unchanged
    // and stores it on the client.
    h.consoleDialogs.font = ConsoleFont{"Courier New", 12, true, false};
    f.Overlay.btnFont.Click();
    EXPECT_EQ(h.canvas.font, (ConsoleFont{"Courier New", 12, true, false}));
    EXPECT_EQ(f.Overlay.ConsoleTextFont.name, "Courier New");

    h.consoleDialogs.bitmap = "D:\\pics\\mine.bmp";
    f.Overlay.btnConsoleBMP.Click();
    EXPECT_EQ(h.consoleDialogs.bitmapDirs.back(), "C:\\Vexta\\");
    EXPECT_EQ(h.canvas.background, "D:\\pics\\mine.bmp");
    EXPECT_EQ(f.Overlay.ConsoleBitmapPath, "D:\\pics\\mine.bmp");

    // The colour dialog is opened with the current highlight colour; 65535 is 0x00FFFF, the colour
    // the redraw test expects on the selected row.
    h.consoleDialogs.color = 0x00FF00;
    f.Overlay.btnHighLightColor.Click();
    EXPECT_EQ(h.consoleDialogs.colorShownWith, 65535u);
    EXPECT_EQ(f.Overlay.HighLightColor, 0x00FF00);
    h.consoleDialogs.color.reset(); // cancelled: the colour stays
    f.Overlay.btnTextColor.Click();
    // 16777215 is 0xFFFFFF, the text colour the client already had, kept because the dialog
    // returned no value.
    EXPECT_EQ(f.Overlay.TextColor, 16777215);
    EXPECT_EQ(h.overlay.CallsOf("SetVextaVersion").size(), 5u); // creation + four clicks
}

TEST(ConsoleTab, AColourWithJunkInItsTopByteDrawsInItsRgbPart) {
    OverlayHarness h;
    // "-1" as a 32-bit colour is 0xFFFFFFFF; only its low three bytes, 0xFFFFFF, must reach the
    // canvas when the status line is drawn.
    h.ini.Set("Console", "TextColor", "-1");
    OverlayHarness& f = h.Start();
    f.Overlay.Console.Page.SetConsoleStatusLine("status");
    f.Overlay.RedrawConsole();
    ASSERT_EQ(h.canvas.texts.size(), 1u);
    EXPECT_EQ(h.canvas.texts[0].color, 0xFFFFFFu);
}

TEST(ConsoleTab, AnUnreadableBitmapKeepsThePreviousBackgroundAndReportsTheError) {
    OverlayHarness h;
    OverlayHarness& f = h.Start();
    h.canvas.unreadable.insert("D:\\gone.bmp");
    h.consoleDialogs.bitmap = "D:\\gone.bmp";
    // The recording canvas throws for a path listed as unreadable before it changes its
    // background, so the error propagates out of the click.
    EXPECT_THROW(f.Overlay.btnConsoleBMP.Click(), VpError);
    // The background is still the one Start loaded, because the failed load never assigned it.
    EXPECT_EQ(h.canvas.background, "C:\\Vexta\\crest.bmp");
}

// Each test gets a started harness with the comms calls and debug lines cleared, so the records
// hold only that test's own steps.
struct Shown : ::testing::Test {
    OverlayHarness h;
    OverlayHarness* f = nullptr;
    void SetUp() override {
        f = &h.Start();
        h.overlay.calls.clear();
        h.debug.lines.clear();
    }
};

TEST_F(Shown, ThePictureReachesTheOverlayOnlyWhileTheConsoleIsShown) {
    f->Overlay.Console.Page.SizeForLines(1);
    f->Overlay.Console.Page.AddConsoleLine("hello", kLineNormal);
    f->Overlay.RedrawConsole();
    EXPECT_TRUE(h.overlay.CallsOf("SetNewBitmap").empty());
    // A redraw while hidden still sends the mode, the default position (2,14) and the opacity 170,
    // but never the picture.
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"SetConsoleMode(1)", "SetConsolePosition(2,14)",
                                                         "SetColorValue(170,255,255,255)"}));
    h.overlay.calls.clear();
    f->Overlay.ShowConsole();
    // The picture goes over before the overlay is told to show it.
    EXPECT_EQ(h.overlay.calls,
              (std::vector<std::string>{"SetPopupSpeed(128)", "SetConsoleMode(1)", "SetConsolePosition(2,14)",
                                        "SetColorValue(170,255,255,255)", "SetNewBitmap", "ShowConsole(1)"}));
    EXPECT_EQ(h.overlay.bitmaps.back(), h.canvas.Handle());
    // Row 0 of the page is drawn at y = 40, the top of the first console row.
    ASSERT_NE(h.canvas.At(40), nullptr);
    EXPECT_EQ(h.canvas.At(40)->text, "hello");
    // A selection change while shown redraws and hands over a second picture.
    f->Overlay.Console.SetConsoleSelection(0);
    EXPECT_EQ(h.overlay.CallsOf("SetNewBitmap").size(), 2u);
    f->Overlay.HideConsole();
    f->Overlay.RedrawConsole();
    // Once the console is hidden, neither a redraw nor anything else hands over a third picture.
    EXPECT_EQ(h.overlay.CallsOf("SetNewBitmap").size(), 2u);
    EXPECT_EQ(h.overlay.calls.back(), "SetColorValue(170,255,255,255)");
}

// Nine show and hide calls are made; the second ShowConsole is skipped because the console is
// already shown. That leaves four real shows, and only the first (128) and the one after the
// change to 40 send a speed.
TEST_F(Shown, TheOpeningSpeedGoesOverAtTheFirstShowAndThenOnlyWhenChanged) {
    f->Overlay.ShowConsole();
    f->Overlay.ShowConsole(); // already shown: nothing
    f->Overlay.HideConsole();
    f->Overlay.ShowConsole();
    f->Overlay.HideConsole();
    f->Overlay.spedtConOpenSpeed.SetValue(40);
    f->Overlay.ShowConsole();
    f->Overlay.HideConsole();
    f->Overlay.ShowConsole();
    EXPECT_EQ(h.overlay.CallsOf("SetPopupSpeed"),
              (std::vector<std::string>{"SetPopupSpeed(128)", "SetPopupSpeed(40)"}));
    EXPECT_EQ(h.overlay.CallsOf("ShowConsole(1)").size(), 4u);
    // SetUp cleared the debug lines, so the first line is the trace of the first speed hand-over.
    EXPECT_EQ(h.debug.lines[0], "VextaPro: ZEPHCSetPopupSpeed called with value 128");
}

TEST_F(Shown, PositionOpacityAndWidthGoWithEveryRedraw) {
    f->Overlay.seConsPosX.SetValue(10);
    f->Overlay.seConsPosY.SetValue(3);
    f->Overlay.spedtT.SetValue(90);
    f->Overlay.cbWideConsole.SetChecked(true);
    // The three spin-box changes send nothing by themselves. Only the wide-console tick redraws,
    // and that single redraw carries all three new values.
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"SetConsoleMode(1)", "SetConsolePosition(10,3)",
                                                         "SetColorValue(90,255,255,255)"}));
    // In the wide console the first fill is a single column at x = 512, the picture's last column,
    // over the full 257 rows.
    EXPECT_EQ(h.canvas.fills[0].rect, (PixelRect{512, 0, 513, 257}));
    f->Overlay.Console.Docked = true; // docked: the station watch forces it opaque; the box waits
    f->Overlay.Console.Opacity = 255;
    f->Overlay.spedtT.SetValue(60);
    f->Overlay.RedrawConsole();
    // The docked opacity of 255 wins over the box's 60.
    EXPECT_EQ(h.overlay.calls.back(), "SetColorValue(255,255,255,255)");
}

TEST_F(Shown, HidingWhileDockedRefreshesTheGameScreenWithAltEnter) {
    f->Overlay.Console.Docked = true;
    f->Overlay.HideConsole(); // already hidden: still tells the overlay and refreshes
    // Hiding always sends ShowConsole(0), even when the console was not shown.
    EXPECT_EQ(h.overlay.calls, std::vector<std::string>{"ShowConsole(0)"});
    // Alt goes down and stays, Enter, then Alt down and up: Alt+Enter and the release of Alt.
    EXPECT_EQ(h.keys.Trace(), "+18 +13 -13 +18 -18");
    // The fake clock is measured from 1000, so the refresh must have moved it at least 100 ms
    // forward.
    EXPECT_EQ(h.clock.ticks - 1000u >= 100u, true); // the 100 ms wait
    h.keys.events.clear();
    f->Overlay.cbxEscRefresh.SetChecked(true);
    f->Overlay.HideConsole();
    // With the Esc-refresh box ticked, the refresh presses and releases Escape (virtual key 27)
    // twice instead of Alt+Enter.
    EXPECT_EQ(h.keys.Trace(), "+27 -27 +27 -27");
    h.keys.events.clear();
    f->Overlay.Console.Docked = false;
    f->Overlay.HideConsole();
    // Not docked, hiding refreshes nothing, so no keys are typed.
    EXPECT_TRUE(h.keys.events.empty());
}

TEST_F(Shown, SwitchingTheWideConsoleOffRefreshesBeforeTheNextRedrawWhileDocked) {
    f->Overlay.cbWideConsole.SetChecked(true);
    f->Overlay.Console.Docked = true;
    // Unticking wide while docked types the Alt+Enter refresh at once and clears the pending flag.
    f->Overlay.cbWideConsole.SetChecked(false);
    EXPECT_EQ(h.keys.Trace(), "+18 +13 -13 +18 -18");
    EXPECT_FALSE(f->Overlay.Console.RefreshPending);
    h.keys.events.clear();
    f->Overlay.RedrawConsole();
    // The refresh has already happened, so the next redraw types nothing.
    EXPECT_TRUE(h.keys.events.empty());
}

TEST_F(Shown, APictureDrawnElsewhereIsHandedOverWhileShownAndMarksARefresh) {
    // Hidden: only the mode goes over, and no refresh is marked because no picture was handed
    // over.
    f->Overlay.Console.SendConsolePicture();
    EXPECT_EQ(h.overlay.calls, std::vector<std::string>{"SetConsoleMode(1)"});
    EXPECT_FALSE(f->Overlay.Console.RefreshPending);
    f->Overlay.ShowConsole();
    h.overlay.calls.clear();
    // Shown: the picture goes over and a refresh is marked pending.
    f->Overlay.Console.SendConsolePicture();
    EXPECT_EQ(h.overlay.calls, (std::vector<std::string>{"SetConsoleMode(1)", "SetNewBitmap"}));
    EXPECT_TRUE(f->Overlay.Console.RefreshPending);
}

// After a first whole picture, each change redraws either only the bands of the texts it changed
// (the kept backdrop first, then the text) or, when the picture may hold anything else, the whole
// picture: from the backdrop while it has the picture's background, else from the background.
TEST_F(Shown, ARedrawDrawsOnlyTheTextsThatChangedOnTheirBandsOfBackdrop) {
    // Two sentinel values that a case puts in tops to mean a whole redraw from the backdrop
    // (kWhole) or a fresh composition from the background (kAfresh).
    constexpr int kWhole = -1, kAfresh = -2;
    struct Case {
        const char* name;
        std::function<void(OverlayClient&, OverlayHarness&)> change;
        std::vector<int> tops; // the tops redrawn, or {kWhole} / {kAfresh}
    };
    const std::vector<Case> cases = {
        {"a list move", [](OverlayClient& o, auto&) { o.Console.SetConsoleSelection(3); }, {66, 79}},
        {"a list move and a new status line",
         [](OverlayClient& o, auto&) {
             // A new status line also redraws the status band at y = 3. Moving the selection from
             // 2 to 1 redraws row 1 at 40 + 13 = 53 and row 2 at 66.
             o.Console.SetConsoleStatusLine(" (DFLR 5.0k)");
             o.Console.SetConsoleSelection(1);
         },
         {3, 53, 66}},
        {"nothing changed", [](OverlayClient& o, auto&) { o.RedrawConsole(); }, {}},
        {"the window scrolls",
         [](OverlayClient& o, auto&) { o.Console.SetConsoleSelection(8); },
         {40, 53, 66, 79, 92, 105, 118, 131, 144, 157, 170, 183, 196, 209, 222}},
        {"another font",
         [](OverlayClient& o, auto&) {
             // After a font change the kept backdrop's bands may not match the new glyphs, so a
             // whole redraw from the backdrop is expected.
             o.ConsoleTextFont = {"Courier New", 9, false, false};
             o.Console.SetConsoleSelection(3);
         },
         {kWhole}},
        {"a font taller than a row",
         [](OverlayClient& o, OverlayHarness& h) {
             // A text height of 14 exceeds the 13-pixel row, so text could spill out of its band
             // and the whole picture is redrawn.
             h.canvas.textHeight = 14;
             o.Console.SetConsoleSelection(3);
         },
         {kWhole}},
        {"a picture drawn elsewhere",
         [](OverlayClient& o, auto&) {
             // After an outside fill the picture may hold anything, so the next selection change
             // redraws all of it from the backdrop.
             o.Console.Canvas().FillRect({0, 0, 513, 257}, 0);
             o.Console.SendConsolePicture();
             o.Console.SetConsoleSelection(3);
         },
         {kWhole}},
        {"the wide console", [](OverlayClient& o, auto&) { o.cbWideConsole.SetChecked(true); }, {kAfresh}},
        {"a new background", [](OverlayClient& o, auto&) { o.btnConsoleBMP.Click(); }, {kAfresh}},
    };
    // Each case starts from its own fresh harness, so no case sees another case's records.
    for (const Case& c : cases) {
        OverlayHarness h;
        OverlayClient& o = h.Start().Overlay;
        o.Console.Page.SizeForLines(20);
        for (int i = 0; i < 20; ++i)
            o.Console.Page.AddConsoleLine("line " + std::to_string(i), i == 4 ? kLineMarked : kLineNormal);
        o.Console.SetConsoleStatusLine(" (DFLR ---)");
        o.Console.SetConsoleTitle("Bench Sector");
        o.ShowConsole();
        o.Console.SetConsoleSelection(2);
        // The drawing records are cleared and the backdrop count is saved, so the checks below see
        // only what the change itself drew.
        h.canvas.texts.clear();
        h.canvas.copies.clear();
        h.canvas.restores.clear();
        h.overlay.calls.clear();
        const int kept = h.canvas.backdropsKept;
        c.change(o, h);

        std::vector<int> tops;
        for (const auto& t : h.canvas.texts)
            tops.push_back(t.y);
        // A fresh composition is recognised by its first copy from the background, the 128 x 256
        // strip at the origin; a band redraw copies nothing.
        const bool afresh =
            !h.canvas.copies.empty() && h.canvas.copies[0].source == PixelRect{0, 0, 128, 256};
        // A whole redraw from the backdrop is one restore of the full 513 x 257 picture with no
        // copies from the background.
        const bool fromBackdrop =
            h.canvas.restores == std::vector<PixelRect>{{0, 0, 513, 257}} && h.canvas.copies.empty();
        if (c.tops == std::vector<int>{kWhole} || c.tops == std::vector<int>{kAfresh}) {
            EXPECT_EQ(afresh, c.tops[0] == kAfresh) << c.name;
            EXPECT_EQ(fromBackdrop, c.tops[0] == kWhole) << c.name;
            // Only a fresh composition keeps a new backdrop; a redraw from the existing backdrop
            // leaves the count unchanged.
            EXPECT_EQ(h.canvas.backdropsKept, kept + (afresh ? 1 : 0)) << c.name;
            // A whole redraw draws 17 texts: the status line, the title and the 15 visible rows.
            EXPECT_EQ(tops.size(), 2u + 15u) << c.name;
            continue;
        }
        EXPECT_TRUE(h.canvas.copies.empty()) << c.name;
        EXPECT_EQ(tops, c.tops) << c.name;
        // Each band: rows [top, top + 13) of the backdrop, the picture's whole width.
        ASSERT_EQ(h.canvas.restores.size(), c.tops.size()) << c.name;
        for (std::size_t i = 0; i < c.tops.size(); ++i)
            EXPECT_EQ(h.canvas.restores[i], (PixelRect{0, c.tops[i], 513, c.tops[i] + 13})) << c.name;
        // The page as it is now: each redrawn row in its colour, and the picture handed over.
        for (const auto& t : h.canvas.texts) {
            // The row index from the top is turned into a page line; for example y = 79 gives (79
            // - 40) / 13 = 3, plus FirstVisibleLine.
            const int line = (t.y - 40) / 13 + o.Console.Page.FirstVisibleLine;
            // Texts above y = 40 are the status line and the title, which have no line colour to
            // check.
            if (t.y >= 40) {
                EXPECT_EQ(t.color, line == o.Console.Page.SelectedLine ? 0x00FFFFu
                                   : line == 4                         ? 0x0000FFu
                                                                       : 0xFFFFFFu)
                    << c.name << " " << t.text;
            }
        }
        // Every change, even one that redraws nothing, hands over exactly one picture.
        EXPECT_EQ(h.overlay.CallsOf("SetNewBitmap").size(), 1u) << c.name;
    }
}

// Saving writes 14 Console keys in a fixed order. DebugState is written as 1 because debug output
// is still on after Start.
TEST(ConsoleTab, SaveConsoleSettingsWritesItsKeysInOrder) {
    OverlayHarness h;
    h.Start();
    h.ini.writes.clear();
    h.Overlay.Save(h.core.ini);
    const std::vector<std::string> expected = {
        "Console/BMPTransperancy", "Console/ConOpenSpeed", "Console/PositionX",
        "Console/PositionY",       "Console/TextColor",    "Console/HighLightColor",
        "Console/MarkerColor",     "Console/FontSize",     "Console/Font",
        "Console/ConsoleBMP",      "Console/EscRefresh",   "Console/AASafe",
        "Console/WideConsole",     "Console/DebugState",
    };
    EXPECT_EQ(h.ini.WrittenKeys(), expected);
    EXPECT_EQ(h.ini.Get("Console", "DebugState"), "1");
}

} // namespace
} // namespace vp
