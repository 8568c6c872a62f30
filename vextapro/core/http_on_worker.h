// A transfer made on a worker thread with its progress handed to the GUI thread.
#pragma once

#include "core/background_work.h"

#include "common/http_get.h"

#include <functional>

namespace vp {

// `http` fetches `request` on the job's thread; `begin` (the expected size, -1 unknown) is posted
// when the body starts, `work` with every count received after that, and `end` when the transfer
// succeeded. A stop request of the job ends the transfer at its next piece.
inline HttpResult GetOnWorker(HttpGet& http, const HttpRequest& request, const WorkerJob& job,
                              std::function<void(long long expected)> begin,
                              std::function<void(long long received)> work, std::function<void()> end) {
    HttpResult result = http.Get(request, [&](long long received, long long total) {
        if (job.StopRequested())
            return false;
        if (received == 0)
            job.Post([begin, total] { begin(total); });
        else
            job.Post([work, received] { work(received); });
        return true;
    });
    if (result.ok)
        job.Post(std::move(end));
    return result;
}

} // namespace vp
