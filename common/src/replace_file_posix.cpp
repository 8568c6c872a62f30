// ReplaceFileWhole elsewhere: written, flushed with fsync, renamed over the old file.
#include "common/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vp {

// Writes the bytes to path plus ".new", flushes them with fsync, then renames that file over path.
// It returns an empty string on success; otherwise it unlinks the temporary file and returns a
// message naming the step, the path and strerror's text.
std::string ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".new";
    const auto fail = [&](const char* what) {
        const std::string reason = std::strerror(errno);
        unlink(temporary.c_str());
        return std::string(what) + " " + path + ": " + reason;
    };
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return fail("Unable to write");
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t done = write(file, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried. Any other failure or a zero-byte write ends
        // the loop, and a short write advances the view so the remainder goes out next.
        if (done < 0 && errno == EINTR)
            continue;
        written = done > 0;
        if (written)
            bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    written = written && fsync(file) == 0;
    // errno is saved before close, which may overwrite it, so the message reports the write or
    // fsync failure.
    const int error = errno;
    close(file);
    if (!written) {
        errno = error;
        return fail("Unable to write");
    }
    if (rename(temporary.c_str(), path.c_str()) != 0)
        return fail("Unable to replace");
    return {};
}

} // namespace vp
