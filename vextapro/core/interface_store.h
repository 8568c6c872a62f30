// The string values through which the program and its add-on programs talk (under the current
// user's Software\VextaPro\Interface, common/addon_protocol.h), and the neighbouring places the
// program owns: the key VextaScript (the last slash command) and the key Inventory (removed at
// close), both under Software\VextaPro. Everything goes through the registry port, so the program reaches
// the registry one way (the system registry in the program, the in-memory store in tests).
//
// Value names match without regard to letter case, as the registry matches them: a value written
// as `ActiveAddon` is the one reset as `ActiveAddOn`.
#pragma once

#include "common/registry.h"

#include <string>
#include <string_view>

namespace vp {

class InterfaceStore {
public:
    explicit InterfaceStore(Registry& registry) : registry_(registry) {}
    virtual ~InterfaceStore() = default;
    InterfaceStore(const InterfaceStore&) = delete;
    InterfaceStore& operator=(const InterfaceStore&) = delete;

    // Writes one value of the Interface key, creating the key when needed; false on failure.
    virtual bool WriteInterfaceValue(std::string_view name, std::string_view text);
    // One value of the Interface key; empty when it or the key is missing (the key is only read,
    // never created).
    virtual std::string ReadInterfaceValue(std::string_view name);
    // The last entered chat line that begins with "/": value `lastcommand` of
    // Software\VextaPro\VextaScript (created when missing); false on failure.
    virtual bool WriteLastCommand(std::string_view line);
    // Removes Software\VextaPro\Inventory with everything below it, if it exists.
    virtual void DeleteInventoryKey();

    Registry& Store() { return registry_; }

private:
    Registry& registry_;
};

} // namespace vp
