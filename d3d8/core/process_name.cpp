#include "process_name.h"

namespace zeph {

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsGameExecutable(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    if (name.size() != kGameExecutable.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kGameExecutable[i])
            return false;
    }
    return true;
}

} // namespace zeph
