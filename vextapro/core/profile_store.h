// One settings file in the standard profile (INI) format. Every call reads or writes the file
// itself: there is no cache, so a value written by one handler is what the next read sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vp {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // The value of section/key, or `fallback` when the key is missing. An existing empty key
    // gives an empty text.
    virtual std::string Read(std::string_view section, std::string_view key, std::string_view fallback) = 0;
    // False when the system refuses the write (read-only file, missing directory).
    virtual bool Write(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual bool DeleteKey(std::string_view section, std::string_view key) = 0;
    // The key names of a section, in file order.
    virtual std::vector<std::string> Keys(std::string_view section) = 0;
    // Full path of the file, for messages.
    virtual std::string Path() const = 0;
};

} // namespace vp
