// Timers of the program's features. A timer has an interval and an enabled state; a TimerHost
// makes it fire: SetTimer in the program, a manual clock in tests. Enabling an enabled timer
// changes nothing; stopping and starting again, or changing the interval of a running timer,
// starts a new period. A feature makes its timers itself, and only those it has a handler for.
#pragma once

#include <functional>
#include <string>

namespace vp {

class Timer;

class TimerHost {
public:
    virtual ~TimerHost() = default;
    // Fire `timer` every `interval_ms` from now on, replacing any earlier schedule of it.
    virtual void Arm(Timer& timer, unsigned interval_ms) = 0;
    virtual void Disarm(Timer& timer) = 0;
};

class Timer {
public:
    Timer(TimerHost& host, std::string name, unsigned interval_ms, bool enabled);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& Name() const { return name_; }
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned interval_ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void Start() { SetEnabled(true); }
    void Stop() { SetEnabled(false); }

    std::function<void()> OnTimer;

    // Called by the host when a period has passed.
    void Fire();

private:
    TimerHost& host_;
    std::string name_;
    unsigned interval_;
    bool enabled_ = false;
};

} // namespace vp
