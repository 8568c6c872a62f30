/*
 * ConsoleDisplay keeps the page and turns it into the overlay's picture: RedrawConsole composes
 * the texts, decides whether the canvas can be updated in place, draws, records what it drew, and
 * hands the bitmap over while the console is shown. backdropWide_ records whether the canvas keeps
 * a copy of the background and at which width; Forget, Canvas and SendConsolePicture drop these
 * records once the picture no longer matches them. Showing, hiding and the docked refresh go
 * through the comms and the key typer.
 */
#include "console_display.h"

#include <cstddef>
#include <string>
#include <utility>

namespace vp {

namespace {
constexpr unsigned kRefreshWaitMs = 100;
constexpr char kEscTwice[] = "\x1b\x1b";
constexpr char kAlt[] = "\x12";
constexpr char kEnterAlt[] = "\r\x12";
} // namespace

ConsoleDisplay::ConsoleDisplay(OverlayComms& comms, ConsoleCanvas& canvas, KeyTyper& typer,
                               int& lastOpeningSpeed, ConsoleHost host)
    : comms_(comms), canvas_(canvas), typer_(typer), lastOpeningSpeed_(lastOpeningSpeed),
      host_(std::move(host)) {}

void ConsoleDisplay::SetConsoleSelection(int index) {
    // Select also moves the first visible line, so the redraw shows the scrolled window.
    Page.Select(index, AddOnActive);
    RedrawConsole();
}

std::string ConsoleDisplay::ConsoleLineText(int index) const {
    if (index < 0 || index >= Page.LineCount || static_cast<std::size_t>(index) >= Page.Lines.size())
        return {};
    const std::string& entry = Page.Lines[static_cast<std::size_t>(index)];
    // The colour-code character is dropped; an empty entry gives an empty text.
    return entry.empty() ? entry : entry.substr(1);
}

void ConsoleDisplay::SizeConsolePicture(const ConsoleLook& look, bool whole) {
    comms_.ZEPHCSetConsoleMode(1, kNoTrace); // the overlay always takes the 512-pixel source
    if (whole)
        DrawBackground(look);
    comms_.ZEPHCSetConsolePosition(look.positionX, look.positionY);
    comms_.ZEPHCSetColorValue(Opacity, 255, 255, 255);
}

void ConsoleDisplay::DrawBackground(const ConsoleLook& look) {
    // An empty optional never equals a bool, so without a kept backdrop the full drawing runs.
    if (backdropWide_ == look.wide) {
        canvas_.SetSize(kPictureWidth, kPictureHeight);
        canvas_.SetFont(look.font);
        canvas_.RestoreBackdrop({0, 0, kPictureWidth, kPictureHeight});
        return;
    }
    // Cleared first, so when KeepBackdrop fails no width is left claiming a backdrop the canvas
    // lacks.
    backdropWide_.reset();
    DrawConsoleBackground(canvas_, look.wide, look.font);
    if (canvas_.KeepBackdrop())
        backdropWide_ = look.wide;
}

void ConsoleDisplay::DrawChangedTexts(const ConsoleTexts& texts) {
    // Only reached in place, where backdropWide_ equals look.wide and so holds a value.
    const bool wide = *backdropWide_;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == drawn_->texts[i])
            continue;
        // The text's band of the backdrop is restored first, erasing what the row showed before.
        canvas_.RestoreBackdrop({0, texts[i].top, kPictureWidth, texts[i].top + kConsoleRowHeight});
        DrawConsoleText(canvas_, texts[i], wide);
    }
}

void ConsoleDisplay::RedrawConsole() {
    // A refresh asked for by SendConsolePicture or the wide box runs once, before this redraw.
    if (Docked && RefreshPending) {
        RefreshGameScreen();
        RefreshPending = false;
    }
    const ConsoleLook look = host_.look();
    ConsoleTexts texts = ComposeConsoleTexts(Page, look);
    // Only while every text stays within its band can one be redrawn without touching the others.
    const bool inPlace = drawn_ && backdropWide_ == look.wide && drawn_->font == look.font &&
                         canvas_.TextHeight() <= kConsoleRowHeight;
    if (!inPlace)
        drawn_.reset(); // a drawing cut short leaves no record behind
    SizeConsolePicture(look, !inPlace);
    if (inPlace)
        DrawChangedTexts(texts);
    else
        DrawConsoleTexts(canvas_, texts, look.wide);
    // Recorded only after drawing, so the next redraw compares against what the canvas really
    // holds.
    drawn_ = Drawn{look.font, std::move(texts)};
    if (Shown)
        comms_.ZEPHCSetNewBitmap(canvas_.Handle());
    if (PictureChanged)
        PictureChanged();
}

void ConsoleDisplay::ShowConsole() {
    if (Shown)
        return;
    const int speed = host_.look().openingSpeed;
    // The speed is handed over only when it differs from the one last sent; the counter is shared
    // with the settings load.
    if (speed != lastOpeningSpeed_) {
        lastOpeningSpeed_ = speed;
        comms_.ZEPHCSetPopupSpeed(speed);
    }
    if (host_.setConsoleShownFlag)
        host_.setConsoleShownFlag(true);
    // Set before the redraw, so RedrawConsole hands the bitmap over before the console is shown.
    Shown = true;
    RedrawConsole();
    comms_.ZEPHCShowConsole(true);
}

void ConsoleDisplay::HideConsole() {
    if (host_.setConsoleShownFlag)
        host_.setConsoleShownFlag(false);
    Shown = false;
    comms_.ZEPHCShowConsole(false);
    RefreshGameScreen();
}

void ConsoleDisplay::LoadConsoleBackground(const std::string& path, const std::string& versionText) {
    // The records are dropped before the load, so even when LoadBackground raises VpError the next
    // redraw starts from the background.
    Forget();
    canvas_.LoadBackground(path);
    comms_.ZEPHCSetVextaVersion(versionText);
    comms_.ZEPHCChannelF5Active();
}

void ConsoleDisplay::SendConsolePicture() {
    drawn_.reset(); // someone else drew the picture
    comms_.ZEPHCSetConsoleMode(1);
    if (Shown) {
        comms_.ZEPHCSetNewBitmap(canvas_.Handle());
        // The next redraw while docked makes the game redraw its screen first.
        RefreshPending = true;
    }
    if (PictureChanged)
        PictureChanged();
}

void ConsoleDisplay::RefreshGameScreen() {
    if (!Docked)
        return;
    // The game is given 100 ms, while messages are processed, before the keys are typed.
    host_.delay(kRefreshWaitMs);
    if (host_.look().escRefresh) {
        typer_.TypeKeys(kEscTwice);
    } else {
        // Alt goes down and stays down, then Enter and Alt: the game gets Alt+Enter and the
        // release of Alt.
        typer_.HoldKeys = true;
        typer_.TypeKeys(kAlt);
        typer_.HoldKeys = false;
        typer_.TypeKeys(kEnterAlt);
    }
}

} // namespace vp
