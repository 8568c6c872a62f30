#include "timer.h"

namespace vp {

Timer::Timer(TimerHost& host, std::string name, unsigned interval_ms, bool enabled)
    : host_(host), name_(std::move(name)), interval_(interval_ms) {
    SetEnabled(enabled);
}

Timer::~Timer() {
    if (enabled_)
        host_.Disarm(*this);
}

void Timer::SetInterval(unsigned interval_ms) {
    if (interval_ms == interval_)
        return;
    interval_ = interval_ms;
    if (enabled_) {
        if (interval_ == 0)
            host_.Disarm(*this);
        else
            host_.Arm(*this, interval_);
    }
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled_ && interval_ > 0)
        host_.Arm(*this, interval_);
    else if (!enabled_)
        host_.Disarm(*this);
}

void Timer::Fire() {
    if (enabled_ && OnTimer)
        OnTimer();
}

} // namespace vp
