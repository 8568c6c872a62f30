// Starting programs and opening documents the way the desktop does (shell execution).
#pragma once

#include <string>

namespace vp {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens `file` (a program runs, a document opens in its associated viewer) with `params`
    // and `workDir` as the working directory. False when the shell refused; the shell itself
    // reports the reason to the user.
    virtual bool Execute(const std::string& file, const std::string& params, const std::string& workDir) = 0;
};

} // namespace vp
