#include "timer_host.h"

#include <exception>

namespace vp::win32 {

namespace {
constexpr char kClassName[] = "VextaProTimers";
}

WindowTimerHost::WindowTimerHost(std::function<void(const std::string&)> report)
    : report_(std::move(report)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // fails harmlessly when already registered
    window_ = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
}

WindowTimerHost::~WindowTimerHost() {
    if (window_)
        DestroyWindow(window_);
}

void WindowTimerHost::Arm(Timer& timer, unsigned interval_ms) {
    auto it = ids_.find(&timer);
    if (it == ids_.end()) {
        it = ids_.emplace(&timer, nextId_++).first;
        timers_[it->second] = &timer;
    }
    SetTimer(window_, it->second, interval_ms, nullptr);
}

void WindowTimerHost::Disarm(Timer& timer) {
    const auto it = ids_.find(&timer);
    if (it == ids_.end())
        return;
    KillTimer(window_, it->second);
    timers_.erase(it->second);
    ids_.erase(it);
}

void WindowTimerHost::Fire(UINT_PTR id) {
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return; // stopped after this tick was queued
    try {
        it->second->Fire();
    } catch (const std::exception& e) {
        if (report_)
            report_(e.what());
    }
}

LRESULT CALLBACK WindowTimerHost::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    } else if (msg == WM_TIMER) {
        if (auto* self = reinterpret_cast<WindowTimerHost*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            self->Fire(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace vp::win32
