// The registry port on the system registry: every call opens the keys it needs below
// HKEY_CURRENT_USER and closes them again, so nothing is held between polls.
#pragma once

#include "common/registry.h"

namespace vp::win32 {

class SystemRegistry final : public Registry {
public:
    std::optional<std::string> Read(std::string_view key, std::string_view name) override;
    bool Write(std::string_view key, std::string_view name, std::string_view text) override;
    bool DeleteValue(std::string_view key, std::string_view name) override;
    bool KeyExists(std::string_view key) override;
    bool CreateKey(std::string_view key) override;
    bool DeleteTree(std::string_view key) override;
    bool MoveTree(std::string_view from, std::string_view to) override;
    std::vector<std::string> SubKeys(std::string_view key) override;
    std::vector<RegistryValue> Values(std::string_view key) override;
};

} // namespace vp::win32
