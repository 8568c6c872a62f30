// What the main window's model asks of the window that shows it: showing and hiding, closing,
// the error box and the window's own dialogs. The Win32 window implements it; tests use a
// recording fake.
#pragma once

#include "core/control_view.h"

#include <cstdint>
#include <string>

namespace vp {

// The values the About box shows.
struct AboutInfo {
    std::string productName; // "Vexta Pro"
    std::string version;     // "Version 3.11 (Build 3)"
    std::string fileDate;    // "Dated : <short date>"
    std::string legalNotice;
};

class FormView : public ControlView {
public:
    // The window's outer height in design pixels (scaled to the screen by the window).
    virtual void SetWindowHeight(int height) = 0;
    // Shows the window in its normal state and brings the program to the front.
    virtual void ShowNormal() = 0;
    virtual void HideWindow() = 0;
    // Asks the window to close as its close box does: the model's close sequence decides.
    virtual void RequestClose() = 0;
    // Destroys the window once the model has closed; the message loop ends.
    virtual void DestroyWindow() = 0;
    // The window's handle as other programs address it (the hook library posts to it).
    virtual std::uintptr_t WindowHandle() const = 0;

    // Flashes the window's caption and taskbar entry with the period given until the window
    // comes to the front (the update notice).
    virtual void FlashWindow(unsigned periodMs) = 0;

    // A confirmation with the buttons Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    virtual void ShowAbout(const AboutInfo& about) = 0;
    virtual void ShowHistory() = 0;
};

} // namespace vp
