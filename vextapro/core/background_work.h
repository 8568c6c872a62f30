// Work away from the GUI thread. BackgroundWork is the port: it starts worker threads and carries
// tasks from them back to the GUI thread (a posted message in the program, a queue the test runs
// in the tests). WorkerThread is the program's worker component on top of it: one job at a time,
// started with an execute function (on the worker) and a terminate function (on the GUI thread
// once the job has ended), a stop request the job reads between its steps, and the abandon of
// the close, after which nothing of the job reaches the GUI thread any more.
//
// A job shares nothing with the GUI thread but what it was given when it started (by value) and
// its stop request; everything it produces goes back through a posted task. It may outlive the
// feature that started it (a stalled transfer ends at its time-out, after the program has
// closed), so it owns everything it touches.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vp {

// Tasks on their way to the GUI thread, shared by it and the worker threads (which may outlive
// it). `wake` is called when a task arrives and no wake-up is pending since the last RunPending
// (the adapter posts its message); the GUI thread runs them with RunPending. After Close every
// task is dropped.
class GuiTaskQueue {
public:
    explicit GuiTaskQueue(std::function<void()> wake = {}) : wake_(std::move(wake)) {}
    // Callable from any thread. False when the queue is closed (the task is dropped).
    bool Push(std::function<void()> task);
    // Runs the tasks waiting now, in their order (on the GUI thread); the number run.
    int RunPending();
    // Waits up to `ms` milliseconds for a task to be waiting (for loops without a window).
    bool WaitForTask(unsigned ms);
    void Close();

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> tasks_;
    std::function<void()> wake_;
    bool wakePending_ = false;
    bool closed_ = false;
};

class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    // Runs `work` on a new worker thread, which ends by itself when `work` returns.
    virtual void StartThread(std::function<void()> work) = 0;
    // The way back to the GUI thread, for a worker to keep: its tasks run from the GUI thread's
    // message loop in the order pushed; once that loop has ended they are dropped unrun.
    virtual std::shared_ptr<GuiTaskQueue> GuiQueue() = 0;
};

// The stop and abandon state of one job, shared by its worker and the GUI thread.
struct WorkerJobState {
    std::atomic<bool> stop{false};
    std::atomic<bool> abandoned{false};
};

// What a running job sees of its worker.
class WorkerJob {
public:
    WorkerJob(std::shared_ptr<WorkerJobState> state, std::shared_ptr<GuiTaskQueue> queue)
        : state_(std::move(state)), queue_(std::move(queue)) {}
    // The job is asked to stop: it ends as soon as it can, handing over nothing more.
    bool StopRequested() const { return state_->stop.load(); }
    // The stop request itself, for a loop that tests it between its steps.
    const std::atomic<bool>& StopFlag() const { return state_->stop; }
    // `task` runs on the GUI thread, unless the job has been abandoned by then.
    void Post(std::function<void()> task) const;

private:
    std::shared_ptr<WorkerJobState> state_;
    std::shared_ptr<GuiTaskQueue> queue_;
};

class WorkerThread {
public:
    using Execute = std::function<void(const WorkerJob&)>;

    explicit WorkerThread(BackgroundWork& work) : work_(work) {}
    // Abandons a job that still runs.
    ~WorkerThread() { Abandon(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // A job runs (from Start until its terminate has run, or until it is abandoned).
    bool Running() const { return state_ != nullptr; }
    // Starts `execute` on a worker thread; `terminate` runs on the GUI thread after it has
    // returned (also when it failed with an exception). False, and nothing started, while a job
    // runs. `stopNow` starts the job with its stop request already set (the program is closing).
    bool Start(Execute execute, std::function<void()> terminate, bool stopNow = false);
    // Asks the running job to stop at its next test.
    void RequestStop();
    // The close: the running job is asked to stop and nothing more of it reaches the GUI thread,
    // its terminate included; nobody waits for its thread, which ends by itself.
    void Abandon();

private:
    BackgroundWork& work_;
    std::shared_ptr<WorkerJobState> state_; // the running job's
};

} // namespace vp
