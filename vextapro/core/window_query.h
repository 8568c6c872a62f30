// Questions about the other top-level windows on the desktop (the game's window, add-ons).
#pragma once

#include <cstdint>
#include <string_view>

namespace vp {

using WindowId = std::uintptr_t; // 0 = no window

class WindowQuery {
public:
    virtual ~WindowQuery() = default;
    // A top-level window whose title is exactly `title` (class not considered), or 0.
    virtual WindowId FindTopLevel(std::string_view title) = 0;
    // The window that has the user's attention, or 0.
    virtual WindowId Foreground() = 0;
};

} // namespace vp
