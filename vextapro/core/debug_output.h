// The system's debugger output (one line per notable step), and the program's trace on it.
#pragma once

#include <string_view>

namespace vp {

class DebugOutput {
public:
    virtual ~DebugOutput() = default;
    virtual void Write(std::string_view line) = 0;
};

// The program's debug lines: written only while debug output is on ("DebugOutput" ticked).
class DebugTrace {
public:
    DebugTrace(DebugOutput& output, const bool& debugOff) : output_(output), off_(debugOff) {}
    void operator()(std::string_view line) const {
        if (!off_)
            output_.Write(line);
    }

private:
    DebugOutput& output_;
    const bool& off_;
};

} // namespace vp
