// The Win32 windows of the tray program: the hidden application window (whose title "Vexta-Pro"
// is the single-instance key and which owns the main window, so there is no taskbar button) and
// the main window that shows TForm1: nine tabs, the status bar, the tray icon and its menus.
//
// Every native control is bound to its model control: a user action calls the model's setter or
// Click, and the model's Changed callback redraws the native control. Later features add their
// controls to their tab with the same few Add/Bind calls.
#pragma once

#include "core/controls.h"
#include "core/form_view.h"
#include "core/main_form.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // Creates the controls for `form` and binds them, the menus and the tray icon.
    void Attach(TForm1& form);
    // The console picture the Console tab previews (set before Attach).
    void SetConsolePicture(GdiConsoleCanvas& picture) { consolePicture_ = &picture; }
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
    void Focus(const Control& control) override;
    std::uintptr_t WindowHandle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    std::optional<std::string> ChooseGamePath(const std::string& initialDir,
                                              const std::string& fileName) override;
    void ShowAbout(const AboutInfo& about) override;
    void ShowHistory() override;
    void ShowProxyDialog(TfrmProxy& dialog) override;
    void ShowLogBufDialog(TfrmLogBuf& dialog) override;

private:
    // A native child placed by its design rectangle (96-dpi pixels of the main window's client
    // area): on a tab's page, or on the window itself with tab = -1. `fill` stretches it to the
    // bottom of the tab area.
    struct Child {
        HWND hwnd;
        int tab;
        RECT design;
        bool fill;
    };

    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A tab's page (an opaque window over the tab control's display area) passes its controls'
    // notifications up to the main window.
    static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Runs a model handler; an error it raises goes to the standard error box.
    void Guard(const std::function<void()>& handler);

    HWND AddChild(const char* className, const char* text, DWORD style, int tab, RECT design, int id = 0,
                  bool fill = false);
    void AddCheckBox(CheckBox& box, const char* text, int tab, RECT design, int id);
    void AddButton(Button& button, const char* text, int tab, RECT design, int id);
    void AddGroup(const char* text, int tab, RECT design);
    void AddMenuItem(HMENU menu, MenuItem& item, const char* text, int id, bool checkItem);
    // A number edit with up/down arrows; typing or the arrows set the model's value.
    void AddSpinEdit(SpinEdit& spin, int tab, RECT design, int id);
    // The Console tab (overlay/win32/console_tab.cpp).
    void BuildConsoleTab();
    // The KeyMap tab (keymap_tab.cpp).
    void BuildKeyMapTab();
    void AddKeyPanel(KeyPanel& panel, int tab, RECT design, int id, HWND tooltip);
    void BuildControls();
    void BuildMenus();

    void Layout();
    void ShowTab(int tab);
    void UpdateFont();
    int Scale(int v) const { return MulDiv(v, dpi_, 96); }
    void SyncListBox(HWND list, const ListBox& items);

    // The tray icon's identity (this window, its id), for every call about it.
    NOTIFYICONDATAA TrayIconData() const;
    void AddTrayIcon();
    void UpdateTrayTip();
    void RemoveTrayIcon();
    void ShowMenuAt(HMENU menu, POINT at);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HWND tabs_ = nullptr;
    std::array<HWND, kTabCount> pages_{};
    HWND status_ = nullptr;
    HWND menuButton_ = nullptr;
    HFONT font_ = nullptr;
    HFONT fixedFont_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HMENU trayMenu_ = nullptr;
    HMENU captionMenu_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool trayAdded_ = false;
    int dpi_ = 96;
    TForm1* form_ = nullptr;
    bool destroyed_ = false;
    std::vector<Child> children_;
    std::vector<HWND> fixedPitch_;
    std::map<int, std::function<void()>> commands_;
    std::map<int, std::function<void(HWND)>> editChanges_; // EN_CHANGE of the spin edits
    GdiConsoleCanvas* consolePicture_ = nullptr;
    HWND consolePreview_ = nullptr;
    std::map<const Control*, HWND> controlWindows_;
};

} // namespace vp::win32
