// The current user's part of the registry, as the programs use it: string values in a tree of
// keys. Portable code talks to this port; the program passes the Win32 adapter
// (common/win32/registry_win32.h), tests the in-memory store (common/memory_registry.h), which
// behaves the same way.
//
// Keys are paths below HKEY_CURRENT_USER with "\" between the parts ("Software\VextaPro\Interface");
// a leading or trailing "\" is ignored, an empty part is not allowed. Key names and value names
// are matched without regard to letter case, as the registry matches them; a name keeps the case
// it was created with. Only string values are read: a value of another type reads as missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

struct RegistryValue {
    std::string name;
    std::string text;
    bool operator==(const RegistryValue&) const = default;
};

class Registry {
public:
    virtual ~Registry() = default;

    // The string value `name` of `key`; nullopt when the key or the value is missing or the value
    // is not a string. The empty name is the key's default value.
    virtual std::optional<std::string> Read(std::string_view key, std::string_view name) = 0;
    // Writes a string value, creating the key and its parents when needed. False on failure.
    virtual bool Write(std::string_view key, std::string_view name, std::string_view text) = 0;
    // Removes one value; true when it is gone afterwards (also when it was never there).
    virtual bool DeleteValue(std::string_view key, std::string_view name) = 0;

    virtual bool KeyExists(std::string_view key) = 0;
    // Creates the key and its parents; true when it exists afterwards.
    virtual bool CreateKey(std::string_view key) = 0;
    // Removes the key with everything below it; true when it is gone afterwards (also when it
    // was never there).
    virtual bool DeleteTree(std::string_view key) = 0;
    // Puts the key `from` with everything below it in the place of `to`: whatever was at `to`
    // is replaced, and `from` is gone. False (and `from` left where it was) on failure.
    virtual bool MoveTree(std::string_view from, std::string_view to) = 0;

    // The names of the key's direct subkeys (empty when the key is missing), in the store's order.
    virtual std::vector<std::string> SubKeys(std::string_view key) = 0;
    // The key's string values (name and text), in the store's order; values of other types are
    // left out.
    virtual std::vector<RegistryValue> Values(std::string_view key) = 0;

    // The value's text, or empty when it is missing: the add-on interface treats both the same.
    std::string ReadText(std::string_view key, std::string_view name) {
        return Read(key, name).value_or(std::string());
    }
};

// `key` + "\" + `part`.
inline std::string SubKeyPath(std::string_view key, std::string_view part) {
    std::string path(key);
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    path += '\\';
    path += part;
    return path;
}

} // namespace vp
