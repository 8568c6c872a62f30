// Windows paths as text (backslash or slash as separator), for the tray program and the proxy.
#pragma once

#include <string>
#include <string_view>

namespace vp {

// The directory part including its trailing separator ("C:\Games\" of "C:\Games\sl.exe");
// empty when there is none.
inline std::string DirectoryOf(std::string_view path) {
    const auto at = path.find_last_of("\\/");
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

inline std::string FileNameOf(std::string_view path) {
    const auto at = path.find_last_of("\\/");
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// `path` with its extension (if any) replaced by `extension` (".ini").
inline std::string ChangeExtension(std::string_view path, std::string_view extension) {
    const auto dot = path.find_last_of('.');
    const auto sep = path.find_last_of("\\/");
    const bool hasExt = dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep);
    return std::string(hasExt ? path.substr(0, dot) : path) + std::string(extension);
}

} // namespace vp
