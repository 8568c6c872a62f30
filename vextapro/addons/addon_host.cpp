#include "addon_host.h"

namespace vp {

AddOnHost::AddOnHost(Core& core)
    : tmrStartAddon(core.services.timers, "tmrStartAddon", 200, true), core_(core) {
    tmrStartAddon.OnTimer = [this] { tmrStartAddonTimer(); };
}

void AddOnHost::tmrStartAddonTimer() {
    StartPassState = StartPass::Running;
    tmrStartAddon.Stop();
    if (!core_.ShiftKeyDown()) {
        // Read the AddOnStartup section and start the add-ons not yet running.
    }
    StartPassState = StartPass::Done;
}

void AddOnHost::FormClose() {
    InterfaceStore& addOns = core_.services.addOnInterface;
    addOns.WriteInterfaceValue("VextaProStartUp", "0");
    addOns.DeleteInventoryKey();
}

} // namespace vp
