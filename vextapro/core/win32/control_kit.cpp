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
// A control's own background brush, looked up when its page is asked for its colours.
constexpr char kBackgroundProperty[] = "VextaProBackground";

constexpr int kCheckItemHeight = 17; // an entry of a check list, with its box
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxArea = 20; // a click left of this (from the entry's left) hits the box

HFONT MakeFont(int dpi, const char* face, int points, int weight = FW_NORMAL) {
    return CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face);
}

std::string ListBoxText(HWND list, int index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The native list shows the model: its entries (rebuilt only when they changed, so the list keeps
// its place) and each mark as the entry's item data.
void SyncCheckList(HWND list, const CheckListBox& model) {
    const auto count = static_cast<std::size_t>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    bool same = count == model.Count();
    for (std::size_t i = 0; same && i < count; ++i)
        same = ListBoxText(list, static_cast<int>(i)) == model.Items()[i];
    if (!same) {
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (const std::string& item : model.Items())
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    }
    for (std::size_t i = 0; i < model.Count(); ++i)
        SendMessageA(list, LB_SETITEMDATA, i, model.Checked(i) ? 1 : 0);
    EnableWindow(list, model.Enabled());
    InvalidateRect(list, nullptr, TRUE);
}

void DrawCheckListItem(const DRAWITEMSTRUCT& d, int boxSize, int boxArea) {
    if (d.itemID == static_cast<UINT>(-1)) { // an empty list with the focus
        if (d.itemState & ODS_FOCUS)
            DrawFocusRect(d.hDC, &d.rcItem);
        return;
    }
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int top = d.rcItem.top + (d.rcItem.bottom - d.rcItem.top - boxSize) / 2;
    RECT box{d.rcItem.left + 2, top, d.rcItem.left + 2 + boxSize, top + boxSize};
    DrawFrameControl(d.hDC, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (d.itemData ? DFCS_CHECKED : 0));
    const std::string text = ListBoxText(d.hwndItem, static_cast<int>(d.itemID));
    RECT place = d.rcItem;
    place.left += boxArea + 2;
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextA(d.hDC, text.c_str(), static_cast<int>(text.size()), &place,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (d.itemState & ODS_FOCUS)
        DrawFocusRect(d.hDC, &d.rcItem);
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
    for (HFONT f : {font_, fixedFont_, boldFont_})
        if (f)
            DeleteObject(f);
    for (HBRUSH b : brushes_)
        DeleteObject(b);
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

void ControlKit::AddLabel(const char* text, Tab tab, RECT design, bool bold, std::optional<COLORREF> color) {
    HWND label = AddChild(WC_STATICA, text, SS_LEFT, tab, design);
    if (bold) {
        bold_.push_back(label);
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    }
    if (color)
        labelColors_[label] = *color;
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

HWND ControlKit::AddSpinEdit(SpinEdit& spin, const char* name, Tab tab, RECT design) {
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
    // A number on its way to a valid one (the "1" of "10" where 3 is the least) is not clamped
    // under the typing fingers: a value below the range is not taken, and the edit shows the
    // model's value again when the focus leaves it. More digits only make a number larger, so
    // one above the range stands at its top at once.
    editChanges_[GetDlgCtrlID(edit)] = [&spin, ranged](HWND control) {
        char text[16] = "";
        GetWindowTextA(control, text, sizeof text);
        if (const auto value = ParseWholeNumber(text); value && (!ranged || *value >= spin.Min()))
            spin.SetValue(*value);
    };
    editLeaves_[GetDlgCtrlID(edit)] = sync;
    return edit;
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

void ControlKit::AddCheckListBox(CheckListBox& list, const char* name, Tab tab, RECT design) {
    HWND hwnd = AddChild(WC_LISTBOXA, "",
                         WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                             LBS_NOTIFY | WS_TABSTOP,
                         tab, design, name, true);
    Bind(list, hwnd);
    SendMessageA(hwnd, LB_SETITEMHEIGHT, 0, Scale(kCheckItemHeight));
    auto& binding = checkLists_[hwnd];
    binding = std::make_unique<CheckList>(CheckList{this, &list});
    SetWindowSubclass(hwnd, CheckListProc, 1, reinterpret_cast<DWORD_PTR>(binding.get()));
    list.Changed = [hwnd, &list] { SyncCheckList(hwnd, list); };
    SyncCheckList(hwnd, list);
}

LRESULT CALLBACK ControlKit::CheckListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR data) {
    auto* c = reinterpret_cast<CheckList*>(data);
    const auto click = [c](int index) {
        if (c->model) // not once the model is going away
            c->kit->Guard([c, index] { c->model->ClickCheck(static_cast<std::size_t>(index)); });
    };
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const LRESULT hit = SendMessageA(hwnd, LB_ITEMFROMPOINT, 0, lParam);
        const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        const int x = static_cast<short>(LOWORD(lParam));
        if (HIWORD(hit) == 0 && x < c->kit->Scale(kCheckBoxArea))
            click(LOWORD(hit));
        return result;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            const LRESULT index = SendMessageA(hwnd, LB_GETCURSEL, 0, 0);
            if (index != LB_ERR)
                click(static_cast<int>(index));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, CheckListProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void ControlKit::AddRadioGroup(RadioGroup& group, const std::vector<RadioItem>& items, Tab tab) {
    std::vector<HWND> buttons;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RadioItem& item = items[i];
        HWND hwnd = AddChild(WC_BUTTONA, item.text, BS_RADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                             tab, item.design, item.name);
        if (item.color) {
            HBRUSH brush = CreateSolidBrush(*item.color);
            brushes_.push_back(brush);
            SetPropA(hwnd, kBackgroundProperty, brush);
        }
        buttons.push_back(hwnd);
        OnCommand(GetDlgCtrlID(hwnd), [&group, i] { group.SetItemIndex(static_cast<int>(i)); });
    }
    if (!buttons.empty())
        Bind(group, buttons.front());
    const auto sync = [buttons, &group] {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SendMessageA(buttons[i], BM_SETCHECK,
                         static_cast<int>(i) == group.ItemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
            EnableWindow(buttons[i], group.Enabled());
        }
    };
    group.Changed = sync;
    sync();
}

void ControlKit::AddHint(const Control& control, const char* text) {
    const auto it = controlWindows_.find(&control);
    if (it == controlWindows_.end())
        return;
    if (!tooltip_)
        tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                                   nullptr, instance_, nullptr);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(it->second);
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// ---- Pages -----------------------------------------------------------------------------------------

LRESULT CALLBACK ControlKit::PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
        return SendMessageA(GetParent(hwnd), msg, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // A control with a colour of its own: its background, and a text that stays readable on it.
        if (auto* brush =
                static_cast<HBRUSH>(GetPropA(reinterpret_cast<HWND>(lParam), kBackgroundProperty))) {
            LOGBRUSH colour{};
            GetObjectA(brush, sizeof colour, &colour);
            const COLORREF c = colour.lbColor;
            const int luminance = (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
            auto* dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, c);
            SetTextColor(dc, luminance < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(brush);
        }
        [[fallthrough]];
    case WM_DRAWITEM:
        if (auto* kit = reinterpret_cast<ControlKit*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) {
            LRESULT result = 0;
            if (kit->PageMessage(msg, wParam, lParam, result))
                return result;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

bool ControlKit::PageMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_CTLCOLORSTATIC) {
        const auto color = labelColors_.find(reinterpret_cast<HWND>(lParam));
        if (color == labelColors_.end())
            return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, color->second);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    if (msg == WM_DRAWITEM) {
        const auto& d = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (checkLists_.count(d.hwndItem) == 0)
            return false;
        DrawCheckListItem(d, Scale(kCheckBoxSize), Scale(kCheckBoxArea));
        result = TRUE;
        return true;
    }
    return false;
}

void ControlKit::AddPages() {
    WNDCLASSA page{};
    page.lpfnWndProc = PageProc;
    page.hInstance = instance_;
    page.hCursor = LoadCursor(nullptr, IDC_ARROW);
    page.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    page.lpszClassName = kPageClass;
    RegisterClassA(&page);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i] =
            CreateWindowExA(WS_EX_CONTROLPARENT, kPageClass, kTabCaptions[i], WS_CHILD | WS_CLIPCHILDREN, 0,
                            0, 0, 0, window_, nullptr, instance_, nullptr);
        SetWindowLongPtrA(pages_[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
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
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        const int id = message == WM_COMMAND ? LOWORD(wParam)
                                             : static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->idFrom);
        const int code =
            message == WM_COMMAND ? HIWORD(wParam) : static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code);
        const auto n = notifications_.find(id);
        if (n != notifications_.end() && !(message == WM_COMMAND && code == BN_CLICKED)) {
            const auto handler = n->second;
            Guard([&] { handler(code); });
            return true;
        }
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
        if (HIWORD(wParam) == EN_KILLFOCUS) {
            const auto edit = editLeaves_.find(LOWORD(wParam));
            if (edit != editLeaves_.end())
                edit->second();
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
    for (auto& [list, binding] : checkLists_)
        binding->model = nullptr;
    commands_.clear();
    editChanges_.clear();
    editLeaves_.clear();
    messages_.clear();
}

void ControlKit::Focus(const Control& control) {
    const auto it = controlWindows_.find(&control);
    if (it != controlWindows_.end())
        SetFocus(it->second);
}

void ControlKit::UpdateFonts() {
    for (HFONT f : {font_, fixedFont_, boldFont_})
        if (f)
            DeleteObject(f);
    font_ = MakeFont(dpi_, "MS Shell Dlg 2", 8);
    fixedFont_ = MakeFont(dpi_, "Courier New", 9);
    boldFont_ = MakeFont(dpi_, "MS Shell Dlg 2", 8, FW_BOLD);
    for (const Child& c : children_)
        SendMessageA(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    for (HWND h : fixedPitch_)
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(fixedFont_), TRUE);
    for (HWND h : bold_)
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), TRUE);
    for (const auto& [list, binding] : checkLists_)
        SendMessageA(list, LB_SETITEMHEIGHT, 0, Scale(kCheckItemHeight));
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
