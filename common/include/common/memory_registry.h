// The registry port kept in memory, for tests of both sides of the add-on interface and of the
// programs' stores. It follows the system registry where the programs depend on it: key and value
// names match without regard to letter case and keep the case they were created with, subkeys
// are listed in name order, values in the order they were first written.
#pragma once

#include "common/registry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vp {

class MemoryRegistry final : public Registry {
public:
    MemoryRegistry();
    ~MemoryRegistry() override;

    std::optional<std::string> Read(std::string_view key, std::string_view name) override;
    bool Write(std::string_view key, std::string_view name, std::string_view text) override;
    bool DeleteValue(std::string_view key, std::string_view name) override;
    bool KeyExists(std::string_view key) override;
    bool CreateKey(std::string_view key) override;
    bool DeleteTree(std::string_view key) override;
    bool MoveTree(std::string_view from, std::string_view to) override;
    std::vector<std::string> SubKeys(std::string_view key) override;
    std::vector<RegistryValue> Values(std::string_view key) override;

    // Every write (value writes and deletions, key creations and removals) under a key whose path
    // begins with `prefix` fails from now on, as a full or locked registry does; empty = none.
    void FailWritesUnder(std::string prefix) { failPrefix_ = std::move(prefix); }
    // Number of value writes so far (Write calls that succeeded).
    int WriteCount() const { return writes_; }

private:
    struct Node;
    Node* Find(std::string_view key);
    Node* Make(std::string_view key);
    bool WritesFail(std::string_view key) const;

    std::unique_ptr<Node> root_;
    std::string failPrefix_;
    int writes_ = 0;
};

} // namespace vp
