// The program's one kind of failure: an error carrying the text the user sees. Handlers raise it,
// the window shows it in the standard error box, and the interrupted operation simply stops.
#pragma once

#include <stdexcept>
#include <string>

namespace vp {

class VpError : public std::runtime_error {
public:
    explicit VpError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace vp
