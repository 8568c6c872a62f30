// The string values through which the program and its add-on programs talk (under the current
// user's Software\VextaPro\Interface), and the neighbouring keys the program owns.
#pragma once

#include <string>
#include <string_view>

namespace vp {

class InterfaceStore {
public:
    virtual ~InterfaceStore() = default;
    // Writes one value of the Interface key, creating the key when needed; false on failure.
    virtual bool WriteInterfaceValue(std::string_view name, std::string_view text) = 0;
    // One value of the Interface key; empty when it or the key is missing.
    virtual std::string ReadInterfaceValue(std::string_view name) = 0;
    // Writes `lastcommand` of Software\VextaPro\VextaScript (the last entered chat line that
    // begins with "/"), creating the key when needed; false on failure.
    virtual bool WriteLastCommand(std::string_view line) = 0;
    // Removes Software\VextaPro\Inventory with everything below it, if it exists.
    virtual void DeleteInventoryKey() = 0;
};

} // namespace vp
