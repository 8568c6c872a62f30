/*
 * Creates the hidden owner window and the main window, builds native controls bound to TForm1's
 * model controls, places them by DPI-scaled design rectangles, and routes Windows messages back to
 * the model. The constructor registers the classes and sizes the window; Attach must follow,
 * building the controls, menus, layout, visible tab and tray icon in that order. User actions
 * arrive as WM_COMMAND or WM_NOTIFY, which the tab pages forward to the main window, and are
 * looked up in commands_ and editChanges_ and run under Guard. Model Changed callbacks push state
 * back to the native windows. form_ stays null until Attach and is cleared in the destructor, so
 * every model call first checks it.
 */
#include "main_window.h"

#include "command_ids.h"
#include "dialogs.h"
#include "resource_ids.h"

#include <commctrl.h>
#include <shellapi.h>

#include <exception>

#ifndef WM_DPICHANGED
// Provided for SDK headers that do not define it, so the per-monitor DPI case in HandleMessage
// still compiles.
#define WM_DPICHANGED 0x02E0
#endif

namespace vp::win32 {

namespace {

// The application class uses DefWindowProcA only; the main and page classes get WndProc and
// PageProc.
constexpr char kAppClass[] = "VextaProApplication";
constexpr char kMainClass[] = "VextaProMainWindow";
constexpr char kPageClass[] = "VextaProPage";
// Client size in 96-dpi pixels; Scale turns it into real pixels, e.g. 612 x 432 becomes 918 x 648
// at 144 dpi.
constexpr int kDesignClientWidth = 612;
constexpr int kDesignClientHeight = 432;
// Width of each status panel in design pixels, so the panels' right edges fall at 300 and 600
// before scaling.
constexpr int kStatusPanelWidth = 300;
constexpr int kTabTop = 30;
// Together with hwnd_ this id names the one tray icon in every Shell_NotifyIconA call.
constexpr UINT kTrayIconId = 1;

constexpr int kSetup = static_cast<int>(Tab::tsSetup);
constexpr int kConsole = static_cast<int>(Tab::tsConsole);
constexpr int kLog = static_cast<int>(Tab::tsLogBuf);
// Passed as a tab to make a control a direct child of the main window instead of a page.
constexpr int kEveryTab = -1;

// The window's DPI, from the per-monitor function where the system has it.
int WindowDpi(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once through a static, so systems without GetDpiForWindow still run; then the
    // screen's LOGPIXELSY is used, and 96 if that is not positive.
    static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpi && hwnd)
        if (const UINT dpi = getDpi(hwnd))
            return static_cast<int>(dpi);
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

HFONT MakeFont(int dpi, const char* face, int points) {
    // A negative height asks for that character height in pixels: 8 points at 96 dpi is MulDiv(8,
    // 96, 72) = 11, so -11; at 144 dpi, -16.
    return CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face);
}

} // namespace

// ---- Application window ----------------------------------------------------------------------------

ApplicationWindow::ApplicationWindow(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = kAppClass;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_VEXTA));
    RegisterClassA(&wc);
    // A zero-size WS_POPUP that is never shown; MainWindow takes it as its owner.
    hwnd_ = CreateWindowExA(0, kAppClass, std::string(kApplicationTitle).c_str(), WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance, nullptr);
}

ApplicationWindow::~ApplicationWindow() {
    if (hwnd_)
        DestroyWindow(hwnd_);
}

// ---- Main window: creation -------------------------------------------------------------------------

