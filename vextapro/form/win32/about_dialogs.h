// The main window's own dialogs: About and the revision history.
#pragma once

#include "form/form_view.h"

#include <windows.h>

namespace vp::win32 {

void ShowAboutBox(HINSTANCE instance, HWND owner, const AboutInfo& about);
void ShowHistoryBox(HINSTANCE instance, HWND owner);

} // namespace vp::win32
