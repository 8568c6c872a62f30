// The roid database's window side: the Setup tab's group "Roid Database" and the download window
// TfmVextaConv as a real window (caption, a picture on a green-to-lime panel, a status bar whose
// first panel holds the progress bar), shown modally.
#pragma once

#include "core/win32/control_kit.h"
#include "core/win32/dialogs.h"
#include "downloads/roid_database.h"

#include <windows.h>

namespace vp::win32 {

void BuildRoidDatabaseGroup(ControlKit& kit, RoidDatabase& database);

class Win32ConversionWindow final : public ConversionWindowView, public DialogOwner {
public:
    using DialogOwner::DialogOwner;
    // Disables the owner, shows the window centred on the screen and runs a message loop until
    // the window has closed.
    void ShowModal(TfmVextaConv& window) override;
    // The window while it is shown (tests look at it), null otherwise.
    HWND Handle() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

} // namespace vp::win32