MainWindow::MainWindow(HINSTANCE instance, HWND owner) : instance_(instance) {
    // The default-size icon goes to the class, and the small one to the caption and the tray icon;
    // the destructor destroys both.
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
    // Adding one to a system colour index is how a class names that colour's brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMainClass;
    wc.hIcon = icon_;
    wc.hIconSm = smallIcon_;
    RegisterClassExA(&wc);
    // Pages paint the button-face colour over the tab control and forward notifications through
    // PageProc.
    WNDCLASSA page{};
    page.lpfnWndProc = PageProc;
    page.hInstance = instance;
    page.hCursor = LoadCursor(nullptr, IDC_ARROW);
    page.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    page.lpszClassName = kPageClass;
    RegisterClassA(&page);
    // Single fixed border, only the system menu's close box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Passing this lets WndProc store the object at WM_NCCREATE, so hwnd_ is set before this call
    // returns. The 100 x 100 size is replaced once the window's DPI is known.
    hwnd_ = CreateWindowExA(WS_EX_CONTROLPARENT, kMainClass, "", style, CW_USEDEFAULT, CW_USEDEFAULT, 100,
                            100, owner, nullptr, instance, this);
    dpi_ = WindowDpi(hwnd_);
    // At 120 dpi the client becomes 765 x 540; AdjustWindowRectEx then adds the caption and
    // borders to give the outer size.
    RECT r{0, 0, Scale(kDesignClientWidth), Scale(kDesignClientHeight)};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    // Fonts exist before Attach, so AddChild can hand font_ to each control.
    UpdateFont();
    // Explorer broadcasts this message when it restarts; HandleMessage then adds the icon again. A
    // zero result means registration failed.
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
}

MainWindow::~MainWindow() {
    if (hwnd_ && IsWindow(hwnd_)) {
        // With form_ null, the WM_DESTROY that DestroyWindow sends only removes the tray icon and
        // posts quit, without calling FormDestroy.
        form_ = nullptr; // the model may be gone already
        DestroyWindow(hwnd_);
    }
    if (trayMenu_)
        DestroyMenu(trayMenu_);
    if (captionMenu_)
        DestroyMenu(captionMenu_);
    for (HFONT f : {font_, fixedFont_})
        if (f)
            DeleteObject(f);
    for (HICON i : {icon_, smallIcon_})
        if (i)
            DestroyIcon(i);
}

// BuildControls must come first: it creates the pages, the tab control and the status bar that
// Layout places and ShowTab shows. The tray tip reads TrayHint, so it goes last.
void MainWindow::Attach(TForm1& form) {
    form_ = &form;
    BuildControls();
    BuildMenus();
    Layout();
    ShowTab(static_cast<int>(form.PageControl1.ActivePage()));
    AddTrayIcon();
}

HWND MainWindow::AddChild(const char* className, const char* text, DWORD style, int tab, RECT design, int id,
                          bool fill) {
    // The tab value indexes pages_ unchecked, so it must be a Tab value or kEveryTab. The child
    // starts at zero size until Layout places it.
    HWND parent = tab == kEveryTab ? hwnd_ : pages_[static_cast<std::size_t>(tab)];
    HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Layout and UpdateFont work only from this list, so each control that needs placing or a new
    // font must come through here.
    children_.push_back({child, tab, design, fill});
    return child;
}

