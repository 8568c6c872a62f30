// The worker component: one job at a time, its terminate after everything it posted, the stop
// request, and the close's abandon, after which nothing of the job reaches the GUI thread.
#include "core/background_work.h"
#include "core/tests/background_fakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::ManualBackgroundWork;
using testing::ThreadedBackgroundWork;

TEST(WorkerThread, RunsOneJobAtATimeAndItsTerminateAfterWhatItPosted) {
    ManualBackgroundWork work;
    WorkerThread worker(work);
    std::vector<std::string> seen;
    ASSERT_TRUE(worker.Start(
        [&](const WorkerJob& job) {
            seen.push_back("execute");
            job.Post([&] { seen.push_back("progress"); });
        },
        [&] {
            seen.push_back(worker.Running() ? "terminate, still running" : "terminate");
            // The terminate may start the next job.
            EXPECT_TRUE(worker.Start([](const WorkerJob&) {}, [&] { seen.push_back("second"); }));
        }));
    EXPECT_TRUE(worker.Running());
    EXPECT_FALSE(worker.Start([&](const WorkerJob&) { seen.push_back("refused"); }, {}));
    EXPECT_TRUE(seen.empty()); // nothing runs before the thread does
    work.RunThreads();
    EXPECT_EQ(seen, std::vector<std::string>{"execute"});
    work.Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"execute", "progress", "terminate", "second"}));
    EXPECT_FALSE(worker.Running());
}

TEST(WorkerThread, AnAbandonedJobHandsOverNothingMoreAndTheWorkerIsFreeAgain) {
    ManualBackgroundWork work;
    std::vector<std::string> seen;
    {
        WorkerThread worker(work);
        bool stopSeen = false;
        worker.Start(
            [&](const WorkerJob& job) {
                stopSeen = job.StopRequested();
                job.Post([&] { seen.push_back("progress"); });
            },
            [&] { seen.push_back("terminate"); });
        worker.Abandon();
        EXPECT_FALSE(worker.Running());
        work.RunThreads();
        EXPECT_TRUE(stopSeen);
        EXPECT_TRUE(worker.Start([](const WorkerJob&) {}, [&] { seen.push_back("next"); }));
        work.Settle();
        EXPECT_EQ(seen, std::vector<std::string>{"next"});
        // A worker that goes away abandons its job: its posts may come after it is gone.
        worker.Start([&](const WorkerJob& job) { job.Post([&] { seen.push_back("late"); }); },
                     [&] { seen.push_back("late terminate"); });
    }
    work.Settle();
    EXPECT_EQ(seen, std::vector<std::string>{"next"});
}

TEST(WorkerThread, StopRequestsAndFailuresStillEndInTheTerminate) {
    ManualBackgroundWork work;
    WorkerThread worker(work);
    bool stopSeen = false, terminated = false;
    worker.Start([&](const WorkerJob& job) { stopSeen = job.StopRequested(); }, [&] { terminated = true; },
                 /*stopNow=*/true);
    work.Settle();
    EXPECT_TRUE(stopSeen);
    EXPECT_TRUE(terminated);

    terminated = false;
    worker.Start([](const WorkerJob&) { throw std::runtime_error("out of memory"); },
                 [&] { terminated = true; });
    work.Settle();
    EXPECT_TRUE(terminated);

    worker.Start([&](const WorkerJob& job) { stopSeen = job.StopRequested(); }, {});
    stopSeen = false;
    worker.RequestStop();
    work.Settle();
    EXPECT_TRUE(stopSeen);
}

TEST(GuiTaskQueue, KeepsTheOrderWhenATaskRunsTheLoopItselfAndWakesThatLoop) {
    int wakes = 0;
    auto queue = std::make_shared<GuiTaskQueue>([&] { ++wakes; });
    std::vector<int> order;
    queue->Push([&] {
        order.push_back(1);
        // A modal loop inside a task: a new task wakes it, and the older ones run first.
        queue->Push([&] { order.push_back(3); });
        queue->RunPending();
        order.push_back(4);
    });
    queue->Push([&] { order.push_back(2); });
    EXPECT_EQ(wakes, 1); // one wake-up until the queue is run
    queue->RunPending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(wakes, 2);

    queue->Close();
    EXPECT_FALSE(queue->Push([&] { order.push_back(5); }));
    EXPECT_EQ(queue->RunPending(), 0);
}

// A worker really running elsewhere: the close does not wait for it, and what it posts after
// the close never runs.
TEST(WorkerThread, TheCloseDoesNotWaitForABusyWorker) {
    ThreadedBackgroundWork work;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<bool> started{false}, sawStop{false};
    bool terminated = false;
    {
        WorkerThread worker(work);
        worker.Start(
            [&](const WorkerJob& job) {
                started = true;
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [&] { return release; });
                sawStop = job.StopRequested();
                job.Post([&] { terminated = true; });
            },
            [&] { terminated = true; });
        while (!started)
            std::this_thread::yield();
        worker.Abandon(); // returns while the job still waits
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    EXPECT_FALSE(work.RunUntil([&] { return terminated; }, 300));
    EXPECT_TRUE(sawStop);
}

} // namespace
} // namespace vp
