// How a program that drives the main window (the end-to-end test tools) finds one of its controls
// or menu items: by the name of its model member ("cbDebug", "ExitVexta1"). It sends the window the
// registered message below with a global atom of the name in wParam; the answer is the control's
// command id, 0 when the window has no control of that name.
#pragma once

namespace vp::win32 {

inline constexpr char kControlIdMessageName[] = "VextaPro.ControlId";

} // namespace vp::win32
