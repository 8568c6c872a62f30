/*
 * Shows the system's font, colour and open dialogs for the Console tab, each owned by `owner_`,
 * and turns what was chosen into the console's own types. A cancelled or failed dialog gives
 * nothing. The font dialog starts from the same LOGFONT that the console picture draws with.
 */
#include "console_dialogs_win.h"

#include "gdi_console_canvas.h"

#include "core/win32/dialogs.h"

#include <commdlg.h>

namespace vp::win32 {

std::optional<ConsoleFont> Win32ConsoleDialogs::PickFont(const ConsoleFont& current) {
    LOGFONTA font = ConsoleLogFont(current);
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&dialog))
        return std::nullopt;
    // Rounds to the nearest whole point, for example 115 gives (115 + 5) / 10 = 12. A size of zero
    // or less keeps the current size.
    const int size = dialog.iPointSize > 0 ? (dialog.iPointSize + 5) / 10 : current.size; // tenths of a point
    return ConsoleFont{std::string(font.lfFaceName), size, font.lfWeight >= FW_BOLD, font.lfItalic != 0};
}

std::optional<ConsoleColor> Win32ConsoleDialogs::PickColor(ConsoleColor current) {
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.rgbResult = current;
    // The 16 custom colours live in the object, so colours defined in one dialog are offered again
    // the next time it opens.
    dialog.lpCustColors = customColors_.data();
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&dialog))
        return std::nullopt;
    // Only the low three bytes, the red, green and blue of the COLORREF, are kept.
    return static_cast<ConsoleColor>(dialog.rgbResult & 0xFFFFFF);
}

std::optional<std::string> Win32ConsoleDialogs::PickConsoleBitmap(const std::string& initialDir) {
    // "description\0pattern\0\0" (c_str adds the last zero byte)
    std::string filter = kConsoleBitmapFilterText;
    filter += '\0';
    filter += kConsoleBitmapFilterPattern;
    filter += '\0';
    return ChooseExistingFile(owner_, filter.c_str(), initialDir);
}

} // namespace vp::win32
