// Fakes of the data lists' ports: files in memory (some unreadable, some that hold the reading
// thread until the test lets it go), and a GUI thread whose posted tasks run when the test says.
#pragma once

#include "data/data_files.h"

#include "core/error.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vp::testing {

class FakeDataFiles : public DataFiles {
public:
    std::optional<std::string> ReadWholeFile(const std::string& path) override {
        {
            std::unique_lock lock(mutex_);
            readers.insert(std::this_thread::get_id());
            if (path == held) {
                reached = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return !holding; });
            }
        }
        if (unreadable.count(path))
            throw VpError("I/O error 5: " + path);
        const auto f = files.find(path);
        return f == files.end() ? std::nullopt : std::optional<std::string>(f->second);
    }
    std::vector<std::string> FileNames(const std::string& dir) override {
        std::vector<std::string> names;
        for (const auto& [path, text] : files)
            if (path.rfind(dir, 0) == 0 && path.find('\\', dir.size()) == std::string::npos)
                names.push_back(path.substr(dir.size()));
        return names;
    }

    // Holds the thread that reads `path` until Release.
    void Hold(const std::string& path) {
        held = path;
        holding = true;
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reached; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        holding = false;
        changed_.notify_all();
    }

    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    std::set<std::thread::id> readers;
    std::string held;
    bool holding = false, reached = false;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

class QueuedGuiThread : public GuiThread {
public:
    void Post(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Runs what was posted so far; how many tasks that was.
    int RunPosted() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& t : tasks)
            t();
        return static_cast<int>(tasks.size());
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace vp::testing
