#include "main_window.h"

#include "about_dialogs.h"
#include "window_messages.h"

#include "addons/win32/addons_win.h"
#include "core/win32/dialogs.h"
#include "core/win32/log_win.h"
#include "core/win32/resource_ids.h"
#include "downloads/win32/roid_database_win.h"
#include "data/win32/files_tab.h"
#include "hook/win32/keymap_tab.h"
#include "market/win32/market_win.h"
#include "overlay/win32/console_tab.h"
#include "scanner/win32/scanner_tab.h"
#include "macros/win32/macros_win.h"
#include "setup/win32/setup_win.h"
#include "web/win32/web_win.h"

#include <commctrl.h>
#include <shellapi.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace vp::win32 {

namespace {

constexpr char kAppClass[] = "VextaProApplication";
constexpr char kMainClass[] = "VextaProMainWindow";
constexpr int kDesignClientWidth = 612;
constexpr int kDesignClientHeight = 432;
constexpr int kStatusPanelWidth = 300;
constexpr RECT kTabsDesign{4, 30, 608, 0}; // down to the status bar
constexpr UINT kTrayIconId = 1;

} // namespace

// ---- Application window ----------------------------------------------------------------------------

ApplicationWindow::ApplicationWindow(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = kAppClass;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_VEXTA));
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, kAppClass, std::string(kApplicationTitle).c_str(), WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance, nullptr);
}

ApplicationWindow::~ApplicationWindow() {
    if (hwnd_)
        ::DestroyWindow(hwnd_);
}

// ---- Main window: creation -------------------------------------------------------------------------

MainWindow::MainWindow(HINSTANCE instance, HWND owner) : instance_(instance) {
    icon_ = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDI_VEXTA), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    smallIcon_ =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_VEXTA), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMainClass;
    wc.hIcon = icon_;
    wc.hIconSm = smallIcon_;
    RegisterClassExA(&wc);
    // Single fixed border, only the system menu's close box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    hwnd_ = CreateWindowExA(WS_EX_CONTROLPARENT, kMainClass, "", style, CW_USEDEFAULT, CW_USEDEFAULT, 100,
                            100, owner, nullptr, instance, this);
    kit_ =
        std::make_unique<ControlKit>(instance, hwnd_, [this](const std::string& text) { ShowError(text); });
    RECT r{0, 0, kit_->Scale(kDesignClientWidth), kit_->Scale(kDesignClientHeight)};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
}

MainWindow::~MainWindow() {
    form_ = nullptr; // the model may be gone already
    if (kit_)
        kit_->Detach();
    if (hwnd_ && IsWindow(hwnd_))
        ::DestroyWindow(hwnd_);
    if (trayMenu_)
        DestroyMenu(trayMenu_);
    if (captionMenu_)
        DestroyMenu(captionMenu_);
    for (HICON i : {icon_, smallIcon_})
        if (i)
            DestroyIcon(i);
}

void MainWindow::Attach(TForm1& form, GdiConsoleCanvas& consolePicture) {
    form_ = &form;
    BuildControls(consolePicture);
    BuildMenus();
    Layout();
    ShowTab(form.PageControl1.ActivePage());
    AddTrayIcon();
}

