/*
 * Runs each inventory GET on a detached thread and reports back only by posting messages to the
 * window, tagged with the request's number.
 */
#include "threaded_download.h"

#include <thread>

namespace vp::win32 {

ThreadedDownload::ThreadedDownload(ClientFactory makeClient, HWND window)
    : makeClient_(std::move(makeClient)), window_(window) {}

ThreadedDownload::~ThreadedDownload() {
    Cancel();
}

void ThreadedDownload::Start(const HttpRequest& request) {
    // Each Start raises the cancel flag of the previous job first.
    Cancel(); // a request still running is no longer wanted
    auto job = std::make_shared<Job>();
    std::shared_ptr<HttpGet> client = makeClient_();
    const WPARAM number = ++number_;
    const HWND window = window_;
    std::thread([job, client, request, number, window] {
        bool headSeen = false;
        // The progress callback posts a single message on the first call; returning false once
        // cancelled asks the client to stop.
        auto result = std::make_unique<HttpResult>(client->Get(request, [&](long long, long long) {
            if (!headSeen) {
                headSeen = true;
                PostMessageA(window, kDownloadProgressMessage, number, 0);
            }
            return !job->cancel.load();
        }));
        // If posting fails, the result stays owned here and is deleted when the thread ends.
        if (PostMessageA(window, kDownloadFinishedMessage, number, reinterpret_cast<LPARAM>(result.get())))
            result.release(); // the window owns it now
    }).detach();
    // The previous job's flag has already been raised above, so replacing job_ here drops only
    // this object's reference to it.
    job_ = std::move(job);
}

void ThreadedDownload::Cancel() {
    if (job_)
        job_->cancel = true;
}

} // namespace vp::win32
