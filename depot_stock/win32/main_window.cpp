/*
 * Builds and drives the add-on's main window, the view of a depot::TForm1 model. The constructor
 * registers the class, creates the window, sizes it for the window's DPI, and makes the font and
 * brushes. Attach then binds the form and the download, builds the controls, tray menu and icon,
 * and pushes every Part once. Afterwards the model's Changed(part) calls copy its state into the
 * controls. HandleMessage routes commands, timers, download messages, tray clicks and closing back
 * into form handlers, each wrapped in Guard, which puts an exception's text in the status bar.
 * Until Attach runs form_ is null, so form handlers and Changed do nothing.
 */
#include "main_window.h"

#include "threaded_download.h"

#include <commctrl.h>

#include <exception>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace vp::win32 {

namespace {

// The client size is in 96-dpi design pixels, like every design rectangle, and goes through Scale
// before use.
constexpr int kClientWidth = 797;
constexpr int kClientHeight = 465;
constexpr UINT kTrayIconId = 1;
constexpr UINT_PTR kTimer1 = 1; // the poll
constexpr UINT_PTR kTimer3 = 3; // the exit timer
constexpr UINT kTimer1Interval = 200;
constexpr UINT kTimer3Interval = 1000;
constexpr COLORREF kActiveColour = RGB(0, 255, 0);
constexpr COLORREF kInactiveColour = RGB(128, 128, 128);
constexpr COLORREF kPanelColour = RGB(255, 255, 128); // light yellow
constexpr char kTrayHint[] = "Depot Stock";
constexpr char kConfigureHint[] =
    "To Configure this Addon from the VextaPro console use the Ctrl+Right keys while the Addon Is active.";
constexpr char kRegionHint[] = "If grayed out, the Server and Proxy\r\nsetting are read from VextaPro's.";

// GetDpiForWindow is looked up at run time because older systems lack it, and the lookup is cached
// in the static. Without it, or when it returns 0, the screen's LOGPIXELSY is used; if that is not
// positive, 96.
int WindowDpi(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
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

void SetText(HWND control, const std::string& text) {
    SetWindowTextA(control, text.c_str());
}

} // namespace

// Expects `this` to stay at one address while the window lives, since the window procedure finds
// the object through the pointer passed at creation.
MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {
    icon_ = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDI_DEPOT), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    smallIcon_ =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_DEPOT), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    activeBrush_ = CreateSolidBrush(kActiveColour);
    inactiveBrush_ = CreateSolidBrush(kInactiveColour);
    panelBrush_ = CreateSolidBrush(kPanelColour);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kDepotWindowClass;
    wc.hIcon = icon_;
    wc.hIconSm = smallIcon_;
    RegisterClassExA(&wc);
    // Single border, system menu and minimize box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The window is first created at 100x100 because its DPI can be read only once it exists. The
    // next steps resize it so the client area is the scaled design size. Passing `this` lets
    // WndProc bind the object at WM_NCCREATE, before this call returns.
    hwnd_ = CreateWindowExA(WS_EX_CONTROLPARENT, kDepotWindowClass, depot::kAddOnName, style, CW_USEDEFAULT,
                            CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance, this);
    dpi_ = WindowDpi(hwnd_);
    RECT r{0, 0, Scale(kClientWidth), Scale(kClientHeight)};
    // Turns the wanted client rectangle into the outer window size for the same style, adding
    // caption and border.
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    // A negative height asks for character height in pixels. At 96 dpi MulDiv(8, 96, 72) gives 11,
    // and at 144 dpi it gives 16: an 8-point font either way.
    font_ = CreateFontA(-MulDiv(8, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                        "MS Shell Dlg 2");
    // The shell broadcasts this registered message when the taskbar restarts. A result of 0 means
    // registration failed, and HandleMessage checks for that.
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
}

