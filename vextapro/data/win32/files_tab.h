// The Files tab's window side: the available-files box, the three data lists with their captions
// and Clear buttons, Cancel and Save, the hints, and the drag of a file from the box to a list.
#pragma once

#include "core/win32/control_kit.h"
#include "data/data_lists.h"

namespace vp::win32 {

void BuildFilesTab(ControlKit& kit, DataLists& data);

} // namespace vp::win32
