/*
 * Checks whether a path names the game by ASCII-lowercasing its file name and comparing it byte by
 * byte with kGameExecutable.
 */
#include "process_name.h"

#include "common/paths.h"

namespace zeph {

bool IsGameExecutable(std::string_view path) {
    const std::string name = vp::FileNameOf(path);
    // Comparing lengths first keeps the index loop inside both strings.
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
