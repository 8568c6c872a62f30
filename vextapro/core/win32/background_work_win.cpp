#include "background_work_win.h"

#include <exception>
#include <thread>

namespace vp::win32 {

namespace {
constexpr char kClassName[] = "VextaProBackgroundWork";
constexpr UINT kRunTasksMessage = WM_APP + 10;
} // namespace

WindowBackgroundWork::WindowBackgroundWork(std::function<void(const std::string&)> report)
    : report_(std::move(report)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // fails harmlessly when already registered
    window_ = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // The handle is a plain value: a wake-up posted after the window has gone is simply lost.
    const HWND window = window_;
    queue_ = std::make_shared<GuiTaskQueue>([window] { PostMessageA(window, kRunTasksMessage, 0, 0); });
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WindowBackgroundWork::~WindowBackgroundWork() {
    queue_->Close();
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void WindowBackgroundWork::StartThread(std::function<void()> work) {
    std::thread(std::move(work)).detach();
}

LRESULT CALLBACK WindowBackgroundWork::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kRunTasksMessage) {
        if (auto* self = reinterpret_cast<WindowBackgroundWork*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            self->RunTasks();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A task that fails is reported and the tasks after it still run.
void WindowBackgroundWork::RunTasks() {
    for (;;) {
        try {
            queue_->RunPending();
            return;
        } catch (const std::exception& e) {
            if (report_)
                report_(e.what());
        }
    }
}

} // namespace vp::win32
