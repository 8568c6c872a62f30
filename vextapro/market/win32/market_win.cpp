#include "market_win.h"

#include "core/virtual_keys.h"

#include <commctrl.h>

namespace vp::win32 {

namespace {

struct IntervalKeys {
    ControlKit& kit;
    MarketFeed& market;
};

// Enter in the interval goes to the model (which moves the focus to "Enable Updates") instead of
// the window's dialog navigation.
LRESULT CALLBACK IntervalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* keys = reinterpret_cast<IntervalKeys*>(data);
    if (msg == WM_GETDLGCODE && wParam == VK_RETURN)
        return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, msg, wParam, lParam);
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
        keys->kit.Guard([&] { keys->market.seMarketUpdateIntervalKeyDown(kVkReturn); });
        return 0;
    }
    if (msg == WM_CHAR && wParam == '\r')
        return 0; // no beep
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, IntervalProc, 1);
        delete keys;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildMarketGroup(ControlKit& kit, MarketFeed& market) {
    constexpr Tab kSetup = Tab::tsSetup;
    kit.AddGroup("Market", kSetup, {12, 246, 302, 304});
    kit.AddCheckBox(market.cbMarketEnable, "cbMarketEnable", "Enable Updates", kSetup, {24, 272, 140, 292});
    kit.AddLabel("Interval", kSetup, {150, 274, 196, 292});
    HWND interval = kit.AddSpinEdit(market.seMarketUpdateInterval, "seMarketUpdateInterval", kSetup,
                                    {198, 270, 248, 292});
    SetWindowSubclass(interval, IntervalProc, 1, reinterpret_cast<DWORD_PTR>(new IntervalKeys{kit, market}));
    kit.AddLabel("min", kSetup, {254, 274, 290, 292});
}

} // namespace vp::win32
