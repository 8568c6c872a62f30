// The data lists' ports on Windows: the data files read from the disk, and the hand-over of a
// worker's results to the GUI thread through a message of a hidden window of its own.
#pragma once

#include "data/data_files.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace vp::win32 {

class Win32DataFiles final : public DataFiles {
public:
    std::optional<std::string> ReadWholeFile(const std::string& path) override;
    std::vector<std::string> FileNames(const std::string& dir) override;
};

// A message-only window made on the GUI thread; Post queues the task and posts the window a
// message, whose handling (in the GUI thread's message loop) runs the queued tasks in order.
class WindowGuiThread final : public GuiThread {
public:
    explicit WindowGuiThread(HINSTANCE instance);
    ~WindowGuiThread() override;
    WindowGuiThread(const WindowGuiThread&) = delete;
    WindowGuiThread& operator=(const WindowGuiThread&) = delete;

    void Post(std::function<void()> task) override;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RunPosted();

    HWND hwnd_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace vp::win32
