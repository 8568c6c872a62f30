// Worker threads of the program and the way back from them: each worker is a thread of its own
// that nobody waits for (a transfer stalled at the close ends with the process), and its tasks for
// the GUI thread wait in a queue that a message to a message-only window of this thread runs, from
// the main loop or from any modal loop.
#pragma once

#include "core/background_work.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace vp::win32 {

class WindowBackgroundWork final : public BackgroundWork {
public:
    // `report` shows an error that escaped a task (the standard error box).
    explicit WindowBackgroundWork(std::function<void(const std::string&)> report);
    // Tasks still waiting, and any that arrive later, are dropped.
    ~WindowBackgroundWork() override;
    WindowBackgroundWork(const WindowBackgroundWork&) = delete;
    WindowBackgroundWork& operator=(const WindowBackgroundWork&) = delete;

    void StartThread(std::function<void()> work) override;
    std::shared_ptr<GuiTaskQueue> GuiQueue() override { return queue_; }

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RunTasks();

    HWND window_ = nullptr;
    std::function<void(const std::string&)> report_;
    std::shared_ptr<GuiTaskQueue> queue_;
};

} // namespace vp::win32
