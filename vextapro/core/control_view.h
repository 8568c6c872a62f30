// What a feature asks of the window that shows its controls: the keyboard focus for one of them,
// and the standard error box for a failure that must not stop what the feature does next.
#pragma once

#include <string>

namespace vp {

class Control;

class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void Focus(const Control& control) = 0;
    virtual void ShowError(const std::string& text) = 0;
};

} // namespace vp
