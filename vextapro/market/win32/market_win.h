// The market's window side: the Setup tab's group "Market" (Enter in the interval moves the focus
// to "Enable Updates").
#pragma once

#include "core/win32/control_kit.h"
#include "market/market_feed.h"

namespace vp::win32 {

void BuildMarketGroup(ControlKit& kit, MarketFeed& market);

} // namespace vp::win32
