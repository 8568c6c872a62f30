// The add-on host's controls on the Setup tab: the check list of registered add-ons (a mark
// starts the add-on with the program) and its two captions.
#pragma once

#include "addons/addon_host.h"
#include "core/win32/control_kit.h"

namespace vp::win32 {

void BuildAddOnControls(ControlKit& kit, AddOnHost& host);

} // namespace vp::win32
