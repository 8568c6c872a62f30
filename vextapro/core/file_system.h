// The files and directories the program keeps beside itself (Log\, Data\, Photo\).
#pragma once

#include "clock.h"

#include <optional>
#include <string>

namespace vp {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool DirectoryExists(const std::string& path) = 0;
    // Creates one directory level; false when it cannot (the parent missing, no access).
    virtual bool MakeDirectory(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Last-write time of a file in local time; nothing when the file is not there.
    virtual std::optional<LocalTime> FileDate(const std::string& path) = 0;
    // Creates `path` holding `text`, only if no file of that name exists: false when one does.
    // Other failures raise VpError with the system's message.
    virtual bool CreateNewFile(const std::string& path, const std::string& text) = 0;
    // Appends `text` to an existing file and flushes it; raises VpError with the system's
    // message when the file cannot be opened for appending.
    virtual void AppendToFile(const std::string& path, const std::string& text) = 0;
};

} // namespace vp
