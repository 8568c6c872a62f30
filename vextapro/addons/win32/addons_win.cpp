#include "addons_win.h"

namespace vp::win32 {

namespace {
constexpr COLORREF kBlue = RGB(0, 0, 255);
} // namespace

// Below the Setup tab's groups; coordinates are 96-dpi pixels of the main window's client area.
void BuildAddOnControls(ControlKit& kit, AddOnHost& host) {
    constexpr Tab kSetup = Tab::tsSetup;
    kit.AddLabel("Select  Addon below to enable \r\nAuto Start feature for that Addon.", kSetup,
                 {12, 186, 302, 214}, true, std::nullopt); // Label35
    kit.AddLabel("Addons that are selected will start when VextaPro starts.\r\nUnCheckable Addons do not "
                 "support the AutoStart feature.",
                 kSetup, {12, 222, 300, 300}, false, kBlue); // Label28
    kit.AddCheckListBox(host.clbAddOns, "clbAddOns", kSetup, {312, 184, 600, 260});
}

} // namespace vp::win32
