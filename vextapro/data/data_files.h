// The data files as the data lists read them: whole files of the data directory and the names in
// it. The Win32 adapter reads the disk (data/win32/data_files_win.h); tests keep files in memory.
// Both calls may come from the start-up load's worker thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vp {

class DataFiles {
public:
    virtual ~DataFiles() = default;
    // The file's bytes; nothing when there is no such file. Raises VpError with the system's
    // message when it exists but cannot be read.
    virtual std::optional<std::string> ReadWholeFile(const std::string& path) = 0;
    // The names (without path) of the files in a directory, in no particular order; none when the
    // directory cannot be read.
    virtual std::vector<std::string> FileNames(const std::string& dir) = 0;
};

// Hands work to the GUI thread: a worker thread posts what it has finished, and the task runs on
// the GUI thread when its messages are next processed. Post may be called from any thread.
class GuiThread {
public:
    virtual ~GuiThread() = default;
    virtual void Post(std::function<void()> task) = 0;
};

} // namespace vp
