/*
 * Backs the registry interface with the current user's hive. Each call opens its key afresh
 * through UniqueKey, which closes it on scope exit. Only string values (REG_SZ, REG_EXPAND_SZ) are
 * read or listed, and writes store REG_SZ. Every path is normalised the same way, so an empty path
 * means HKEY_CURRENT_USER itself. MoveTree renames in place when RegRenameKey is exported and the
 * parent stays the same; otherwise it copies the tree and then deletes the source.
 */
#include "common/win32/registry_win32.h"

#include <windows.h>

#include <vector>

namespace vp::win32 {

namespace {

class UniqueKey {
public:
    UniqueKey() = default;
    ~UniqueKey() {
        if (key_)
            RegCloseKey(key_);
    }
    UniqueKey(const UniqueKey&) = delete;
    UniqueKey& operator=(const UniqueKey&) = delete;
    // Gives a Reg* open or create call the address to fill; each holder here is filled by one such
    // call.
    HKEY* put() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The key path as the system takes it (no leading or trailing "\"); nullopt when a part is empty.
std::optional<std::string> Normalise(std::string_view key) {
    while (!key.empty() && key.front() == '\\')
        key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    // Two backslashes in a row inside the path mean an empty part, which is refused.
    if (key.find("\\\\") != std::string_view::npos)
        return std::nullopt;
    return std::string(key);
}

bool Open(std::string_view key, REGSAM access, UniqueKey& out) {
    const auto path = Normalise(key);
    // Opens below HKEY_CURRENT_USER; an empty path opens the hive root itself.
    return path && RegOpenKeyExA(HKEY_CURRENT_USER, path->c_str(), 0, access, out.put()) == ERROR_SUCCESS;
}

bool Create(std::string_view key, REGSAM access, UniqueKey& out) {
    const auto path = Normalise(key);
    // Creates each missing key along the path, or opens the key when it exists.
    return path && RegCreateKeyExA(HKEY_CURRENT_USER, path->c_str(), 0, nullptr, 0, access, nullptr,
                                   out.put(), nullptr) == ERROR_SUCCESS;
}

bool IsString(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// The text of a string value's data: up to its first terminator, whether or not one was stored.
std::string TextOf(const std::vector<char>& data, DWORD size) {
    // size can exceed the buffer when the value grew, so the copy is kept within it; cutting at
    // the first zero drops the terminator and anything after it.
    const std::string raw(data.data(), std::min<std::size_t>(size, data.size()));
    return raw.substr(0, raw.find('\0'));
}

std::wstring Wide(const std::string& s) {
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    // n counts the terminator; on failure one character is allocated, so the resize below leaves
    // an empty string.
    std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1u, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
    w.resize(w.size() - 1);
    return w;
}

// The parent path and the last part of a normalised path.
std::pair<std::string, std::string> SplitLast(const std::string& path) {
    const auto at = path.rfind('\\');
    if (at == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, at), path.substr(at + 1)};
}

// Renames a key within its parent in one step, where the system has the function.
bool RenameInPlace(const std::string& fromPath, const std::string& toPath) {
    using RegRenameKeyFn = LSTATUS(WINAPI*)(HKEY, LPCWSTR, LPCWSTR);
    // Looked up once and kept in a static; null when advapi32 does not export it, and then
    // MoveTree copies instead.
    static const auto rename = reinterpret_cast<RegRenameKeyFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("advapi32.dll"), "RegRenameKey")));
    const auto [fromParent, fromName] = SplitLast(fromPath);
    const auto [toParent, toName] = SplitLast(toPath);
    // Only a rename within the same parent, compared ignoring case, is done here; any other move
    // returns false and the caller copies.
    if (!rename || CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fromParent.c_str(), -1, toParent.c_str(),
                                  -1) != CSTR_EQUAL)
        return false;
    UniqueKey parent;
    if (fromParent.empty()) {
        // A key directly below the hive root is renamed through HKEY_CURRENT_USER itself.
        return rename(HKEY_CURRENT_USER, Wide(fromName).c_str(), Wide(toName).c_str()) == ERROR_SUCCESS;
    }
    if (RegOpenKeyExA(HKEY_CURRENT_USER, fromParent.c_str(), 0, KEY_ALL_ACCESS, parent.put()) !=
        ERROR_SUCCESS)
        return false;
    return rename(parent.get(), Wide(fromName).c_str(), Wide(toName).c_str()) == ERROR_SUCCESS;
}

} // namespace

std::optional<std::string> SystemRegistry::Read(std::string_view key, std::string_view name) {
    UniqueKey k;
    if (!Open(key, KEY_QUERY_VALUE, k))
        return std::nullopt;
    const std::string valueName(name);
    // The first call asks for the size and the second reads; ERROR_MORE_DATA means the value grew
    // between them, so the size is asked again, up to four rounds.
    for (int attempt = 0; attempt < 4; ++attempt) { // the value may grow between the two calls
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(k.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            !IsString(type))
            return std::nullopt;
        // One extra zero byte, so text stored without a terminator still ends inside the buffer.
        std::vector<char> data(size + 1, '\0');
        DWORD got = size;
        const LONG rc = RegQueryValueExA(k.get(), valueName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &got);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS || !IsString(type))
            return std::nullopt;
        return TextOf(data, got);
    }
    return std::nullopt;
}

