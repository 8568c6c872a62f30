// Worker threads for the unit tests: ManualBackgroundWork runs the workers and the tasks they
// post only when the test says so, on the test's own thread, so that every hand-off can be looked
// at in between; ThreadedBackgroundWork runs real threads (joined when it goes) for the tests of
// what happens while a worker is still busy.
#pragma once

#include "core/background_work.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vp::testing {

class ManualBackgroundWork : public BackgroundWork {
public:
    void StartThread(std::function<void()> work) override { threads.push_back(std::move(work)); }
    std::shared_ptr<GuiTaskQueue> GuiQueue() override { return queue; }

    // Runs the workers started so far, each to its end, in the order started; the number run.
    int RunThreads() {
        int run = 0;
        while (!threads.empty()) {
            auto work = std::move(threads.front());
            threads.pop_front();
            work();
            ++run;
        }
        return run;
    }
    // Runs the tasks the workers have posted, as the GUI thread's message loop does.
    int RunPosted() { return queue->RunPending(); }
    // Workers and posted tasks until nothing is left.
    void Settle() {
        while (RunThreads() + RunPosted() > 0) {
        }
    }

    std::deque<std::function<void()>> threads; // started, not yet run
    std::shared_ptr<GuiTaskQueue> queue = std::make_shared<GuiTaskQueue>();
};

class ThreadedBackgroundWork : public BackgroundWork {
public:
    ~ThreadedBackgroundWork() override {
        for (auto& t : threads_)
            t.join();
    }
    void StartThread(std::function<void()> work) override { threads_.emplace_back(std::move(work)); }
    std::shared_ptr<GuiTaskQueue> GuiQueue() override { return queue; }

    // Runs the posted tasks as they come, until `done` holds or `ms` milliseconds have passed.
    bool RunUntil(const std::function<bool()>& done, unsigned ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            queue->WaitForTask(10);
            queue->RunPending();
        }
        return true;
    }

    std::shared_ptr<GuiTaskQueue> queue = std::make_shared<GuiTaskQueue>();

private:
    std::vector<std::thread> threads_;
};

} // namespace vp::testing
