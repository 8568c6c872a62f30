// What the main window's model asks of the window that shows it: showing and hiding, closing,
// and the modal dialogs. The Win32 window implements it; tests use a recording fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

class Control;
class TfrmLogBuf;
class TfrmProxy;

// The values the About box shows.
struct AboutInfo {
    std::string productName; // "Vexta Pro"
    std::string version;     // "Version 3.11 (Build 3)"
    std::string fileDate;    // "Dated : <short date>"
    std::string legalNotice;
};

class FormView {
public:
    virtual ~FormView() = default;
    // The window's outer height in design pixels (scaled to the screen by the window).
    virtual void SetWindowHeight(int height) = 0;
    // Shows the window in its normal state and brings the program to the front.
    virtual void ShowNormal() = 0;
    virtual void HideWindow() = 0;
    // Closes the window as its close box does: the model's close query decides.
    virtual void RequestClose() = 0;
    virtual void Focus(const Control& control) = 0;
    // The window's handle as other programs address it (the hook library posts to it).
    virtual std::uintptr_t WindowHandle() const = 0;

    // The standard error box.
    virtual void ShowError(const std::string& text) = 0;
    // A confirmation with the buttons Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // The file dialog for the game's executable; the chosen full path, or nothing.
    virtual std::optional<std::string> ChooseGamePath(const std::string& initialDir,
                                                      const std::string& fileName) = 0;
    virtual void ShowAbout(const AboutInfo& about) = 0;
    virtual void ShowHistory() = 0;
    virtual void ShowProxyDialog(TfrmProxy& dialog) = 0;
    virtual void ShowLogBufDialog(TfrmLogBuf& dialog) = 0;
};

} // namespace vp
