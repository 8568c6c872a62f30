#include "control_kit.h"

#include "control_names.h"

#include "core/ini_file.h"

#include <commctrl.h>

#include <exception>

namespace vp::win32 {

namespace {

constexpr char kPageClass[] = "VextaProPage";
constexpr int kFirstId = 2000;
constexpr int kArrowWidth = 16;

HFONT MakeFont(int dpi, const char* face, int points) {
    return CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face);
}

void SyncListBox(HWND list, const ListBox& items) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : items.Items())
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (!items.Items().empty())
        SendMessageA(list, LB_SETTOPINDEX, items.Items().size() - 1, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

} // namespace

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

ControlKit::ControlKit(HINSTANCE instance, HWND window, std::function<void(const std::string&)> report)
    : instance_(instance), window_(window), report_(std::move(report)), dpi_(WindowDpi(window)),
      nextId_(kFirstId), controlIdMessage_(RegisterWindowMessageA(kControlIdMessageName)) {
    UpdateFonts();
}

ControlKit::~ControlKit() {
    for (HFONT f : {font_, fixedFont_})
        if (f)
            DeleteObject(f);
}

// ---- Adding controls ---------------------------------------------------------------------------------

int ControlKit::NewId(const char* name) {
    const int id = nextId_++;
    if (name)
        names_[name] = id;
    return id;
}

HWND ControlKit::AddChild(const char* className, const char* text, DWORD style, std::optional<Tab> tab,
                          RECT design, const char* name, bool fill) {
    HWND parent = tab ? Page(*tab) : window_;
    const int id = name ? NewId(name) : 0;
    HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    children_.push_back({child, tab, design, fill});
    return child;
}

void ControlKit::AddLabel(const char* text, Tab tab, RECT design) {
    AddChild(WC_STATICA, text, SS_LEFT, tab, design);
}

void ControlKit::AddLabel(TextValue& text, Tab tab, RECT design) {
    HWND label = AddChild(WC_STATICA, text.Text().c_str(), SS_LEFT, tab, design);
    text.Changed = [label, &text] { SetWindowTextA(label, text.Text().c_str()); };
}

void ControlKit::AddGroup(const char* text, Tab tab, RECT design) {
    // Under the controls it frames, and not painting over them.
    HWND group = AddChild(WC_BUTTONA, text, BS_GROUPBOX | WS_CLIPSIBLINGS, tab, design);
    SetWindowPos(group, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ControlKit::AddCheckBox(CheckBox& box, const char* name, const char* text, Tab tab, RECT design) {
    HWND hwnd = AddChild(WC_BUTTONA, text, BS_CHECKBOX | WS_TABSTOP, tab, design, name);
    Bind(box, hwnd);
    const auto sync = [hwnd, &box] {
        SendMessageA(hwnd, BM_SETCHECK, box.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableWindow(hwnd, box.Enabled());
    };
    box.Changed = sync;
    sync();
    OnCommand(GetDlgCtrlID(hwnd), [&box] { box.SetChecked(!box.Checked()); });
}

HWND ControlKit::AddButton(Button& button, const char* name, const char* text, std::optional<Tab> tab,
                           RECT design) {
    HWND hwnd = AddChild(WC_BUTTONA, text, BS_PUSHBUTTON | WS_TABSTOP, tab, design, name);
    Bind(button, hwnd);
    button.Changed = [hwnd, &button] { EnableWindow(hwnd, button.Enabled()); };
    OnCommand(GetDlgCtrlID(hwnd), [&button] { button.Click(); });
    return hwnd;
}

void ControlKit::AddSpinEdit(SpinEdit& spin, const char* name, Tab tab, RECT design) {
    HWND edit = AddChild(WC_EDITA, "", ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, tab,
                         {design.left, design.top, design.right - kArrowWidth, design.bottom}, name);
    HWND arrows = AddChild(UPDOWN_CLASSA, "", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, tab,
                           {design.right - kArrowWidth, design.top, design.right, design.bottom});
    SendMessageA(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    const bool ranged = spin.Max() > spin.Min();
    SendMessageA(arrows, UDM_SETRANGE32, ranged ? spin.Min() : 0, ranged ? spin.Max() : 255);
    Bind(spin, edit);
    const auto sync = [edit, &spin] {
        const std::string text = std::to_string(spin.Value());
        char shown[16] = "";
        GetWindowTextA(edit, shown, sizeof shown);
        if (text != shown)
            SetWindowTextA(edit, text.c_str());
        EnableWindow(edit, spin.Enabled());
    };
    spin.Changed = sync;
    sync();
    editChanges_[GetDlgCtrlID(edit)] = [&spin](HWND control) {
        char text[16] = "";
        GetWindowTextA(control, text, sizeof text);
        if (const auto value = ParseWholeNumber(text))
            spin.SetValue(*value);
    };
}

void ControlKit::AddListBox(ListBox& list, const char* name, Tab tab, RECT design, bool fixedPitch) {
    HWND hwnd = AddChild(WC_LISTBOXA, "", WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, tab,
                         design, name, true);
    Bind(list, hwnd);
    if (fixedPitch) {
        fixedPitch_.push_back(hwnd);
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont_), FALSE);
    }
    list.Changed = [hwnd, &list] { SyncListBox(hwnd, list); };
}

void ControlKit::AddMenuItem(HMENU menu, MenuItem& item, const char* name, const char* text, bool checkItem) {
    const int id = NewId(name);
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), text);
    if (checkItem) {
        const auto sync = [menu, id, &item] {
            CheckMenuItem(menu, static_cast<UINT>(id),
                          MF_BYCOMMAND | (item.Checked() ? MF_CHECKED : MF_UNCHECKED));
        };
        item.Changed = sync;
        sync();
    }
    OnCommand(id, [&item] { item.Click(); });
}

