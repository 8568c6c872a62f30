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

// The two texts for a directory that cannot be made, each as the program has always written it:
// the data and photo directories at start give "Cannot create director" and the path, with
// nothing between; the log directory, at the first logged line, "Cannot create directory: " and
// the path.
inline VpError CannotCreateDirector(const std::string& path) {
    return VpError("Cannot create director" + path);
}
inline VpError CannotCreateDirectory(const std::string& path) {
    return VpError("Cannot create directory: " + path);
}

// The standard conversion error of a text that should have been a whole number.
inline VpError NotAValidInteger(const std::string& text) {
    return VpError("'" + text + "' is not a valid integer value");
}

} // namespace vp
