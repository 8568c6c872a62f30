// ReplaceFileWhole on Windows: written, flushed with FlushFileBuffers, moved over the old file
// with MoveFileEx (replace existing, write through).
#include "common/replace_file.h"

#include <windows.h>

#include <algorithm>

namespace vp {
namespace {

// Turns a Windows error code into its system message, trimming the newline, carriage return and
// spaces FormatMessageA leaves at the end; when no text comes back it yields "system error " and
// the number, such as "system error 5".
std::string SystemMessage(DWORD code) {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                   0, text, sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "system error " + std::to_string(code) : message;
}

} // namespace

// Same contract as on POSIX: write path plus ".new", flush it with FlushFileBuffers, then move it
// over path with MoveFileExA, replacing any existing file; on failure the temporary is deleted and
// the message carries the system text.
std::string ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".new";
    const auto fail = [&](const char* what) {
        const std::string reason = SystemMessage(GetLastError());
        DeleteFileA(temporary.c_str());
        return std::string(what) + " " + path + ": " + reason;
    };
    // Share mode 0 keeps other openers out while the temporary is written, and CREATE_ALWAYS
    // truncates a leftover temporary.
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail("Unable to write");
    bool written = true;
    while (written && !bytes.empty()) {
        // Each WriteFile gets at most 1 << 20 bytes, so 3000000 bytes go out as 1048576, 1048576
        // and 902848; a write shorter than its piece counts as failure.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD done = 0;
        written = WriteFile(file, bytes.data(), piece, &done, nullptr) && done == piece;
        bytes.remove_prefix(done);
    }
    written = written && FlushFileBuffers(file);
    // The error is captured before CloseHandle can change it and restored so fail reports the
    // write or flush error.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!written) {
        SetLastError(error);
        return fail("Unable to write");
    }
    if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail("Unable to replace");
    return {};
}

} // namespace vp