// ---- Pages -----------------------------------------------------------------------------------------

LRESULT CALLBACK ControlKit::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
        return SendMessageA(GetParent(hwnd), msg, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void ControlKit::AddPages() {
    WNDCLASSA page{};
    page.lpfnWndProc = PageProc;
    page.hInstance = instance_;
    page.hCursor = LoadCursor(nullptr, IDC_ARROW);
    page.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    page.lpszClassName = kPageClass;
    RegisterClassA(&page);
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i] =
            CreateWindowExA(WS_EX_CONTROLPARENT, kPageClass, kTabCaptions[i], WS_CHILD | WS_CLIPCHILDREN, 0,
                            0, 0, 0, window_, nullptr, instance_, nullptr);
}

void ControlKit::ShowPage(Tab tab) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] && i != static_cast<std::size_t>(tab))
            ShowWindow(pages_[i], SW_HIDE);
    ShowWindow(Page(tab), SW_SHOWNA);
}

// ---- For the window --------------------------------------------------------------------------------

void ControlKit::Guard(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const std::exception& e) {
        if (report_)
            report_(e.what());
    }
}

bool ControlKit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    if (message == controlIdMessage_ && controlIdMessage_ != 0) {
        char name[256] = "";
        GlobalGetAtomNameA(static_cast<ATOM>(wParam), name, sizeof name);
        const auto it = names_.find(name);
        result = it == names_.end() ? 0 : it->second;
        return true;
    }
    if (message == WM_COMMAND) {
        if (HIWORD(wParam) == EN_CHANGE) {
            const auto edit = editChanges_.find(LOWORD(wParam));
            if (edit != editChanges_.end()) {
                const auto change = edit->second;
                Guard([&] { change(reinterpret_cast<HWND>(lParam)); });
            }
            return true;
        }
        const auto it = commands_.find(LOWORD(wParam));
        if (it != commands_.end() && HIWORD(wParam) == BN_CLICKED) { // also menus (0)
            const auto command = it->second; // the handler may change the table's owner
            Guard(command);
        }
        return true;
    }
    const auto handler = messages_.find(message);
    if (handler == messages_.end())
        return false;
    const auto handle = handler->second;
    Guard([&] { handle(wParam, lParam); });
    return true;
}

void ControlKit::Detach() {
    commands_.clear();
    editChanges_.clear();
    messages_.clear();
}

void ControlKit::Focus(const Control& control) {
    const auto it = controlWindows_.find(&control);
    if (it != controlWindows_.end())
        SetFocus(it->second);
}

void ControlKit::UpdateFonts() {
    for (HFONT f : {font_, fixedFont_})
        if (f)
            DeleteObject(f);
    font_ = MakeFont(dpi_, "MS Shell Dlg 2", 8);
    fixedFont_ = MakeFont(dpi_, "Courier New", 9);
    for (const Child& c : children_)
        SendMessageA(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    for (HWND h : fixedPitch_)
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont_), TRUE);
}

void ControlKit::SetDpi(int dpi) {
    dpi_ = dpi;
    UpdateFonts();
}

void ControlKit::Layout(const RECT& area, int bottom) {
    for (HWND page : pages_)
        if (page)
            SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Child& c : children_) {
        // Children of a page are placed relative to it.
        const POINT origin = c.tab ? POINT{area.left, area.top} : POINT{0, 0};
        const int x = Scale(c.design.left) - origin.x;
        const int y = Scale(c.design.top) - origin.y;
        const int w = Scale(c.design.right - c.design.left);
        const int h =
            c.fill ? bottom - Scale(c.design.top) - Scale(8) : Scale(c.design.bottom - c.design.top);
        SetWindowPos(c.hwnd, nullptr, x, y, w, h > 0 ? h : 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace vp::win32
