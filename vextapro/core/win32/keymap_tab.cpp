// The main window's KeyMap tab: a panel for each of the 21 key functions, showing the name of its
// key. A click on a panel starts the key capture of the model; while it waits, the panel shows
// the button highlight colour.
#include "main_window.h"

#include "command_ids.h"

#include <commctrl.h>

#include <array>
#include <cstdio>

namespace vp::win32 {

namespace {

constexpr int kKeyMapTab = static_cast<int>(Tab::tsKeyMap);
constexpr char kKeyPanelClass[] = "VextaProKeyPanel";
constexpr char kPanelHint[] = "Click, then press the key to map to it this function";
// Window extra bytes of a panel: its model, its font.
constexpr int kPanelModel = 0;
constexpr int kPanelFont = sizeof(LONG_PTR);

constexpr std::array<const char*, 9> kFunctionLabels = {"Toggle Display", "Up Level",    "Down Level",
                                                        "Up List",        "Down List",   "Command List",
                                                        "Macro HotKey",   "Enable Scan", "NextSelvane"};

const KeyPanel* PanelModel(HWND hwnd) {
    return reinterpret_cast<const KeyPanel*>(GetWindowLongPtrA(hwnd, kPanelModel));
}

void PaintPanel(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const KeyPanel* panel = PanelModel(hwnd);
    FillRect(dc, &r, GetSysColorBrush(panel && panel->Highlighted() ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    if (panel) {
        HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrA(hwnd, kPanelFont)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT text = r;
        DrawTextA(dc, panel->Caption().c_str(), -1, &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, oldFont);
    }
    if (GetFocus() == hwnd) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
    EndPaint(hwnd, &ps);
}

// A panel clicks on the release of the left button over it, as a button does; it keeps every
// key while it has the focus, so that the key capture sees them all.
LRESULT CALLBACK KeyPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        PaintPanel(hwnd);
        return 0;
    case WM_SETFONT:
        SetWindowLongPtrA(hwnd, kPanelFont, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != hwnd)
            return 0;
        ReleaseCapture();
        RECT r;
        GetClientRect(hwnd, &r);
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (PtInRect(&r, at))
            SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void MainWindow::AddKeyPanel(KeyPanel& panel, int tab, RECT design, int id, HWND tooltip) {
    HWND hwnd = AddChild(kKeyPanelClass, "", WS_TABSTOP, tab, design, id);
    SetWindowLongPtrA(hwnd, kPanelModel, reinterpret_cast<LONG_PTR>(&panel));
    controlWindows_[&panel] = hwnd;
    // The caption is the window's text too (for screen readers and the tests).
    const auto sync = [hwnd, &panel] {
        SetWindowTextA(hwnd, panel.Caption().c_str());
        InvalidateRect(hwnd, nullptr, TRUE);
    };
    panel.Changed = sync;
    sync();
    commands_[id] = [&panel] { panel.Click(); };
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    tool.lpszText = const_cast<char*>(kPanelHint);
    SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Coordinates are 96-dpi pixels of the main window's client area.
void MainWindow::BuildKeyMapTab() {
    TForm1& f = *form_;
    WNDCLASSA wc{};
    wc.lpfnWndProc = KeyPanelProc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursor(nullptr, IDC_HAND);
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = kKeyPanelClass;
    RegisterClassA(&wc);
    HWND tooltip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance_, nullptr);

    HWND prompt =
        AddChild(WC_STATICA, f.lblKeyMapping.Text().c_str(), SS_LEFT, kKeyMapTab, {20, 62, 280, 80});
    f.lblKeyMapping.Changed = [this, prompt] { SetWindowTextA(prompt, form_->lblKeyMapping.Text().c_str()); };

    // The nine functions in a column.
    for (std::size_t i = 0; i < kFunctionLabels.size(); ++i) {
        const int top = 84 + 22 * static_cast<int>(i);
        AddChild(WC_STATICA, kFunctionLabels[i], SS_LEFT, kKeyMapTab, {20, top + 3, 130, top + 19});
        AddKeyPanel(f.KeyPanels[i], kKeyMapTab, {134, top, 264, top + 20},
                    kCmdKeyPanelFirst + static_cast<int>(i), tooltip);
    }
    AddChild(WC_STATICA, "(Console Off)", SS_LEFT, kKeyMapTab, {20, 282, 130, 298});

    // The twelve macro hot keys in two columns.
    AddGroup("Hot Keys For INDIVIDUAL Vexta Macros", kKeyMapTab, {290, 62, 600, 252});
    for (int m = 0; m < 12; ++m) {
        const int column = m / 6;
        const int top = 88 + 26 * (m % 6);
        const int left = 304 + 148 * column;
        char label[8];
        std::snprintf(label, sizeof label, "F%d", m + 1);
        AddChild(WC_STATICA, label, SS_LEFT, kKeyMapTab, {left, top + 3, left + 28, top + 19});
        const std::size_t panel = static_cast<std::size_t>(kmF1 + m);
        AddKeyPanel(f.KeyPanels[panel], kKeyMapTab, {left + 30, top, left + 136, top + 20},
                    kCmdKeyPanelFirst + static_cast<int>(panel), tooltip);
    }
    AddChild(WC_STATICA, "Changes made to this page are automaticaly saved", SS_LEFT, kKeyMapTab,
             {20, 300, 400, 316});
}

} // namespace vp::win32
