#include "background_work.h"

#include <chrono>

namespace vp {

bool GuiTaskQueue::Push(std::function<void()> task) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_)
            return false;
        tasks_.push_back(std::move(task));
        wake = !wakePending_;
        wakePending_ = true;
    }
    arrived_.notify_all();
    if (wake && wake_)
        wake_();
    return true;
}

// One task at a time: a task that runs a message loop of its own (a modal window, a wait) runs
// the tasks after it from there, in their order, and a wake-up reaches that loop.
int GuiTaskQueue::RunPending() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wakePending_ = false;
    }
    int run = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (tasks_.empty())
                return run;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        ++run;
    }
}

bool GuiTaskQueue::WaitForTask(unsigned ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !tasks_.empty(); });
}

void GuiTaskQueue::Close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(tasks_);
    }
}

void WorkerJob::Post(std::function<void()> task) const {
    queue_->Push([state = state_, task = std::move(task)] {
        if (!state->abandoned)
            task();
    });
}

bool WorkerThread::Start(Execute execute, std::function<void()> terminate, bool stopNow) {
    if (state_)
        return false;
    auto state = std::make_shared<WorkerJobState>();
    state->stop = stopNow;
    state_ = state;
    // The terminate clears the running job first, so that it may start the next one.
    auto finish = [this, state, terminate = std::move(terminate)] {
        if (state_ == state)
            state_.reset();
        if (terminate)
            terminate();
    };
    work_.StartThread(
        [job = WorkerJob(state, work_.GuiQueue()), execute = std::move(execute), finish = std::move(finish)] {
            try {
                execute(job);
            } catch (...) {
                // The job's own results tell what it got; its terminate runs all the same.
            }
            job.Post(finish);
        });
    return true;
}

void WorkerThread::RequestStop() {
    if (state_)
        state_->stop = true;
}

void WorkerThread::Abandon() {
    if (!state_)
        return;
    state_->stop = true;
    state_->abandoned = true;
    state_.reset();
}

} // namespace vp
