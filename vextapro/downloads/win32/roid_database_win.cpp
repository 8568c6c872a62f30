/*
 * Builds the Setup tab's "Roid Database" controls and shows the download window modally for a
 * TfmVextaConv model. ShowModal creates a popup window with a status bar whose first part holds a
 * progress bar. It then points the model's Changed and CloseWindow callbacks at those controls and
 * runs its own message loop until the model closes or the window is gone. A WindowState on
 * ShowModal's stack is shared with the window procedure through GWLP_USERDATA. The callbacks refer
 * to it, so they are cleared before it goes out of scope.
 */
#include "roid_database_win.h"

#include "core/win32/resource_ids.h"

#include <commctrl.h>

#include <climits>

namespace vp::win32 {

// ---- Setup tab, group "Roid Database" ------------------------------------------------------------

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildRoidDatabaseGroup(ControlKit& kit, RoidDatabase& database) {
    constexpr Tab kSetup = Tab::tsSetup;
    kit.AddGroup("Roid Database", kSetup, {12, 182, 302, 240});
    kit.AddLabel("Date:", kSetup, {24, 208, 60, 226});
    kit.AddLabel(database.lblSelFileDate, kSetup, {62, 208, 130, 226});
    kit.AddButton(database.btnDownload, "btnDownload", "Update", kSetup, {136, 203, 206, 228});
    kit.AddCheckBox(database.cbDBAutoUpdate, "cbDBAutoUpdate", "Auto Update", kSetup, {214, 206, 296, 226});
}

// ---- The download window -------------------------------------------------------------------------

namespace {

// Registered on each ShowModal; after the first registration the call fails and the existing class
// is reused.
constexpr char kClassName[] = "VextaProConvWindow";
constexpr int kClientWidth = 380, kClientHeight = 150;
constexpr int kProgressPanelWidth = 200;
constexpr COLORREF kGreen = RGB(0, 128, 0), kLime = RGB(0, 255, 0);

// What the window procedure works with.
struct WindowState {
    // Not owned; it points at the model passed to ShowModal and outlives the window.
    TfmVextaConv* model;
    HWND status = nullptr;
    HWND progress = nullptr;
    HICON icon = nullptr;
    HFONT font = nullptr;
    int dpi = 96;
    // MulDiv rounds: at 144 dpi, Scale(48) = 48 * 144 / 96 = 72.
    int Scale(int v) const { return MulDiv(v, dpi, 96); }
};

// COLORREF keeps red in bits 0–7, green in 8–15 and blue in 16–23, so Channel(kLime, 8) = 255.
int Channel(COLORREF c, int shift) {
    return (c >> shift) & 0xFF;
}

// The picture panel: the program's icon on a gradient from green to lime, with the title.
void PaintPanel(HWND hwnd, HDC dc, const WindowState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT status{};
    if (s.status)
        GetWindowRect(s.status, &status);
    // The status bar's height is subtracted so the gradient, icon and title stay above it.
    const int bottom = client.bottom - (status.bottom - status.top);
    // Clamped to 1 so the division in mix never divides by zero.
    const int width = client.right > 0 ? client.right : 1;
    for (int x = 0; x < client.right; ++x) {
        const auto mix = [&](int shift) {
            // With 380 columns at x = 190, green = 128 + 127 * 190 / 380 = 128 + 63 = 191; red and
            // blue stay 0.
            return Channel(kGreen, shift) + (Channel(kLime, shift) - Channel(kGreen, shift)) * x / width;
        };
        HBRUSH brush = CreateSolidBrush(RGB(mix(0), mix(8), mix(16)));
        RECT column{x, 0, x + 1, bottom};
        FillRect(dc, &column, brush);
        // One brush per column, deleted at once, so a paint holds only one GDI brush at a time.
        DeleteObject(brush);
    }
    const int iconSize = s.Scale(48);
    const int top = (bottom - iconSize) / 2;
    if (s.icon)
        DrawIconEx(dc, s.Scale(16), top, s.icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, s.font);
    RECT text{s.Scale(80), 0, client.right - s.Scale(8), bottom};
    DrawTextA(dc, "Selvane Roid Database", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // The previous font is restored before EndPaint releases the DC.
    SelectObject(dc, old);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the &state passed to CreateWindowExA. Messages that arrive before
    // WM_NCCREATE find no state, hence the null checks below.
    if (msg == WM_NCCREATE)
        SetWindowLongPtrA(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* s = reinterpret_cast<WindowState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (s)
            PaintPanel(hwnd, dc, *s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased; PaintPanel fills every column, so an erase
        // would only flicker.
        return 1;
    case WM_COMMAND: // the hidden "Exit" button (also Esc)
        if (LOWORD(wParam) == IDCANCEL && s)
            s->model->Close();
        return 0;
    case WM_CLOSE:
        if (s)
            s->model->Close();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void Win32ConversionWindow::ShowModal(TfmVextaConv& model) {
    const HINSTANCE instance = instance_ ? instance_ : GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // fails harmlessly when already registered

    // Must outlive the window: the window is destroyed before this function returns.
    WindowState state{&model};
    // The owner's DPI, so the window matches the scale of the owner's monitor.
    state.dpi = owner_ ? WindowDpi(owner_) : 96;
    state.icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VEXTA),
                                               IMAGE_ICON, state.Scale(48), state.Scale(48), 0));
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTA title = metrics.lfCaptionFont;
    // A negative height asks for a character height in pixels rather than a cell height.
    title.lfHeight = -state.Scale(16);
    title.lfWeight = FW_BOLD;
    state.font = CreateFontIndirectA(&title);

    // A dialog border, the close box only, centred on the screen.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT r{0, 0, state.Scale(kClientWidth), state.Scale(kClientHeight)};
    // Grows the scaled client rectangle to the outer size, including caption and frame.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int width = r.right - r.left, height = r.bottom - r.top;
    hwnd_ = CreateWindowExA(
        exStyle, kClassName, model.Caption.Text().c_str(), style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner_, nullptr, instance, &state);
    if (!hwnd_) {
        // Closing the model keeps it from waiting on a window that never appeared.
        model.Close();
        return;
    }
    const HWND hwnd = hwnd_;
    state.status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr,
                                   instance, nullptr);
    // -1 makes the second part reach the right edge.
    const int parts[] = {state.Scale(kProgressPanelWidth), -1};
    SendMessageA(state.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    // Part 0 is owner-drawn with no text, so nothing is drawn under the progress bar.
    SendMessageA(state.status, SB_SETTEXTA, 0 | SBT_OWNERDRAW, 0);
    // The hidden "Exit" button closes the window (Esc presses it).
    CreateWindowExA(0, WC_BUTTONA, "Exit", WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, hwnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), instance, nullptr);

    // FormCreate: the progress bar goes into the first panel of the status bar.
    state.progress = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, state.status,
                                     nullptr, instance, nullptr);
    RECT panel{};
    SendMessageA(state.status, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&panel));
    // Inset by 1 and 2 pixels inside part 0's rectangle, in status-bar coordinates.
    SetWindowPos(state.progress, nullptr, 1, 2, panel.right - panel.left - 2, panel.bottom - panel.top - 3,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(state.progress, PBM_SETRANGE32, 0, 100);

    model.Caption.Changed = [hwnd, &model] { SetWindowTextA(hwnd, model.Caption.Text().c_str()); };
    // Captures state by reference, which is valid only while ShowModal runs.
    model.StatusText.Changed = [&state, &model] {
        SendMessageA(state.status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(model.StatusText.Text().c_str()));
        UpdateWindow(state.status); // the long steps after it do not wait for a paint
    };
    model.ProgressBar1.Changed = [&state, &model] {
        const long long max = model.ProgressBar1.Max();
        // A Max of 0 falls back to 100; a Max above INT_MAX is cut to INT_MAX, because
        // PBM_SETRANGE32 takes ints.
        const int top = max > 0 ? static_cast<int>(max > INT_MAX ? INT_MAX : max) : 100;
        SendMessageA(state.progress, PBM_SETRANGE32, 0, top);
        const long long pos = model.ProgressBar1.Position();
        SendMessageA(state.progress, PBM_SETPOS, static_cast<WPARAM>(pos > top ? top : pos), 0);
    };
    model.CloseWindow = [this] {
        if (hwnd_ && IsWindow(hwnd_))
            DestroyWindow(hwnd_);
    };

    // Called after the callbacks are set, so its first caption, status and progress changes reach
    // the controls.
    model.FormCreate();
    // Remembered so that an owner already disabled is not enabled afterwards.
    const bool ownerWasEnabled = owner_ && IsWindowEnabled(owner_);
    if (owner_)
        EnableWindow(owner_, FALSE);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    model.FormShow();

    MSG msg;
    while (!model.Closed() && IsWindow(hwnd)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // GetMessageA returns 0 on WM_QUIT and -1 on error.
        if (got <= 0) { // the program is ending: the main loop gets its quit again
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Gives Tab and Esc their dialog meaning, together with WS_EX_CONTROLPARENT.
        if (!IsDialogMessageA(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // Re-enable the owner before the window goes, so that the focus returns to it.
    if (owner_ && ownerWasEnabled)
        EnableWindow(owner_, TRUE);
    // Cleared before state leaves scope, so later model updates touch no freed stack.
    model.Caption.Changed = nullptr;
    model.StatusText.Changed = nullptr;
    model.ProgressBar1.Changed = nullptr;
    model.CloseWindow = nullptr;
    model.Close(); // a download still running is abandoned
    // Still present when the loop ended on a quit or an error.
    if (IsWindow(hwnd))
        DestroyWindow(hwnd);
    hwnd_ = nullptr;
    // The icon and font were made here, so they are released here.
    if (state.icon)
        DestroyIcon(state.icon);
    if (state.font)
        DeleteObject(state.font);
}

} // namespace vp::win32
