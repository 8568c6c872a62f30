// Timers of the model on Windows: SetTimer on a message-only window of their own, so they fire
// from the thread's message loop (and from every modal loop, as window timers do).
#pragma once

#include "core/timer.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>

namespace vp::win32 {

class WindowTimerHost final : public TimerHost {
public:
    // `report` shows an error that escaped a timer's handler.
    explicit WindowTimerHost(std::function<void(const std::string&)> report);
    ~WindowTimerHost() override;
    WindowTimerHost(const WindowTimerHost&) = delete;
    WindowTimerHost& operator=(const WindowTimerHost&) = delete;

    void Arm(Timer& timer, unsigned interval_ms) override;
    void Disarm(Timer& timer) override;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Fire(UINT_PTR id);

    HWND window_ = nullptr;
    std::function<void(const std::string&)> report_;
    std::map<Timer*, UINT_PTR> ids_;
    std::map<UINT_PTR, Timer*> timers_;
    UINT_PTR nextId_ = 1;
};

} // namespace vp::win32
