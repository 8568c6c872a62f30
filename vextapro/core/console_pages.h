// The in-game console's page operations, for the features that fill its pages (the console menu,
// the add-on host, the radar scanner, the market, the web pages). The overlay client's console
// implements them; TForm1 hands them to a feature when it makes it.
//
// A page: size the line list to the page's line count (SizeConsoleLines keeps the spare entries
// the drawing reads past the last line), clear it, add the lines with their colour codes (5
// normal, 3 marked), set the title and the status line, then select a line (which redraws).
#pragma once

#include <string>
#include <string_view>

// <windows.h> defines SetConsoleTitle as a macro; the operation keeps its name here.
#ifdef SetConsoleTitle
#undef SetConsoleTitle
#endif

namespace vp {

class ConsolePages {
public:
    virtual ~ConsolePages() = default;
    virtual void SizeConsoleLines(int lineCount) = 0;
    virtual void ClearConsoleLines() = 0;
    virtual void AddConsoleLine(std::string_view text, unsigned char colorCode) = 0;
    virtual void SetConsoleTitle(std::string_view text) = 0;
    virtual void SetConsoleStatusLine(std::string_view text) = 0;
    // Selects a line, scrolls the window to it and redraws.
    virtual void SetConsoleSelection(int index) = 0;
    // The lines of the page shown now: how many were added since the last clear, and the text
    // of one of them without its colour code (empty outside the page).
    virtual int ConsoleLineCount() const = 0;
    virtual std::string ConsoleLineText(int index) const = 0;
    // Characters skipped at the start of every line (the console menu's sideways scroll); the
    // caller redraws.
    virtual void SetHorizontalOffset(int characters) = 0;
    virtual void RedrawConsole() = 0;
    virtual void ShowConsole() = 0;
    virtual void HideConsole() = 0;
    virtual bool ConsoleShown() const = 0;
    // Hands over a picture the caller drew into the console picture itself (the web page).
    virtual void SendConsolePicture() = 0;
    // Makes the game redraw its docked screens (only while docked).
    virtual void RefreshGameScreen() = 0;
};

} // namespace vp
