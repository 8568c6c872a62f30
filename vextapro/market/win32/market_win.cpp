#include "market_win.h"

namespace vp::win32 {

// Coordinates are 96-dpi pixels of the main window's client area.
void BuildMarketGroup(ControlKit& kit, MarketFeed& market) {
    constexpr Tab kSetup = Tab::tsSetup;
    kit.AddGroup("Market", kSetup, {12, 246, 302, 304});
    kit.AddCheckBox(market.cbMarketEnable, "cbMarketEnable", "Enable Updates", kSetup, {24, 272, 140, 292});
    kit.AddLabel("Interval", kSetup, {150, 274, 196, 292});
    kit.AddSpinEdit(market.seMarketUpdateInterval, "seMarketUpdateInterval", kSetup, {198, 270, 248, 292});
    kit.AddLabel("min", kSetup, {254, 274, 290, 292});
}

} // namespace vp::win32
