// The main window's Console tab: the preview of the console picture, the boxes of the overlay's
// modes, the font, background and colour buttons, and the opacity, opening speed and position.
#include "core/win32/main_window.h"

#include "core/ini_file.h"
#include "core/win32/command_ids.h"
#include "overlay/win32/gdi_console_canvas.h"

#include <commctrl.h>

#include <string>

namespace vp::win32 {

namespace {

constexpr int kConsoleTab = static_cast<int>(Tab::tsConsole);
constexpr char kPreviewClass[] = "VextaProConsolePreview";

// Image1: the console picture stretched into the control.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        auto* picture = reinterpret_cast<GdiConsoleCanvas*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (picture)
            picture->Paint(dc, r);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void MainWindow::AddSpinEdit(SpinEdit& spin, int tab, RECT design, int id) {
    constexpr int kArrowWidth = 16;
    HWND edit = AddChild(WC_EDITA, "", ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, tab,
                         {design.left, design.top, design.right - kArrowWidth, design.bottom}, id);
    HWND arrows = AddChild(UPDOWN_CLASSA, "", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, tab,
                           {design.right - kArrowWidth, design.top, design.right, design.bottom});
    SendMessageA(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    const bool ranged = spin.Max() > spin.Min();
    SendMessageA(arrows, UDM_SETRANGE32, ranged ? spin.Min() : 0, ranged ? spin.Max() : 255);
    controlWindows_[&spin] = edit;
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
    editChanges_[id] = [&spin](HWND control) {
        char text[16] = "";
        GetWindowTextA(control, text, sizeof text);
        if (const auto value = ParseWholeNumber(text))
            spin.SetValue(*value);
    };
}

void MainWindow::BuildConsoleTab() {
    TForm1& f = *form_;
    WNDCLASSA wc{};
    wc.lpfnWndProc = PreviewProc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPreviewClass;
    RegisterClassA(&wc);
    consolePreview_ = AddChild(kPreviewClass, "", WS_BORDER, kConsoleTab, {12, 60, 332, 220});
    SetWindowLongPtrA(consolePreview_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(consolePicture_));
    f.Console.PictureChanged = [this] { InvalidateRect(consolePreview_, nullptr, FALSE); };

    AddCheckBox(f.cbDebug, "DebugOutput", kConsoleTab, {344, 60, 470, 80}, kCmdCbDebug);
    AddCheckBox(f.cbDisplayTime, "Display Time", kConsoleTab, {474, 60, 600, 80}, kCmdCbDisplayTime);
    AddCheckBox(f.cbxAASafe, "AntiAlias Safe", kConsoleTab, {344, 84, 470, 104}, kCmdCbxAASafe);
    AddCheckBox(f.cbWideConsole, "Wide Console", kConsoleTab, {474, 84, 600, 104}, kCmdCbWideConsole);
    AddCheckBox(f.cbxEscRefresh, "Esc Refresh", kConsoleTab, {344, 108, 470, 128}, kCmdCbxEscRefresh);

    AddButton(f.btnFont, "Font", kConsoleTab, {344, 134, 420, 158}, kCmdBtnFont);
    AddButton(f.btnConsoleBMP, "Console BMP", kConsoleTab, {424, 134, 520, 158}, kCmdBtnConsoleBMP);
    AddButton(f.btnTextColor, "Text Color", kConsoleTab, {344, 162, 416, 186}, kCmdBtnTextColor);
    AddButton(f.btnHighLightColor, "HighLight Color", kConsoleTab, {420, 162, 510, 186},
              kCmdBtnHighLightColor);
    AddButton(f.btnTextMarkColor, "TextMark Color", kConsoleTab, {514, 162, 604, 186}, kCmdBtnTextMarkColor);

    AddChild(WC_STATICA, "Opacity", SS_LEFT, kConsoleTab, {344, 196, 404, 214});
    AddSpinEdit(f.spedtT, kConsoleTab, {404, 192, 464, 214}, kCmdSpedtT);
    AddChild(WC_STATICA, "Open Speed", SS_LEFT, kConsoleTab, {470, 196, 548, 214});
    AddSpinEdit(f.spedtConOpenSpeed, kConsoleTab, {548, 192, 604, 214}, kCmdSpedtConOpenSpeed);
    AddChild(WC_STATICA, "Horiz", SS_LEFT, kConsoleTab, {344, 224, 404, 242});
    AddSpinEdit(f.seConsPosX, kConsoleTab, {404, 220, 464, 242}, kCmdSeConsPosX);
    AddChild(WC_STATICA, "Vert", SS_LEFT, kConsoleTab, {470, 224, 548, 242});
    AddSpinEdit(f.seConsPosY, kConsoleTab, {548, 220, 604, 242}, kCmdSeConsPosY);
}

} // namespace vp::win32
