// The Win32 windows of the tray program: the hidden application window (whose title "Vexta-Pro"
// is the single-instance key and which owns the main window, so there is no taskbar button) and
// the main window that shows TForm1: the tab control whose pages the features fill (each
// feature's win32 code through the ControlKit), the caption buttons, the status bar, the tray
// icon and its menus.
#pragma once

#include "core/win32/control_kit.h"
#include "form/form_view.h"
#include "form/main_form.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

namespace vp::win32 {

class GdiConsoleCanvas;

class ApplicationWindow {
public:
    explicit ApplicationWindow(HINSTANCE instance);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;
    HWND Handle() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

class MainWindow final : public FormView {
public:
    MainWindow(HINSTANCE instance, HWND owner);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    // Creates the controls for `form` (the features' tabs included) and binds them, the menus
    // and the tray icon. `consolePicture` is what the Console tab previews.
    void Attach(TForm1& form, GdiConsoleCanvas& consolePicture);
    // The first show, when the message loop starts.
    void ShowInitially();
    // The window's keyboard shortcuts, before the dialog navigation sees the message: Ctrl+Tab
    // and Ctrl+Shift+Tab move to the next and the previous tab. True when it took the message.
    bool PreTranslate(MSG& msg);

    // FormView
    void SetWindowHeight(int height) override;
    void ShowNormal() override;
    void HideWindow() override;
    void RequestClose() override;
    void DestroyWindow() override;
    void Focus(const Control& control) override;
    std::uintptr_t WindowHandle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }
    void ShowError(const std::string& text) override;
    void FlashWindow(unsigned periodMs) override;
    bool Confirm(const std::string& text) override;
    void ShowAbout(const AboutInfo& about) override;
    void ShowHistory() override;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    void BuildControls(GdiConsoleCanvas& consolePicture);
    void BuildMenus();
    void Layout();
    void ShowTab(Tab tab);

    // The tray icon's identity (this window, its id), for every call about it.
    NOTIFYICONDATAA TrayIconData() const;
    void AddTrayIcon();
    void UpdateTrayTip();
    void RemoveTrayIcon();
    void ShowMenuAt(HMENU menu, POINT at);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<ControlKit> kit_;
    HWND tabs_ = nullptr;
    HWND status_ = nullptr;
    HWND menuButton_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HMENU trayMenu_ = nullptr;
    HMENU captionMenu_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool trayAdded_ = false;
    TForm1* form_ = nullptr;
};

} // namespace vp::win32
