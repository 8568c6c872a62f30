// The Console tab's window side: the preview of the console picture, the boxes of the overlay's
// modes, the font, background and colour buttons, and the opacity, opening speed and position.
#pragma once

#include "core/win32/control_kit.h"
#include "overlay/overlay_client.h"

namespace vp::win32 {

class GdiConsoleCanvas;

void BuildConsoleTab(ControlKit& kit, OverlayClient& overlay, GdiConsoleCanvas& picture);

} // namespace vp::win32
