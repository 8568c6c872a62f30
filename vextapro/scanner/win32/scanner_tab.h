// The Scanner tab: the alarm's boxes and its sound file, the target class, the scan-active
// indicator, and the hidden panel with the last capture of the radar.
#pragma once

#include "core/win32/control_kit.h"
#include "scanner/radar_scanner.h"

namespace vp::win32 {

void BuildScannerTab(ControlKit& kit, RadarScanner& scanner);

} // namespace vp::win32