bool SystemRegistry::Write(std::string_view key, std::string_view name, std::string_view text) {
    UniqueKey k;
    if (!Create(key, KEY_SET_VALUE, k))
        return false;
    const std::string value(text);
    // The size includes the terminating zero.
    return RegSetValueExA(k.get(), std::string(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool SystemRegistry::DeleteValue(std::string_view key, std::string_view name) {
    UniqueKey k;
    if (!Open(key, KEY_SET_VALUE, k))
        return !KeyExists(key);
    const LONG rc = RegDeleteValueA(k.get(), std::string(name).c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool SystemRegistry::KeyExists(std::string_view key) {
    UniqueKey k;
    return Open(key, KEY_READ, k);
}

bool SystemRegistry::CreateKey(std::string_view key) {
    UniqueKey k;
    return Create(key, KEY_READ, k);
}

bool SystemRegistry::DeleteTree(std::string_view key) {
    const auto path = Normalise(key);
    if (!path || path->empty())
        return false; // never the whole of the current user's registry
    const LONG rc = RegDeleteTreeA(HKEY_CURRENT_USER, path->c_str());
    // Also success when the key is gone afterwards, whatever the call reported.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND || !KeyExists(*path);
}

bool SystemRegistry::MoveTree(std::string_view from, std::string_view to) {
    const auto fromPath = Normalise(from);
    const auto toPath = Normalise(to);
    if (!fromPath || !toPath || fromPath->empty() || toPath->empty() || !KeyExists(*fromPath))
        return false;
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fromPath->c_str(), -1, toPath->c_str(), -1) ==
        CSTR_EQUAL)
        return true;
    // The target is cleared first so a rename or copy lands in an empty place; an absent target
    // counts as success.
    if (!DeleteTree(*toPath))
        return false;
    if (RenameInPlace(*fromPath, *toPath))
        return true;
    // Otherwise a copy, and the source removed once the copy is complete.
    UniqueKey source, target;
    if (!Open(*fromPath, KEY_READ, source) || !Create(*toPath, KEY_ALL_ACCESS, target))
        return false;
    // A partial copy is removed so the source stays the only one.
    if (RegCopyTreeA(source.get(), nullptr, target.get()) != ERROR_SUCCESS) {
        DeleteTree(*toPath);
        return false;
    }
    // The source goes only after a complete copy; if removing it fails, both trees remain and
    // false is returned.
    return DeleteTree(*fromPath);
}

std::vector<std::string> SystemRegistry::SubKeys(std::string_view key) {
    std::vector<std::string> names;
    UniqueKey k;
    if (!Open(key, KEY_ENUMERATE_SUB_KEYS, k))
        return names;
    // Enumerates by index until ERROR_NO_MORE_ITEMS; key names are at most 255 characters, so 256
    // bytes hold any of them with the terminator.
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        const LONG rc = RegEnumKeyExA(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        if (rc == ERROR_SUCCESS)
            names.emplace_back(name, length);
        else if (rc != ERROR_MORE_DATA) // a name too long for a key name: skipped
            break;
    }
    return names;
}

std::vector<RegistryValue> SystemRegistry::Values(std::string_view key) {
    std::vector<RegistryValue> values;
    UniqueKey k;
    if (!Open(key, KEY_QUERY_VALUE, k))
        return values;
    DWORD maxName = 0, maxData = 0;
    if (RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName,
                         &maxData, nullptr, nullptr) != ERROR_SUCCESS)
        return values;
    // The maximum lengths from RegQueryInfoKeyA exclude terminators; two spare bytes make room for
    // the name's terminator and for data stored without one.
    std::vector<char> name(maxName + 2), data(maxData + 2);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()),
              type = 0;
        LONG rc = RegEnumValueA(k.get(), i, name.data(), &nameLength, nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &dataSize);
        if (rc == ERROR_MORE_DATA) { // grew meanwhile: once more with room for it
            // Value names are at most 16383 characters, so 16384 holds any of them with the
            // terminator.
            name.resize(std::max<std::size_t>(name.size(), 16384));
            data.resize(std::max<std::size_t>(data.size(), dataSize + 2));
            nameLength = static_cast<DWORD>(name.size());
            dataSize = static_cast<DWORD>(data.size());
            rc = RegEnumValueA(k.get(), i, name.data(), &nameLength, nullptr, &type,
                               reinterpret_cast<BYTE*>(data.data()), &dataSize);
        }
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        // Any other error ends the listing and returns the values gathered so far.
        if (rc != ERROR_SUCCESS)
            break;
        // Values that are not strings are skipped, matching Read.
        if (IsString(type))
            values.push_back({std::string(name.data(), nameLength), TextOf(data, dataSize)});
    }
    return values;
}

} // namespace vp::win32