MainWindow::~MainWindow() {
    // form_ is cleared first so that messages sent during destruction reach no form handler: Guard
    // and Changed return early on a null form. The brushes and icons are deleted only after the
    // window, which may still hand out the brushes while painting, is gone.
    if (hwnd_ && IsWindow(hwnd_)) {
        form_ = nullptr;
        DestroyWindow(hwnd_);
    }
    if (trayMenu_)
        DestroyMenu(trayMenu_);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(activeBrush_),
                      static_cast<HGDIOBJ>(inactiveBrush_), static_cast<HGDIOBJ>(panelBrush_)})
        if (o)
            DeleteObject(o);
    for (HICON i : {icon_, smallIcon_})
        if (i)
            DestroyIcon(i);
}

// Order matters here. Changed ignores every part until the controls exist, and the tray menu must
// exist before the icon can deliver a right click. Pushing each Part once makes the controls show
// the model's starting state and starts the timers the model wants.
void MainWindow::Attach(depot::TForm1& form, ThreadedDownload& download) {
    form_ = &form;
    download_ = &download;
    BuildControls();
    trayMenu_ = CreatePopupMenu();
    AppendMenuA(trayMenu_, MF_STRING, IDM_VIEW1, "View");
    AppendMenuA(trayMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(trayMenu_, MF_STRING, IDM_EXIT1, "Exit");
    AddTrayIcon();
    for (auto part : {depot::Part::Lists, depot::Part::Station, depot::Part::Region, depot::Part::Active,
                      depot::Part::StatusBar, depot::Part::UpdateTime, depot::Part::Timers})
        Changed(part);
}

void MainWindow::ShowInitially() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

// ---- Controls --------------------------------------------------------------------------------------

HWND MainWindow::Add(const char* className, const char* text, DWORD style, RECT design, int id,
                     DWORD exStyle) {
    // Each design value goes through Scale, and the id travels in the HMENU slot as the child id,
    // which WM_COMMAND later reports in LOWORD(wParam). Every child gets the shared font.
    HWND child = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, Scale(design.left),
                                 Scale(design.top), Scale(design.right), Scale(design.bottom), hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return child;
}

// Design rectangles below are left, top, width, height in 96-dpi pixels of the client area.
HWND MainWindow::AddLabel(const char* text, RECT design) {
    return Add(WC_STATICA, text, SS_LEFT | SS_NOPREFIX, design);
}

// TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch that
// control's mouse messages itself. The text pointer is kept by the tooltip, so callers pass string
// literals.
void MainWindow::AddTip(HWND control, const char* text) {
    TOOLINFOA tip{};
    tip.cbSize = sizeof tip;
    tip.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tip.hwnd = hwnd_;
    tip.uId = reinterpret_cast<UINT_PTR>(control);
    tip.lpszText = const_cast<char*>(text);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tip));
}

