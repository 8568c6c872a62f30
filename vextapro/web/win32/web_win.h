// The web pages' window side: the Web tab (the list view lvBrowser, a double click to define an
// entry, and the list registered as an OLE drop target that takes links dragged from a browser)
// and the "Define URL" dialog.
#pragma once

#include "core/win32/control_kit.h"
#include "core/win32/dialogs.h"
#include "web/web_browser.h"

#include <windows.h>
#include <ole2.h>

#include <string>

namespace vp::win32 {

void BuildWebTab(ControlKit& kit, WebBrowser& web);

class Win32UrlDialogs final : public UrlDialogs, public DialogOwner {
public:
    using DialogOwner::DialogOwner;
    void ShowDefineUrl(TfrmURLcfg& dialog) override;
};

// The link a drop carries: the address of "UniformResourceLocator" (or its wide form) and the
// title that a browser gives the link's shortcut file in "FileGroupDescriptor" (without ".url").
struct DroppedLink {
    std::string address;
    std::string title;
};
DroppedLink ReadDroppedLink(IDataObject* data);

} // namespace vp::win32