void MainWindow::AddCheckBox(CheckBox& box, const char* text, int tab, RECT design, int id) {
    // BS_CHECKBOX does not toggle by itself: a click runs the command, which flips the model, and
    // the model's Changed callback sets the native check.
    HWND hwnd = AddChild(WC_BUTTONA, text, BS_CHECKBOX | WS_TABSTOP, tab, design, id);
    // Focus uses this map to find the native window for a model control.
    controlWindows_[&box] = hwnd;
    const auto sync = [hwnd, &box] {
        SendMessageA(hwnd, BM_SETCHECK, box.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableWindow(hwnd, box.Enabled());
    };
    box.Changed = sync;
    sync();
    // Keyed by control id, so a second control with the same id replaces the first one's handler.
    commands_[id] = [&box] { box.SetChecked(!box.Checked()); };
}

void MainWindow::AddButton(Button& button, const char* text, int tab, RECT design, int id) {
    HWND hwnd = AddChild(WC_BUTTONA, text, BS_PUSHBUTTON | WS_TABSTOP, tab, design, id);
    controlWindows_[&button] = hwnd;
    button.Changed = [hwnd, &button] { EnableWindow(hwnd, button.Enabled()); };
    commands_[id] = [&button] { button.Click(); };
}

void MainWindow::AddGroup(const char* text, int tab, RECT design) {
    // Under the controls it frames, and not painting over them.
    HWND group = AddChild(WC_BUTTONA, text, BS_GROUPBOX | WS_CLIPSIBLINGS, tab, design);
    SetWindowPos(group, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::AddMenuItem(HMENU menu, MenuItem& item, const char* text, int id, bool checkItem) {
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), text);
    if (checkItem) {
        // Marks the item by command id, so the sync reaches it whatever its position in the menu.
        const auto sync = [this, menu, id, &item] {
            CheckMenuItem(menu, static_cast<UINT>(id),
                          MF_BYCOMMAND | (item.Checked() ? MF_CHECKED : MF_UNCHECKED));
        };
        item.Changed = sync;
        sync();
    }
    // Menu clicks share the commands_ table with buttons, so menu ids must differ from control
    // ids.
    commands_[id] = [&item] { item.Click(); };
}

// The controls of the tabs this window fills so far: Setup (the Settings and Server groups),
// Console ("DebugOutput") and Log. Coordinates are 96-dpi pixels of the client area.
void MainWindow::BuildControls() {
    TForm1& f = *form_;
    // Layout treats the tab control on its own, so the zero bottom and the fill flag have no
    // effect on its height.
    tabs_ =
        AddChild(WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, kEveryTab, {4, kTabTop, 608, 0}, 0, true);
    // Item i and page i match Tab value i, which ShowTab and the selection handlers rely on.
    for (std::size_t i = 0; i < kTabCaptions.size(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(kTabCaptions[i]);
        SendMessageA(tabs_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        // Pages are children of the main window, not of the tab control. They start hidden;
        // ShowTab shows one.
        pages_[i] =
            CreateWindowExA(WS_EX_CONTROLPARENT, kPageClass, kTabCaptions[i], WS_CHILD | WS_CLIPCHILDREN, 0,
                            0, 0, 0, hwnd_, nullptr, instance_, nullptr);
    }
    // Every change of tab, whether by click, Ctrl+Tab or the model itself, ends here: the model's
    // active page selects the native tab and shows its page.
    f.PageControl1.Changed = [this] {
        const int tab = static_cast<int>(form_->PageControl1.ActivePage());
        SendMessageA(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        ShowTab(tab);
    };

    // Caption-bar functions: the drop-down menu, hiding the window, and "Version History".
    menuButton_ = AddChild(WC_BUTTONA, "?", BS_PUSHBUTTON | WS_TABSTOP, kEveryTab, {410, 4, 436, 26},
                           kCmdJvFormButton1);
    // Drops the caption menu just below the "?" button, using screen coordinates.
    commands_[kCmdJvFormButton1] = [this] {
        RECT r;
        GetWindowRect(menuButton_, &r);
        ShowMenuAt(captionMenu_, {r.left, r.bottom});
    };
    AddButton(f.JvFormButtonHide, "Hide", kEveryTab, {442, 4, 494, 26}, kCmdJvFormButtonHide);
    AddButton(f.Button2, "Version History", kEveryTab, {500, 4, 606, 26}, kCmdButton2);

    // Setup tab.
    AddGroup("Settings", kSetup, {12, 60, 302, 176});
    AddCheckBox(f.chkAutoStartSL, "Auto Start ", kSetup, {24, 82, 112, 102}, kCmdChkAutoStartSL);
    AddButton(f.btnSLPath, "Starlane", kSetup, {118, 79, 200, 104}, kCmdBtnSLPath);
    AddCheckBox(f.chkAutoExitVXT, "Auto Shutdown Vexta", kSetup, {24, 110, 220, 130}, kCmdChkAutoExitVXT);
    AddChild(WC_STATICA, "Command log:", SS_LEFT, kSetup, {24, 145, 116, 163});
    AddCheckBox(f.chkLogEnabled, "Enable ", kSetup, {118, 143, 186, 163}, kCmdChkLogEnabled);
    AddButton(f.btnLogBufCfg, "Buffer...", kSetup, {192, 140, 272, 165}, kCmdBtnLogBufCfg);
    AddGroup("Server", kSetup, {312, 60, 600, 118});
    AddCheckBox(f.chkProxyEnabled, " Use ", kSetup, {324, 84, 384, 104}, kCmdChkProxyEnabled);
    AddButton(f.bProxySet, "Proxy", kSetup, {392, 81, 472, 106}, kCmdBProxySet);
    AddGroup("Screen Capture", kSetup, {312, 124, 600, 176});
    AddCheckBox(f.cbScrnCapEna, "Enable", kSetup, {324, 146, 420, 166}, kCmdCbScrnCapEna);

    BuildConsoleTab();
    BuildKeyMapTab();

    // Log tab.
    HWND list = AddChild(WC_LISTBOXA, "", WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, kLog,
                         {10, 60, 602, 0}, 0, true);
    // Recorded so UpdateFont gives this list the fixed-pitch font again after a DPI change.
    fixedPitch_.push_back(list);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont_), FALSE);
    // The whole list is rebuilt on each change of the model's items.
    f.lbLogFile.Changed = [this, list] { SyncListBox(list, form_->lbLogFile); };

    // Status bar: two panels of 300, the second (the status text) centred.
    status_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_, nullptr,
                              instance_, nullptr);
    SendMessageA(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (std::size_t i = 0; i < f.StatusBar1.size(); ++i)
        f.StatusBar1[i].Changed = [this, i] {
            // A leading tab character asks the status bar to centre that panel's text.
            const std::string text = (i == 1 ? "\t" : "") + form_->StatusBar1[i].Text();
            SendMessageA(status_, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(text.c_str()));
        };

    // The tab control lies under its pages and does not paint over them.
    SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    f.Caption.Changed = [this] { SetWindowTextA(hwnd_, form_->Caption.Text().c_str()); };
    f.TrayHint.Changed = [this] { UpdateTrayTip(); };
    // The Caption callback covers later changes; this sets the text the caption has now.
    SetWindowTextA(hwnd_, f.Caption.Text().c_str());
}

void MainWindow::BuildMenus() {
    TForm1& f = *form_;
    trayMenu_ = CreatePopupMenu();
    AddMenuItem(trayMenu_, f.VextaHelp1, "Vexta Help", kCmdVextaHelp1, false);
    AddMenuItem(trayMenu_, f.About1, "About...", kCmdAbout1, false);
    AppendMenuA(trayMenu_, MF_SEPARATOR, 0, nullptr);
    AddMenuItem(trayMenu_, f.ConfigureVexta1, "Configure Vexta", kCmdConfigureVexta1, false);
    // Only the two auto items mirror a Checked state; the others just click.
    AddMenuItem(trayMenu_, f.SLAutoStart1, "SL Auto Startup", kCmdSLAutoStart1, true);
    AddMenuItem(trayMenu_, f.VXTAutoExit1, "VXT Auto Shutdown", kCmdVXTAutoExit1, true);
    AppendMenuA(trayMenu_, MF_SEPARATOR, 0, nullptr);
    AddMenuItem(trayMenu_, f.Hide1, "Hide Vexta", kCmdHide1, false);
    AddMenuItem(trayMenu_, f.ExitVexta1, "Exit Vexta", kCmdExitVexta1, false);

    // Opened by the "?" caption button; the tray menu opens from the tray icon.
    captionMenu_ = CreatePopupMenu();
    AddMenuItem(captionMenu_, f.VextaHelp2, "Vexta Help", kCmdVextaHelp2, false);
    AppendMenuA(captionMenu_, MF_SEPARATOR, 0, nullptr);
    AddMenuItem(captionMenu_, f.About2, "About...", kCmdAbout2, false);
}

void MainWindow::ShowInitially() {
    // The resulting WM_SHOWWINDOW, with wParam TRUE and lParam 0, calls the model's FormShow.
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

// ---- Layout ------------------------------------------------------------------------------------

void MainWindow::UpdateFont() {
    // The old fonts are deleted first, then new ones at dpi_ are sent with redraw to every
    // recorded control, the fixed-pitch lists and the status bar.
    for (HFONT f : {font_, fixedFont_})
        if (f)
            DeleteObject(f);
    font_ = MakeFont(dpi_, "MS Shell Dlg 2", 8);
    fixedFont_ = MakeFont(dpi_, "Courier New", 9);
    for (const Child& c : children_)
        SendMessageA(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    for (HWND h : fixedPitch_)
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont_), TRUE);
    if (status_)
        SendMessageA(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

void MainWindow::Layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    int statusHeight = 0;
    if (status_) {
        // An empty WM_SIZE makes the status bar dock itself to the client bottom before its height
        // is read.
        SendMessageA(status_, WM_SIZE, 0, 0);
        RECT sr;
        GetWindowRect(status_, &sr);
        statusHeight = sr.bottom - sr.top;
        // Panel right edges: 300 and 600 at 96 dpi, 450 and 900 at 144 dpi.
        const int parts[] = {Scale(kStatusPanelWidth), Scale(2 * kStatusPanelWidth)};
        SendMessageA(status_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    }
    // Tab area and filled controls stop 4 design pixels above the status bar.
    const int bottom = client.bottom - statusHeight - Scale(4);
    // The tab control first: its display area is where the pages go.
    RECT area{};
    for (const Child& c : children_)
        if (c.hwnd == tabs_) {
            // The tab control spans from its design top to bottom. TCM_ADJUSTRECT with FALSE then
            // shrinks area to the display rectangle that the pages cover.
            area = {Scale(c.design.left), Scale(c.design.top), Scale(c.design.right), bottom};
            SetWindowPos(tabs_, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            SendMessageA(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        }
    // Pages are children of the main window, so area, in client coordinates, places them directly.
    for (HWND page : pages_)
        if (page)
            SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Child& c : children_) {
        if (c.hwnd == tabs_)
            continue;
        // Children of a page are placed relative to it.
        const POINT origin = c.tab == kEveryTab ? POINT{0, 0} : POINT{area.left, area.top};
        // Design rectangles are client coordinates, so a page's child subtracts the page origin:
        // with the display area at (8, 54), the Settings group's (12, 60) lands at (4, 6) on the
        // page.
        const int x = Scale(c.design.left) - origin.x;
        const int y = Scale(c.design.top) - origin.y;
        const int w = Scale(c.design.right - c.design.left);
        // A filled control runs from its design top to 8 design pixels above bottom: with top 60
        // and bottom 400 at 96 dpi it is 332 high. A negative result becomes 0.
        const int h =
            c.fill ? bottom - Scale(c.design.top) - Scale(8) : Scale(c.design.bottom - c.design.top);
        SetWindowPos(c.hwnd, nullptr, x, y, w, h > 0 ? h : 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::ShowTab(int tab) {
    // Others are hidden first, then the chosen page is shown without activation. A tab out of
    // range leaves every page hidden.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] && static_cast<int>(i) != tab)
            ShowWindow(pages_[i], SW_HIDE);
    if (tab >= 0 && tab < static_cast<int>(pages_.size()))
        ShowWindow(pages_[static_cast<std::size_t>(tab)], SW_SHOWNA);
}

void MainWindow::SyncListBox(HWND list, const ListBox& items) {
    // Redraw is off while the list is refilled, then the last line is scrolled into view so the
    // newest entry shows.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : items.Items())
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (!items.Items().empty())
        SendMessageA(list, LB_SETTOPINDEX, items.Items().size() - 1, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// ---- Tray icon -----------------------------------------------------------------------------------

NOTIFYICONDATAA MainWindow::TrayIconData() const {
    // The zeroed struct carries only the identity; callers add the flags and fields they change.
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
    // lstrcpynA cuts the hint to fit szTip with its terminator.
    lstrcpynA(data.szTip, form_ ? form_->TrayHint.Text().c_str() : "", sizeof data.szTip);
    // UpdateTrayTip and RemoveTrayIcon only act once the shell has accepted the icon.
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
    // Cleared so a second removal, or a tip update after it, does nothing.
    trayAdded_ = false;
}

void MainWindow::ShowMenuAt(HMENU menu, POINT at) {
    // The menu closes when the user clicks elsewhere only if the window is in the foreground.
    SetForegroundWindow(hwnd_);
    // Without TPM_RETURNCMD, the chosen item arrives as WM_COMMAND to hwnd_ and runs through
    // commands_.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
    PostMessageA(hwnd_, WM_NULL, 0, 0);
}

// ---- FormView --------------------------------------------------------------------------------------

void MainWindow::SetWindowHeight(int height) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Keeps the current width; the height is given in design pixels and scaled.
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, Scale(height),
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

void MainWindow::Focus(const Control& control) {
    // The page control has no entry in controlWindows_, so it maps to the tab control. Controls
    // not in the map are ignored.
    if (form_ && &control == &form_->PageControl1) {
        SetFocus(tabs_);
        return;
    }
    const auto it = controlWindows_.find(&control);
    if (it != controlWindows_.end())
        SetFocus(it->second);
}

void MainWindow::ShowError(const std::string& text) {
    ShowErrorBox(hwnd_, text);
}

bool MainWindow::Confirm(const std::string& text) {
    // Yes gives true; No or closing the box gives false.
    return MessageBoxA(hwnd_, text.c_str(), "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<std::string> MainWindow::ChooseGamePath(const std::string& initialDir,
                                                      const std::string& fileName) {
    return ChooseGameFile(hwnd_, initialDir, fileName);
}

void MainWindow::ShowAbout(const AboutInfo& about) {
    ShowAboutBox(instance_, hwnd_, about);
}

void MainWindow::ShowHistory() {
    ShowHistoryBox(instance_, hwnd_);
}

void MainWindow::ShowProxyDialog(TfrmProxy& dialog) {
    ShowProxyBox(instance_, hwnd_, dialog);
}

void MainWindow::ShowLogBufDialog(TfrmLogBuf& dialog) {
    ShowLogBufBox(instance_, hwnd_, dialog);
}

// ---- Messages ------------------------------------------------------------------------------------

bool MainWindow::PreTranslate(MSG& msg) {
    // Takes only Tab keydowns with Ctrl held (a negative key state means pressed), aimed at this
    // window or a descendant, and only after Attach.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0 || !form_ ||
        (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)))
        return false;
    // Adding kTabCount - 1 steps back one place modulo kTabCount: if kTabCount is 9, from tab 0 it
    // gives (0 + 8) % 9 = 8, the last tab.
    const int step = GetKeyState(VK_SHIFT) < 0 ? static_cast<int>(kTabCount) - 1 : 1;
    const int next =
        (static_cast<int>(form_->PageControl1.ActivePage()) + step) % static_cast<int>(kTabCount);
    Guard([&] { form_->PageControl1.SetActivePage(static_cast<Tab>(next)); });
    return true;
}

void MainWindow::Guard(const std::function<void()>& handler) {
    // Only std::exception is caught; anything else passes on to the caller.
    try {
        handler();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

LRESULT CALLBACK MainWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // WM_NCCREATE is the first message to carry lpCreateParams. Messages before it find no
        // pointer and go to DefWindowProcA.
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return self ? self->HandleMessage(msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MainWindow::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
        // Controls on a page send their notifications to the page, so forwarding them lets
        // HandleMessage find them in its tables.
        return SendMessageA(GetParent(hwnd), msg, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A registered message id is not a constant, so it is checked before the switch; an id of 0
    // means registration failed and must not match.
    if (msg == taskbarCreated_ && taskbarCreated_ != 0) { // the shell restarted: our icon is gone
        trayAdded_ = false;
        if (form_)
            AddTrayIcon();
        return 0;
    }
    switch (msg) {
    case WM_COMMAND: {
        // Edit notifications are consumed here, so they never run a command that shares the
        // control's id.
        if (HIWORD(wParam) == EN_CHANGE) {
            const auto edit = editChanges_.find(LOWORD(wParam));
            if (edit != editChanges_.end() && form_) {
                const auto change = edit->second;
                Guard([&] { change(reinterpret_cast<HWND>(lParam)); });
            }
            return 0;
        }
        const auto it = commands_.find(LOWORD(wParam));
        // Menus send notification code 0, the same as BN_CLICKED, so one test covers both; other
        // button notifications are ignored.
        if (it != commands_.end() && form_ && HIWORD(wParam) == BN_CLICKED) { // also menus (0)
            const auto command = it->second; // the handler may change the table's owner
            Guard(command);
        }
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // TCN_SELCHANGE means the user has picked a tab; the model call below makes the change
        // official.
        if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE && form_) {
            const int tab = static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0));
            // The page control's Changed shows the page.
            Guard([&] { form_->PageControl1.SetActivePage(static_cast<Tab>(tab)); });
        }
        return 0;
    }
    case kHookKeyMessage:
        if (form_)
            Guard([&] { form_->OnHookKey(static_cast<int>(wParam), static_cast<std::uint32_t>(lParam)); });
        return 0;
    case kTrayMessage:
        if (!form_)
            return 0;
        // Double-click goes to the model; right-click or the keyboard context key opens the tray
        // menu at the cursor.
        if (lParam == WM_LBUTTONDBLCLK) {
            Guard([&] { form_->JvTrayIcon1DblClick(); });
        } else if (lParam == WM_RBUTTONUP || lParam == WM_CONTEXTMENU) {
            POINT at;
            GetCursorPos(&at);
            ShowMenuAt(trayMenu_, at);
        }
        return 0;
    case WM_SHOWWINDOW:
        // A shown window with lParam 0 means a ShowWindow call, not an owner's restore. The break
        // lets default processing follow.
        if (wParam && lParam == 0 && form_)
            Guard([&] { form_->FormShow(); });
        break;
    case WM_CLOSE:
        // The window closes only if the model agrees; if it refuses or throws, the window stays.
        // Before Attach, WM_CLOSE is ignored.
        if (form_) {
            bool close = false;
            Guard([&] { close = form_->CloseRequested(); });
            if (close)
                DestroyWindow(hwnd_);
        }
        return 0;
    case WM_QUERYENDSESSION: {
        bool allow = true;
        if (form_)
            Guard([&] { allow = form_->FormCloseQuery(); });
        // FALSE asks the system not to end the session.
        return allow;
    }
    case WM_ENDSESSION:
        // wParam TRUE means the session really ends, so the model closes and the window is
        // destroyed. destroyed_ keeps this from running after destruction began.
        if (wParam && form_ && !destroyed_) {
            Guard([&] { form_->FormClose(); });
            DestroyWindow(hwnd_);
        }
        return 0;
    case WM_DESTROY:
        RemoveTrayIcon();
        // destroyed_ makes FormDestroy run at most once.
        if (form_ && !destroyed_) {
            destroyed_ = true;
            Guard([&] { form_->FormDestroy(); });
        }
        // Destroying the main window ends the message loop and so the program.
        PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // The high word holds the new DPI, and lParam the suggested window rectangle for it.
        dpi_ = HIWORD(wParam);
        const auto* r = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateFont();
        Layout();
        return 0;
    }
    case WM_SIZE:
        Layout();
        return 0;

    default:
        break;
    }
    // hwnd_ equals the hwnd passed in, since WM_NCCREATE set it before any message reached here.
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

} // namespace vp::win32