void MainWindow::BuildControls() {
    tooltip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                               nullptr, instance_, nullptr);
    // A maximum width makes the tooltip honour line breaks, such as the \r\n in kRegionHint.
    SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(300));

    // Panel2: version, activity, and the yellow note.
    Add(WC_STATICA, "", SS_ETCHEDFRAME, {0, 0, 199, 129});
    lblVersion_ = AddLabel(form_->lblVersion().c_str(), {8, 8, 183, 16});
    statusBox_ = Add(WC_STATICA, "Not Active", SS_CENTER | SS_CENTERIMAGE, {8, 28, 110, 20}, IDC_STATUS_BOX);
    label12_ = Add(WC_STATICA, kConfigureHint, SS_LEFT, {6, 56, 187, 66});

    // GroupBox1: the station's details.
    groupBox1_ = Add(WC_BUTTONA, "POS", BS_GROUPBOX, {235, 0, 385, 121});
    AddLabel("Sector:", {243, 16, 48, 14});
    lblSector_ = AddLabel("", {291, 16, 130, 14});
    AddLabel("Access", {427, 16, 44, 14});
    lblAccess_ = AddLabel("", {471, 16, 140, 14});
    AddLabel("Coordinates:", {243, 31, 72, 14});
    lblCoord_ = AddLabel("0.0,0.0,0.0", {317, 31, 108, 14});
    lblAFP_ = AddLabel("", {427, 31, 188, 14});
    AddLabel("Modules = ", {243, 46, 60, 14});
    lblSize_ = AddLabel("", {303, 46, 40, 14});
    for (int i = 0; i < depot::kModuleSlots; ++i) {
        // Slots 0 to 3 fill the left column and later slots the right one, in rows 14 pixels
        // apart. For example, i = 5 gives x = 430 and y = 61 + 1 * 14 = 75.
        const int x = i < 4 ? 243 : 430, y = 61 + (i % 4) * 14;
        const std::string slot = std::to_string(i + 1);
        AddLabel(slot.c_str(), {x, y, 12, 14});
        lblModType_[static_cast<std::size_t>(i)] = AddLabel("", {x + 14, y, 170, 14});
    }

    // RadioGroup2: the region, disabled until the start decides.
    regionGroup_ = Add(WC_BUTTONA, "Server", BS_GROUPBOX, {623, 0, 59, 57});
    regionUs_ = Add(WC_BUTTONA, "US", BS_RADIOBUTTON | WS_TABSTOP, {631, 16, 45, 16}, IDC_REGION_US);
    regionEu_ = Add(WC_BUTTONA, "EU", BS_RADIOBUTTON | WS_TABSTOP, {631, 34, 45, 16}, IDC_REGION_EU);
    button1_ = Add(WC_BUTTONA, "Update", BS_PUSHBUTTON | WS_TABSTOP, {688, 3, 65, 22}, IDC_BUTTON1);
    lblDate_ = AddLabel("", {688, 27, 105, 13});
    lblTime_ = AddLabel("", {688, 40, 105, 13});

    // LBS_NOTIFY is needed for the LBN_SELCHANGE that Command acts on. LBS_NOINTEGRALHEIGHT keeps
    // the designed height instead of rounding it to whole items.
    const DWORD list = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    listBox1_ = Add(WC_LISTBOXA, "", list, {0, 136, 145, 305}, IDC_LISTBOX1);
    listBox2_ = Add(WC_LISTBOXA, "", list, {152, 136, 177, 305}, IDC_LISTBOX2);
    listBox3_ = Add(WC_LISTBOXA, "", list, {336, 136, 177, 305}, IDC_LISTBOX3);
    grid_ =
        Add(WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS | WS_TABSTOP,
            {519, 135, 278, 310}, IDC_GRID, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(grid_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const std::pair<const char*, int> columns[] = {{"Item", 119}, {"Quantity", 65}, {"Price", 73}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(columns[i].first);
        column.cx = Scale(columns[i].second);
        column.iSubItem = i;
        SendMessageA(grid_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }

    AddTip(listBox1_, "Click to select");
    AddTip(listBox2_, "Click to select");
    for (HWND region : {regionGroup_, regionUs_, regionEu_})
        AddTip(region, kRegionHint);

    status_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_, nullptr,
                              instance_, nullptr);
    SendMessageA(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // The first part ends at Scale(350); -1 stretches the second part to the right edge. Changed
    // and Guard write their text into that second part, index 1.
    const int parts[] = {Scale(350), -1};
    SendMessageA(status_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    SetWindowTextA(hwnd_, form_->Caption().c_str());
}

// ---- Showing the model ------------------------------------------------------------------------------

void MainWindow::Changed(depot::Part part) {
    // Parts pushed before Attach has built the controls are dropped; Attach pushes them all again
    // afterwards.
    if (!form_ || !listBox1_)
        return;
    switch (part) {
    case depot::Part::Lists:
        SyncList(listBox1_, form_->ListBox1, shown1_);
        SyncList(listBox2_, form_->ListBox2, shown2_);
        SyncList(listBox3_, form_->ListBox3, shown3_);
        break;
    case depot::Part::Station:
        SyncStation();
        break;
    case depot::Part::Region:
        SyncRegion();
        break;
    case depot::Part::Active:
        SetText(statusBox_, form_->Active() ? "Active" : "Not Active");
        // Repainting makes WM_CTLCOLORSTATIC run again and pick the brush that matches the new
        // state.
        InvalidateRect(statusBox_, nullptr, TRUE);
        break;
    case depot::Part::StatusBar:
        SendMessageA(status_, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(form_->StatusText().c_str()));
        // Paints the new status text right away rather than waiting for the next WM_PAINT.
        UpdateWindow(status_);
        break;
    case depot::Part::UpdateTime:
        SetText(lblDate_, form_->lblDate);
        SetText(lblTime_, form_->lblTime);
        break;
    case depot::Part::Timers:
        SyncTimers();
        break;
    }
}

// `shown` is a copy of what the control last received, so the list is rebuilt only when the items
// differ. After a rebuild the selection is lost, so itemIndex -2 forces it to be sent again. An
// index of -1 passed to LB_SETCURSEL clears the selection.
void MainWindow::SyncList(HWND list, const depot::ListBox& model, depot::ListBox& shown) {
    if (model.items != shown.items) {
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (const auto& item : model.items)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
        shown.itemIndex = -2; // select again below
    }
    if (model.itemIndex != shown.itemIndex)
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(model.itemIndex), 0);
    shown = model;
}

void MainWindow::SyncStation() {
    const depot::StationDetails& d = form_->Station;
    // The group box falls back to the caption "POS" when the station has no name.
    SetText(groupBox1_, d.name.empty() ? "POS" : d.name);
    SetText(lblSector_, d.sector);
    SetText(lblAccess_, d.access);
    SetText(lblCoord_, d.coordinates);
    SetText(lblAFP_, d.afp);
    SetText(lblSize_, d.size);
    // d.modules must have at least as many entries as there are slot labels.
    for (std::size_t i = 0; i < lblModType_.size(); ++i)
        SetText(lblModType_[i], d.modules[i]);
    // Redraw is switched off while the grid is emptied and refilled, then switched on and the grid
    // invalidated once.
    SendMessageA(grid_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(grid_, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t row = 0; row < d.rows.size(); ++row) {
        const depot::GridRow& r = d.rows[row];
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.pszText = const_cast<char*>(r.item.c_str());
        // The row is set at the index the list view actually used, which LVM_INSERTITEMA returns.
        // The Quantity and Price texts then go into sub-items 1 and 2 of that row.
        const int at =
            static_cast<int>(SendMessageA(grid_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        const std::string* cells[] = {&r.quantity, &r.price};
        for (int column = 1; column <= 2; ++column) {
            LVITEMA cell{};
            cell.iSubItem = column;
            cell.pszText = const_cast<char*>(cells[column - 1]->c_str());
            SendMessageA(grid_, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
        }
    }
    SendMessageA(grid_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(grid_, nullptr, TRUE);
}

void MainWindow::SyncRegion() {
    // itemIndex 0 checks US, 1 checks EU, and any other value, -1 for example, checks neither
    // button.
    SendMessageA(regionUs_, BM_SETCHECK, form_->RadioGroup2.itemIndex == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(regionEu_, BM_SETCHECK, form_->RadioGroup2.itemIndex == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    for (HWND h : {regionGroup_, regionUs_, regionEu_})
        EnableWindow(h, form_->RadioGroup2.enabled);
}

void MainWindow::SyncTimers() {
    // The flags record whether each timer is running, so SetTimer and KillTimer are called only
    // when the wanted state changes. If SetTimer fails the flag stays false, and the next sync
    // tries again.
    const auto sync = [this](UINT_PTR id, UINT interval, bool want, bool& set) {
        if (want && !set)
            set = SetTimer(hwnd_, id, interval, nullptr) != 0;
        else if (!want && set) {
            KillTimer(hwnd_, id);
            set = false;
        }
    };
    sync(kTimer1, kTimer1Interval, form_->Timer1Enabled(), timer1Set_);
    sync(kTimer3, kTimer3Interval, form_->Timer3Enabled(), timer3Set_);
}

// ended_ keeps the window from being destroyed twice. WM_DESTROY also sets it, so a later
// Terminate does nothing.
void MainWindow::Terminate() {
    if (!ended_) {
        ended_ = true;
        DestroyWindow(hwnd_);
    }
}

// ---- Tray icon -------------------------------------------------------------------------------------

NOTIFYICONDATAA MainWindow::TrayIconData() const {
    // The window and id together identify the icon to the shell; adding and deleting must use the
    // same pair.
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
    lstrcpynA(data.szTip, kTrayHint, sizeof data.szTip);
    // The result is recorded so that RemoveTrayIcon deletes only an icon that was actually added.
    trayAdded_ = Shell_NotifyIconA(NIM_ADD, &data) != 0;
}

void MainWindow::RemoveTrayIcon() {
    if (!trayAdded_)
        return;
    NOTIFYICONDATAA data = TrayIconData();
    Shell_NotifyIconA(NIM_DELETE, &data);
    trayAdded_ = false;
}

void MainWindow::ToggleVisible() {
    if (IsWindowVisible(hwnd_)) {
        ShowWindow(hwnd_, SW_HIDE);
    } else {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        SetForegroundWindow(hwnd_);
    }
}

// ---- Messages ------------------------------------------------------------------------------------------

template <class F>
void MainWindow::Guard(F&& handler) {
    // Form handlers are skipped before Attach. A std::exception thrown by a handler is shown in
    // the status bar's second part instead of leaving the window procedure.
    if (!form_)
        return;
    try {
        handler();
    } catch (const std::exception& e) {
        SendMessageA(status_, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(e.what()));
    }
}

// Expects form_ to be set; HandleMessage checks it before calling.
void MainWindow::Command(int id, int code) {
    auto& f = *form_;
    const auto selection = [](HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); };
    switch (id) {
    case IDC_BUTTON1:
        Guard([&] { f.Button1Click(); });
        break;
    case IDC_REGION_US:
    case IDC_REGION_EU:
        // BS_RADIOBUTTON buttons do not check themselves when clicked: the check marks change only
        // through SyncRegion. Clicks are ignored while the model has the region disabled.
        if (code == BN_CLICKED && f.RadioGroup2.enabled)
            Guard([&] {
                f.SelectRegion(id == IDC_REGION_US ? 0 : 1);
                f.RadioGroup2Click();
            });
        break;
    case IDC_LISTBOX1:
    case IDC_LISTBOX2:
    case IDC_LISTBOX3:
        if (code != LBN_SELCHANGE)
            break;
        Guard([&] {
            if (id == IDC_LISTBOX1) {
                // The model and `shown` are updated together, so the next SyncList sees no
                // selection change and does not send back the index the user just picked.
                f.ListBox1.itemIndex = shown1_.itemIndex = selection(listBox1_);
                f.ListBox1Click();
            } else if (id == IDC_LISTBOX2) {
                f.ListBox2.itemIndex = shown2_.itemIndex = selection(listBox2_);
                f.ListBox2Click();
            } else {
                f.ListBox3.itemIndex = shown3_.itemIndex = selection(listBox3_);
                f.ListBox3Click();
            }
        });
        break;
    case IDM_VIEW1:
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        SetForegroundWindow(hwnd_);
        break;
    case IDM_EXIT1:
        // Exit posts WM_CLOSE so that leaving from the tray goes through the same FormCloseQuery
        // and FormClose path as the close button.
        PostMessageA(hwnd_, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK MainWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is where the object pointer from CreateWindowExA first appears. Messages sent
    // before it, such as WM_GETMINMAXINFO, find no user data and go to DefWindowProcA.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return self ? self->HandleMessage(msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The zero check stops a failed registration from matching message 0. The icon is put back
    // only once a form is attached.
    if (msg == taskbarCreated_ && taskbarCreated_ != 0) { // the shell restarted: our icon is gone
        trayAdded_ = false;
        if (form_)
            AddTrayIcon();
        return 0;
    }
    switch (msg) {
    case WM_COMMAND:
        if (form_)
            Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kTimer1)
            Guard([&] { form_->Timer1Timer(); });
        else if (wParam == kTimer3)
            Guard([&] { form_->Timer3Timer(); });
        return 0;
    case kDownloadProgressMessage:
        // A number that is not current belongs to an abandoned request, so its report is dropped.
        if (download_ && download_->IsCurrent(wParam))
            Guard([&] { form_->DownloadProgressed(); });
        return 0;
    case kDownloadFinishedMessage: {
        // The result is taken before the current check, so an abandoned request's result is taken
        // out of lParam too, not just a current one.
        const auto result = ThreadedDownload::TakeResult(lParam);
        if (download_ && download_->IsCurrent(wParam))
            Guard([&] { form_->DownloadFinished(*result); });
        return 0;
    }
    case kTrayMessage:
        // For the tray callback, lParam carries the mouse or menu message that happened on the
        // icon.
        if (lParam == WM_LBUTTONDBLCLK) {
            ToggleVisible();
        } else if (lParam == WM_RBUTTONUP || lParam == WM_CONTEXTMENU) {
            POINT at;
            GetCursorPos(&at);
            SetForegroundWindow(hwnd_); // so that a click elsewhere closes the menu
            TrackPopupMenu(trayMenu_, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
            // Posting WM_NULL after the menu returns is the usual companion of the
            // SetForegroundWindow step for tray menus.
            PostMessageA(hwnd_, WM_NULL, 0, 0);
        }
        return 0;
    case WM_CTLCOLORSTATIC: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        const HDC dc = reinterpret_cast<HDC>(wParam);
        // The status box's text background and brush both follow Active, green when active and
        // gray when not.
        if (control == statusBox_ && form_) {
            SetBkColor(dc, form_->Active() ? kActiveColour : kInactiveColour);
            return reinterpret_cast<LRESULT>(form_->Active() ? activeBrush_ : inactiveBrush_);
        }
        if (control == label12_) {
            SetBkColor(dc, kPanelColour);
            return reinterpret_cast<LRESULT>(panelBrush_);
        }
        // Other static controls get the default colours from DefWindowProcA.
        break;
    }
    case WM_CLOSE: {
        // close starts true, so the window closes when no form is attached or FormCloseQuery
        // throws before answering.
        bool close = true;
        Guard([&] { close = form_->FormCloseQuery(); });
        if (close) {
            Guard([&] { form_->FormClose(); });
            Terminate();
        }
        return 0;
    }
    case WM_QUERYENDSESSION: {
        bool allow = true;
        Guard([&] { allow = form_->FormCloseQuery(); });
        // Returning FALSE here asks the system not to end the session.
        return allow;
    }
    case WM_ENDSESSION:
        // A nonzero wParam means the session really ends. ended_ stops FormClose from running
        // again after a close that already terminated the window.
        if (wParam && !ended_) {
            Guard([&] { form_->FormClose(); });
            Terminate();
        }
        return 0;
    case WM_SIZE:
        if (status_)
            SendMessageA(status_, WM_SIZE, 0, 0);
        return 0;
    case WM_DESTROY:
        // The tray icon is removed here because it is not removed automatically with the window.
        // PostQuitMessage ends the thread's message loop.
        RemoveTrayIcon();
        KillTimer(hwnd_, kTimer1);
        KillTimer(hwnd_, kTimer3);
        ended_ = true;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

} // namespace vp::win32
