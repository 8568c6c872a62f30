// The main window's own messages: the tray icon reports to it with kTrayMessage. Tests that drive
// the running program post the same message (and find controls by name, core/win32/control_names.h).
#pragma once

#include <windows.h>

namespace vp::win32 {

// The tray icon's notifications (lParam: the mouse message, WM_LBUTTONDBLCLK or WM_RBUTTONUP).
inline constexpr UINT kTrayMessage = WM_APP + 1;

} // namespace vp::win32
