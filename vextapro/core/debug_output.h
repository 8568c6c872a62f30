// The system's debugger output (one line per notable step).
#pragma once

#include <string_view>

namespace vp {

class DebugOutput {
public:
    virtual ~DebugOutput() = default;
    virtual void Write(std::string_view line) = 0;
};

} // namespace vp
