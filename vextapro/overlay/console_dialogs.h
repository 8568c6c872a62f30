// The Console tab's dialogs: the font dialog, the colour dialog and the open dialog for the
// background bitmap. The Win32 window shows the system dialogs; tests answer from a script.
#pragma once

#include "console_canvas.h"

#include <optional>
#include <string>

namespace vp {

// The open dialog's one filter.
inline constexpr char kConsoleBitmapFilterText[] = "BMP (256colors @ 256x256 pixels)";
inline constexpr char kConsoleBitmapFilterPattern[] = "*.bmp";

class ConsoleDialogs {
public:
    virtual ~ConsoleDialogs() = default;
    // The chosen font, or nothing when the dialog was cancelled.
    virtual std::optional<ConsoleFont> PickFont(const ConsoleFont& current) = 0;
    virtual std::optional<ConsoleColor> PickColor(ConsoleColor current) = 0;
    // A bitmap file chosen in a dialog that starts in `initialDir`; nothing when cancelled.
    virtual std::optional<std::string> PickConsoleBitmap(const std::string& initialDir) = 0;
};

} // namespace vp
