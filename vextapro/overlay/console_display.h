// The in-game console: the page buffer, its composition into the console picture, the hand-over
// of the picture to the overlay, showing and hiding, the background picture, and the refresh of
// the game's screen while docked. Everything that changes the console (the key dispatcher, the
// console menu, the add-on host, the scanner, the web list) calls in here on the GUI thread.
#pragma once

#include "console_canvas.h"
#include "console_compose.h"
#include "console_page.h"
#include "overlay_comms.h"

#include "core/console_pages.h"
#include "core/key_typing.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

struct ConsoleHost {
    // The Console tab's current choices.
    std::function<ConsoleLook()> look;
    // Waits the given milliseconds while processing messages.
    std::function<void(unsigned)> delay;
    // Tells the key configuration whether the console is shown (may be left empty).
    std::function<void(bool)> setConsoleShownFlag;
};

class ConsoleDisplay final : public ConsolePages {
public:
    // `lastOpeningSpeed` is the opening speed last handed over (the settings load sets it to the
    // stored speed + 1, so the first ShowConsole hands the speed over).
    ConsoleDisplay(OverlayComms& comms, ConsoleCanvas& canvas, KeyTyper& typer, int& lastOpeningSpeed,
                   ConsoleHost host);

    ConsolePage Page;
    bool Shown = false;          // the console is up in the game
    bool Docked = false;         // set by the station watch
    bool RefreshPending = false; // refresh the game's screen before the next redraw while docked
    bool AddOnActive = false;    // an add-on page is shown: the selection does not scroll
    int Opacity = 170;           // 0..255, handed over with every redraw
    // Called after each new picture (the Console tab's preview redraws).
    std::function<void()> PictureChanged;

    // ---- ConsolePages ---------------------------------------------------------------------------
    void SizeConsoleLines(int lineCount) override { Page.SizeForLines(lineCount); }
    void ClearConsoleLines() override { Page.ClearConsoleLines(); }
    void AddConsoleLine(std::string_view text, unsigned char colorCode) override {
        Page.AddConsoleLine(text, colorCode);
    }
    void SetConsoleTitle(std::string_view text) override { Page.SetConsoleTitle(text); }
    void SetConsoleStatusLine(std::string_view text) override { Page.SetConsoleStatusLine(text); }
    void SetConsoleSelection(int index) override;
    int ConsoleLineCount() const override { return Page.LineCount; }
    std::string ConsoleLineText(int index) const override;
    void SetHorizontalOffset(int characters) override { Page.HorizontalOffset = characters; }
    // Composes the picture; hands it over while the console is shown.
    void RedrawConsole() override;
    void ShowConsole() override;
    void HideConsole() override;
    bool ConsoleShown() const override { return Shown; }
    // Loads the background from `path` (VpError when it cannot be read) and publishes the
    // program's version text and the F5 channel request.
    void LoadConsoleBackground(const std::string& path, const std::string& versionText);
    void FreeBackground() {
        Forget();
        canvas_.FreeBackground();
    }
    // Hands over a picture someone else drew into the canvas (the web page).
    void SendConsolePicture() override;
    // Makes the game redraw its docked screens: two Escapes, or Alt+Enter; only while docked.
    void RefreshGameScreen() override;

    // The canvas, for drawing a picture of one's own (then handed over with SendConsolePicture):
    // the next redraw starts from the background again.
    ConsoleCanvas& Canvas() {
        drawn_.reset();
        return canvas_;
    }

private:
    // What the picture holds since the last redraw: a redraw with the same width and font only
    // draws the texts that changed, each on its band of the backdrop (a list move changes two
    // rows, and the status line on some pages).
    struct Drawn {
        ConsoleFont font;
        ConsoleTexts texts;
    };

    // `whole`: the background is drawn anew; otherwise the picture keeps what it holds.
    void SizeConsolePicture(const ConsoleLook& look, bool whole);
    // The background of the given width: from the backdrop the canvas keeps when it is of that
    // width, else from the background picture (then kept as the backdrop).
    void DrawBackground(const ConsoleLook& look);
    void DrawChangedTexts(const ConsoleTexts& texts);
    // A new background picture: neither the backdrop nor the texts drawn can be used again.
    void Forget() {
        drawn_.reset();
        backdropWide_.reset();
    }

    OverlayComms& comms_;
    ConsoleCanvas& canvas_;
    KeyTyper& typer_;
    int& lastOpeningSpeed_;
    ConsoleHost host_;
    std::optional<Drawn> drawn_;
    std::optional<bool> backdropWide_; // the width the canvas's backdrop has, if it keeps one
};

} // namespace vp
