// Replacing a file as a whole: the new content goes to a temporary file beside it (the name with
// ".new" appended), is flushed to the disk, and then takes the old file's place in one step. A
// failure at any point leaves the old file as it was and removes the temporary one, so a reader
// finds either the old content or the new, never a mix or a stump.
#pragma once

#include <string>
#include <string_view>

namespace vp {

// Empty on success, else why it failed (with the system's reason).
std::string ReplaceFileWhole(const std::string& path, std::string_view bytes);

} // namespace vp
