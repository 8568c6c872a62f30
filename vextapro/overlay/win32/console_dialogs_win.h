// The Console tab's dialogs as the system shows them: the font dialog, the colour dialog, and
// the open dialog for the background bitmap. `owner` is the main window.
#pragma once

#include "core/win32/dialogs.h"
#include "overlay/console_dialogs.h"

#include <windows.h>

#include <array>

namespace vp::win32 {

class Win32ConsoleDialogs final : public ConsoleDialogs, public DialogOwner {
public:
    std::optional<ConsoleFont> PickFont(const ConsoleFont& current) override;
    std::optional<ConsoleColor> PickColor(ConsoleColor current) override;
    std::optional<std::string> PickConsoleBitmap(const std::string& initialDir) override;

private:
    std::array<COLORREF, 16> customColors_{};
};

} // namespace vp::win32
