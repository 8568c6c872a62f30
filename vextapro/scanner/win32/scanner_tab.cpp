/*
 * Builds the Scanner tab's controls through ControlKit, binding each one to a member of the
 * RadarScanner it is given, and adds a hidden panel that shows the scanner's last radar capture.
 * The image control keeps the address of s.RadarImage in its GWLP_USERDATA, and RadarImageProc
 * reads it back at every paint. The scanner calls s.RadarImageChanged to invalidate the control,
 * so the next paint draws the new capture. The scanner must therefore outlive the image control,
 * since the stored pointer is never cleared.
 */
#include "scanner_tab.h"

#include "scanner_win.h"

#include <commctrl.h>

namespace vp::win32 {

namespace {

constexpr Tab kScannerTab = Tab::tsScanner;
// Registered at 456 and then used by AddChild at 458, so both steps must use this same name or the
// image control cannot be created.
constexpr char kRadarImageClass[] = "VextaProRadarImage";

// RadarImage: the last capture of the radar, stretched into the control.
LRESULT CALLBACK RadarImageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    // This is zero until BuildScannerTab stores the scanner's picture, so a paint that comes
    // before that takes the black branch below.
    const auto* picture = reinterpret_cast<const RadarPicture*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (picture && !picture->pixels.empty()) {
        // Uses the same TopDownRgb32 header that GdiScreenCapture uses for its DIB section, so the
        // pixels are read back in the row order and 32-bit layout they were captured in.
        const BITMAPINFO info = TopDownRgb32(picture->width, picture->height);
        // Stretches the whole width x height picture over the whole client rectangle, whatever its
        // size, so the capture is scaled rather than clipped.
        StretchDIBits(dc, 0, 0, r.right, r.bottom, 0, 0, picture->width, picture->height,
                      picture->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    } else {
        // An empty picture, or none at all, is painted black, so the control never shows leftover
        // contents.
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(hwnd, &ps);
    return 0;
}

} // namespace

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildScannerTab(ControlKit& kit, RadarScanner& s) {
    kit.AddGroup("When Target Found", kScannerTab, {12, 60, 232, 184});
    kit.AddCheckBox(s.cbxSRadarAlarmPU, "cbxSRadarAlarmPU", "Display Message", kScannerTab,
                    {24, 80, 220, 100});
    kit.AddCheckBox(s.cbxSRadarAlarmWAV, "cbxSRadarAlarmWAV", "Play Sound", kScannerTab, {24, 104, 220, 124});
    kit.AddCheckBox(s.cbxSRadarAlarmRepeat, "cbxSRadarAlarmRepeat", "Repeat Sound", kScannerTab,
                    {24, 128, 220, 148});
    kit.AddHint(s.cbxSRadarAlarmRepeat, "Repeats the sound until popup acknowledged");
    kit.AddButton(s.Button1, "Button1", "Sound File", kScannerTab, {24, 154, 120, 176});

    // The buttons in the colours of their classes, top to bottom in the order of their values.
    kit.AddGroup("Scan Target", kScannerTab, {244, 60, 400, 208});
    // Each button is drawn in the pure colour that its class accepts, for example fuchsia for Flux
    // and lime for Quan, which are the colours the class tests check.
    kit.AddRadioGroup(s.rbScanColor,
                      {{"rbTargetFlux", "Flux", {256, 80, 388, 100}, RGB(255, 0, 255)},
                       {"rbTargetObj", "Object", {256, 104, 388, 124}, RGB(255, 255, 0)},
                       {"rbTargetSol", "Sol", {256, 128, 388, 148}, RGB(0, 0, 255)},
                       {"rbTargetOct", "Oct", {256, 152, 388, 172}, RGB(255, 0, 0)},
                       {"rbTargetQuan", "Quan", {256, 176, 388, 196}, RGB(0, 255, 0)}},
                      kScannerTab);

    kit.AddGroup("'Scan Active' Indicator", kScannerTab, {412, 60, 600, 132});
    kit.AddCheckBox(s.cbScanIndDisable, "cbScanIndDisable", "Disable", kScannerTab, {424, 80, 590, 100});
    kit.AddCheckBox(s.cbScanIndAlt, "cbScanIndAlt", "Use Alternate Indicator", kScannerTab,
                    {424, 104, 590, 124});

    // The panel "Radar Capture" with the image of the last scan: hidden, as it always was.
    WNDCLASSA wc{};
    wc.lpfnWndProc = RadarImageProc;
    wc.hInstance = kit.Instance();
    wc.lpszClassName = kRadarImageClass;
    RegisterClassA(&wc);
    HWND panel = kit.AddChild(WC_BUTTONA, "Radar Capture", BS_GROUPBOX, kScannerTab, {412, 140, 600, 240});
    HWND image = kit.AddChild(kRadarImageClass, "", 0, kScannerTab, {420, 158, 592, 232});
    // Stores the address of the scanner's picture, not a copy, so each paint sees the capture as
    // it is at that moment.
    SetWindowLongPtrA(image, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s.RadarImage));
    // The panel and the image are created and then hidden, but the image still gets its pointer
    // and its invalidation callback, so the picture stays current.
    ShowWindow(panel, SW_HIDE);
    ShowWindow(image, SW_HIDE);
    // Captures the HWND by value. FALSE skips erasing the background because RadarImageProc covers
    // the whole client rectangle, either with the stretched picture or with black.
    s.RadarImageChanged = [image] { InvalidateRect(image, nullptr, FALSE); };

    kit.AddLabel("Changes made to this page are automaticaly saved", kScannerTab, {12, 280, 400, 296});
}

} // namespace vp::win32