// The window's own controls, then each feature's tab. Coordinates are 96-dpi pixels of the
// client area.
void MainWindow::BuildControls(GdiConsoleCanvas& consolePicture) {
    TForm1& f = *form_;
    ControlKit& kit = *kit_;
    tabs_ = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0,
                            0, 0, hwnd_, nullptr, instance_, nullptr);
    SendMessageA(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(kit.Font()), FALSE);
    for (std::size_t i = 0; i < kTabCaptions.size(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(kTabCaptions[i]);
        SendMessageA(tabs_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    kit.AddPages();
    f.PageControl1.Changed = [this] {
        const Tab tab = form_->PageControl1.ActivePage();
        SendMessageA(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        ShowTab(tab);
    };

    // Caption-bar functions: the drop-down menu, hiding the window, and "Version History".
    menuButton_ = kit.AddChild(WC_BUTTONA, "?", BS_PUSHBUTTON | WS_TABSTOP, std::nullopt, {410, 4, 436, 26},
                               "JvFormButton1");
    kit.OnCommand(GetDlgCtrlID(menuButton_), [this] {
        RECT r;
        GetWindowRect(menuButton_, &r);
        ShowMenuAt(captionMenu_, {r.left, r.bottom});
    });
    kit.AddButton(f.JvFormButtonHide, "JvFormButtonHide", "Hide", std::nullopt, {442, 4, 494, 26});
    kit.AddButton(f.Button2, "Button2", "Version History", std::nullopt, {500, 4, 606, 26});

    BuildSetupTab(kit, f.Setup);
    BuildRoidDatabaseGroup(kit, f.RoidDb);
    BuildMarketGroup(kit, f.Market);
    BuildLogControls(kit, f.core.Log);
    BuildConsoleTab(kit, f.Overlay, consolePicture);
    BuildHookControls(kit, f.Hook);
    BuildAddOnControls(kit, f.AddOns);
    BuildScannerTab(kit, f.Scanner);
    BuildFilesTab(kit, f.Data);
    BuildMacroTab(kit, f.Macros);
    BuildCmdListTab(kit, f.Commands);
    BuildWebTab(kit, f.Web);

    // Status bar: two panels of 300, the second (the status text) centred.
    status_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_, nullptr,
                              instance_, nullptr);
    SendMessageA(status_, WM_SETFONT, reinterpret_cast<WPARAM>(kit.Font()), FALSE);
    for (std::size_t i = 0; i < f.StatusBar1.size(); ++i)
        f.StatusBar1[i].Changed = [this, i] {
            const std::string text = (i == 1 ? "\t" : "") + form_->StatusBar1[i].Text();
            SendMessageA(status_, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(text.c_str()));
        };

    // The tab control lies under its pages and does not paint over them.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    f.Caption.Changed = [this] { SetWindowTextA(hwnd_, form_->Caption.Text().c_str()); };
    f.TrayHint.Changed = [this] { UpdateTrayTip(); };
    SetWindowTextA(hwnd_, f.Caption.Text().c_str());
}

void MainWindow::BuildMenus() {
    TForm1& f = *form_;
    ControlKit& kit = *kit_;
    trayMenu_ = CreatePopupMenu();
    kit.AddMenuItem(trayMenu_, f.VextaHelp1, "VextaHelp1", "Vexta Help", false);
    kit.AddMenuItem(trayMenu_, f.About1, "About1", "About...", false);
    AppendMenuA(trayMenu_, MF_SEPARATOR, 0, nullptr);
    kit.AddMenuItem(trayMenu_, f.ConfigureVexta1, "ConfigureVexta1", "Configure Vexta", false);
    kit.AddMenuItem(trayMenu_, f.Setup.SLAutoStart1, "SLAutoStart1", "SL Auto Startup", true);
    kit.AddMenuItem(trayMenu_, f.Setup.VXTAutoExit1, "VXTAutoExit1", "VXT Auto Shutdown", true);
    AppendMenuA(trayMenu_, MF_SEPARATOR, 0, nullptr);
    kit.AddMenuItem(trayMenu_, f.Hide1, "Hide1", "Hide Vexta", false);
    kit.AddMenuItem(trayMenu_, f.ExitVexta1, "ExitVexta1", "Exit Vexta", false);

    captionMenu_ = CreatePopupMenu();
    kit.AddMenuItem(captionMenu_, f.VextaHelp2, "VextaHelp2", "Vexta Help", false);
    AppendMenuA(captionMenu_, MF_SEPARATOR, 0, nullptr);
    kit.AddMenuItem(captionMenu_, f.About2, "About2", "About...", false);
}

void MainWindow::ShowInitially() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

// ---- Layout ------------------------------------------------------------------------------------

void MainWindow::Layout() {
    if (!kit_ || !tabs_)
        return;
    RECT client;
    GetClientRect(hwnd_, &client);
    int statusHeight = 0;
    if (status_) {
        SendMessageA(status_, WM_SIZE, 0, 0);
        RECT sr;
        GetWindowRect(status_, &sr);
        statusHeight = sr.bottom - sr.top;
        const int parts[] = {kit_->Scale(kStatusPanelWidth), kit_->Scale(2 * kStatusPanelWidth)};
        SendMessageA(status_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    }
    const int bottom = client.bottom - statusHeight - kit_->Scale(4);
    // The tab control first: its display area is where the pages go.
    RECT area{kit_->Scale(kTabsDesign.left), kit_->Scale(kTabsDesign.top), kit_->Scale(kTabsDesign.right),
              bottom};
    SetWindowPos(tabs_, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    kit_->Layout(area, bottom);
}

void MainWindow::ShowTab(Tab tab) {
    kit_->ShowPage(tab);
}

// ---- Tray icon -----------------------------------------------------------------------------------

NOTIFYICONDATAA MainWindow::TrayIconData() const {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd_;
    data.uID = kTrayIconId;
    return data;
}

void MainWindow::AddTrayIcon() {
    NOTIFYICONDATAA data = TrayIconData();
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = smallIcon_;
    lstrcpynA(data.szTip, form_ ? form_->TrayHint.Text().c_str() : "", sizeof data.szTip);
    trayAdded_ = Shell_NotifyIconA(NIM_ADD, &data) != 0;
}

void MainWindow::UpdateTrayTip() {
    if (!form_)
        return;
    NOTIFYICONDATAA data = TrayIconData();
    data.uFlags = NIF_TIP;
    lstrcpynA(data.szTip, form_->TrayHint.Text().c_str(), sizeof data.szTip);
    if (trayAdded_)
        Shell_NotifyIconA(NIM_MODIFY, &data);
}

void MainWindow::RemoveTrayIcon() {
    if (!trayAdded_)
        return;
    NOTIFYICONDATAA data = TrayIconData();
    Shell_NotifyIconA(NIM_DELETE, &data);
    trayAdded_ = false;
}

void MainWindow::ShowMenuAt(HMENU menu, POINT at) {
    // The menu closes when the user clicks elsewhere only if the window is in the foreground.
    SetForegroundWindow(hwnd_);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
    PostMessageA(hwnd_, WM_NULL, 0, 0);
}

// ---- FormView --------------------------------------------------------------------------------------

void MainWindow::SetWindowHeight(int height) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, kit_->Scale(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::ShowNormal() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
}

void MainWindow::HideWindow() {
    ShowWindow(hwnd_, SW_HIDE);
}

void MainWindow::RequestClose() {
    SendMessageA(hwnd_, WM_CLOSE, 0, 0);
}

void MainWindow::DestroyWindow() {
    if (hwnd_ && IsWindow(hwnd_))
        ::DestroyWindow(hwnd_);
}

void MainWindow::Focus(const Control& control) {
    if (form_ && &control == &form_->PageControl1)
        SetFocus(tabs_);
    else
        kit_->Focus(control);
}

void MainWindow::ShowError(const std::string& text) {
    ShowErrorBox(hwnd_, text);
}

void MainWindow::FlashWindow(unsigned periodMs) {
    FLASHWINFO flash{sizeof flash, hwnd_, FLASHW_ALL | FLASHW_TIMERNOFG, 0, periodMs};
    FlashWindowEx(&flash);
}

bool MainWindow::Confirm(const std::string& text) {
    return MessageBoxA(hwnd_, text.c_str(), "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MainWindow::ShowAbout(const AboutInfo& about) {
    ShowAboutBox(instance_, hwnd_, about);
}

void MainWindow::ShowHistory() {
    ShowHistoryBox(instance_, hwnd_);
}

// ---- Messages ------------------------------------------------------------------------------------

bool MainWindow::PreTranslate(MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0 || !form_ ||
        (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)))
        return false;
    const int step = GetKeyState(VK_SHIFT) < 0 ? static_cast<int>(kTabCount) - 1 : 1;
    const int next =
        (static_cast<int>(form_->PageControl1.ActivePage()) + step) % static_cast<int>(kTabCount);
    kit_->Guard([&] { form_->PageControl1.SetActivePage(static_cast<Tab>(next)); });
    return true;
}

LRESULT CALLBACK MainWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return self ? self->HandleMessage(msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == taskbarCreated_ && taskbarCreated_ != 0) { // the shell restarted: our icon is gone
        trayAdded_ = false;
        if (form_)
            AddTrayIcon();
        return 0;
    }
    LRESULT result = 0;
    if (form_ && kit_ && kit_->HandleMessage(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE && form_) {
            const int tab = static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0));
            // The page control's Changed shows the page.
            kit_->Guard([&] { form_->PageControl1.SetActivePage(static_cast<Tab>(tab)); });
        }
        return 0;
    }
    case kTrayMessage:
        if (!form_)
            return 0;
        if (lParam == WM_LBUTTONDBLCLK) {
            kit_->Guard([&] { form_->JvTrayIcon1DblClick(); });
        } else if (lParam == WM_RBUTTONUP || lParam == WM_CONTEXTMENU) {
            POINT at;
            GetCursorPos(&at);
            ShowMenuAt(trayMenu_, at);
        }
        return 0;
    case WM_SHOWWINDOW:
        if (wParam && lParam == 0 && form_)
            kit_->Guard([&] { form_->FormShow(); });
        break;
    case WM_CLOSE: // the model's close destroys the window when it goes ahead
        if (form_)
            kit_->Guard([&] { form_->CloseRequested(); });
        return 0;
    case WM_QUERYENDSESSION: {
        bool allow = true;
        if (form_)
            kit_->Guard([&] { allow = form_->FormCloseQuery(); });
        return allow;
    }
    case WM_ENDSESSION:
        if (wParam && form_)
            kit_->Guard([&] { form_->SessionEnding(); });
        return 0;
    case WM_DESTROY:
        RemoveTrayIcon();
        PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        if (kit_) {
            kit_->SetDpi(HIWORD(wParam));
            for (HWND w : {tabs_, status_})
                if (w)
                    SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(kit_->Font()), TRUE);
        }
        const auto* r = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    }
    case WM_SIZE:
        Layout();
        return 0;

    default:
        break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

} // namespace vp::win32
