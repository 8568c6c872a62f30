// The program's worker threads: their tasks come back through the thread's message loop, and
// nothing arrives once the adapter has gone.
#include "core/win32/background_work_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vp {
namespace {

// Dispatches this thread's messages until `done` or `ms` milliseconds have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
    return true;
}

TEST(BackgroundWorkWin, AWorkersTasksRunOnTheWindowsThreadInTheirOrder) {
    std::vector<std::string> errors;
    win32::WindowBackgroundWork work([&](const std::string& e) { errors.push_back(e); });
    WorkerThread worker(work);
    const DWORD gui = GetCurrentThreadId();
    std::vector<DWORD> threads;
    std::vector<int> order;
    bool terminated = false;
    worker.Start(
        [&](const WorkerJob& job) {
            for (int i = 0; i < 50; ++i)
                job.Post([&, i] {
                    order.push_back(i);
                    threads.push_back(GetCurrentThreadId());
                });
            job.Post([] { throw std::runtime_error("a failing task"); });
        },
        [&] { terminated = true; });
    ASSERT_TRUE(PumpUntil([&] { return terminated; }));
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    for (DWORD t : threads)
        EXPECT_EQ(t, gui);
    EXPECT_EQ(errors, std::vector<std::string>{"a failing task"}); // reported; the rest still ran
}

TEST(BackgroundWorkWin, TasksPushedAfterTheAdapterHasGoneAreDropped) {
    std::shared_ptr<GuiTaskQueue> queue;
    {
        win32::WindowBackgroundWork work({});
        queue = work.GuiQueue();
        EXPECT_TRUE(queue->Push([] {}));
    }
    bool ran = false;
    EXPECT_FALSE(queue->Push([&] { ran = true; }));
    PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace vp
