#include "interface_store.h"

#include "common/addon_protocol.h"

namespace vp {

bool InterfaceStore::WriteInterfaceValue(std::string_view name, std::string_view text) {
    return registry_.Write(addon::kInterfaceKey, name, text);
}

std::string InterfaceStore::ReadInterfaceValue(std::string_view name) {
    return registry_.ReadText(addon::kInterfaceKey, name);
}

bool InterfaceStore::WriteLastCommand(std::string_view line) {
    return registry_.Write(addon::kVextaScriptKey, addon::kLastCommandValue, line);
}

void InterfaceStore::DeleteInventoryKey() {
    registry_.DeleteTree(addon::kInventoryKey);
}

} // namespace vp
