/*
 * Builds the Console tab: it registers a window class for the preview, creates the preview and
 * ties it to the console picture, then adds the check boxes, buttons and labelled spin edits at
 * fixed places, each bound to its member of the overlay client. The preview paints only on
 * WM_PAINT, reading the canvas pointer from its user data. The overlay's PictureChanged callback
 * invalidates the preview so that the next paint shows the new picture.
 */
#include "console_tab.h"

#include "gdi_console_canvas.h"

#include <commctrl.h>

namespace vp::win32 {

namespace {

constexpr Tab kConsoleTab = Tab::tsConsole;
constexpr char kPreviewClass[] = "VextaProConsolePreview";

// Image1: the console picture stretched into the control.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // The pointer is zero until BuildConsoleTab stores it after creating the window, so a
        // paint before that draws nothing.
        auto* picture = reinterpret_cast<GdiConsoleCanvas*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (picture)
            picture->Paint(dc, r);
        // EndPaint runs even without a picture, so the update region is validated and WM_PAINT
        // does not come again at once.
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildConsoleTab(ControlKit& kit, OverlayClient& o, GdiConsoleCanvas& picture) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PreviewProc;
    wc.hInstance = kit.Instance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPreviewClass;
    // The class must exist before AddChild creates a window of it.
    RegisterClassA(&wc);
    HWND preview = kit.AddChild(kPreviewClass, "", WS_BORDER, kConsoleTab, {12, 60, 332, 220});
    // The canvas must outlive the preview window, because every paint dereferences this pointer.
    SetWindowLongPtrA(preview, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&picture));
    // The handle is captured by value. The background is not erased (FALSE) because both branches
    // of Paint cover the whole client rectangle.
    o.Console.PictureChanged = [preview] { InvalidateRect(preview, nullptr, FALSE); };

    kit.AddCheckBox(o.cbDebug, "cbDebug", "DebugOutput", kConsoleTab, {344, 60, 470, 80});
    kit.AddCheckBox(o.cbDisplayTime, "cbDisplayTime", "Display Time", kConsoleTab, {474, 60, 600, 80});
    kit.AddCheckBox(o.cbxAASafe, "cbxAASafe", "AntiAlias Safe", kConsoleTab, {344, 84, 470, 104});
    kit.AddCheckBox(o.cbWideConsole, "cbWideConsole", "Wide Console", kConsoleTab, {474, 84, 600, 104});
    kit.AddCheckBox(o.cbxEscRefresh, "cbxEscRefresh", "Esc Refresh", kConsoleTab, {344, 108, 470, 128});

    kit.AddButton(o.btnFont, "btnFont", "Font", kConsoleTab, {344, 134, 420, 158});
    kit.AddButton(o.btnConsoleBMP, "btnConsoleBMP", "Console BMP", kConsoleTab, {424, 134, 520, 158});
    kit.AddButton(o.btnTextColor, "btnTextColor", "Text Color", kConsoleTab, {344, 162, 416, 186});
    kit.AddButton(o.btnHighLightColor, "btnHighLightColor", "HighLight Color", kConsoleTab,
                  {420, 162, 510, 186});
    kit.AddButton(o.btnTextMarkColor, "btnTextMarkColor", "TextMark Color", kConsoleTab,
                  {514, 162, 604, 186});

    // Labels have no member in the overlay client; only the spin edits next to them are bound.
    kit.AddLabel("Opacity", kConsoleTab, {344, 196, 404, 214});
    kit.AddSpinEdit(o.spedtT, "spedtT", kConsoleTab, {404, 192, 464, 214});
    kit.AddLabel("Open Speed", kConsoleTab, {470, 196, 548, 214});
    kit.AddSpinEdit(o.spedtConOpenSpeed, "spedtConOpenSpeed", kConsoleTab, {548, 192, 604, 214});
    kit.AddLabel("Horiz", kConsoleTab, {344, 224, 404, 242});
    kit.AddSpinEdit(o.seConsPosX, "seConsPosX", kConsoleTab, {404, 220, 464, 242});
    kit.AddLabel("Vert", kConsoleTab, {470, 224, 548, 242});
    kit.AddSpinEdit(o.seConsPosY, "seConsPosY", kConsoleTab, {548, 220, 604, 242});
}

} // namespace vp::win32
