// An HTTP client for the unit tests: answers each address from a table (a body, or a failure),
// reports the body's progress in pieces as a real transfer does, records every request, and can
// stall a transfer until the test releases it. Safe to call from worker threads.
#pragma once

#include "common/http_get.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vp::testing {

class FakeHttpGet : public HttpGet {
public:
    struct Reply {
        HttpResult result;
        bool lengthKnown = true; // the reply announces its length
        bool stall = false;      // hangs until Release, then fails as a time-out does
    };

    // The address answers with `body` (status 200).
    void Serve(const std::string& url, std::string body, bool lengthKnown = true) {
        std::lock_guard<std::mutex> lock(mutex_);
        Reply& r = replies_[url];
        r = {};
        r.result.ok = true;
        r.result.status = 200;
        r.result.body = std::move(body);
        r.lengthKnown = lengthKnown;
    }
    // The address answers with `body` of the type `contentType` (status 200).
    void ServeTyped(const std::string& url, std::string body, std::string contentType) {
        Serve(url, std::move(body));
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[url].result.contentType = std::move(contentType);
    }
    // The address fails with `error` (and the status, when one arrived).
    void Fail(const std::string& url, std::string error, int status = 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        Reply& r = replies_[url];
        r = {};
        r.result.error = std::move(error);
        r.result.status = status;
    }
    // The address accepts the request and then sends nothing.
    void Stall(const std::string& url) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[url] = {};
        replies_[url].stall = true;
    }
    // Every stalled transfer ends (as its time-out would end it).
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    HttpResult Get(const HttpRequest& request, const HttpProgress& progress = {}) override {
        Reply reply;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back(request);
            changed_.notify_all();
            const auto r = replies_.find(request.url);
            if (r == replies_.end()) {
                HttpResult refused;
                refused.error = "could not connect to the server";
                return refused;
            }
            reply = r->second;
            if (reply.stall) {
                changed_.wait(lock, [this] { return released_; });
                HttpResult timedOut;
                timedOut.error = "the server did not answer in time";
                return timedOut;
            }
        }
        if (!reply.result.ok)
            return reply.result;
        const std::string& body = reply.result.body;
        if (body.size() > request.maxBodyBytes) {
            HttpResult tooLarge;
            tooLarge.status = 200;
            tooLarge.error = "the reply is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
            return tooLarge;
        }
        const long long total = reply.lengthKnown ? static_cast<long long>(body.size()) : -1;
        if (progress && !progress(0, total))
            return Cancelled();
        for (std::size_t got = 0; got < body.size();) {
            got = std::min(body.size(), got + kPiece);
            if (progress && !progress(static_cast<long long>(got), total))
                return Cancelled();
        }
        return reply.result;
    }

    std::vector<HttpRequest> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& r : Requests())
            urls.push_back(r.url);
        return urls;
    }
    // Waits until `count` requests have arrived (for tests with real threads).
    bool WaitForRequests(std::size_t count, unsigned ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                                 [&] { return requests_.size() >= count; });
    }

    static constexpr std::size_t kPiece = 4096;

private:
    static HttpResult Cancelled() {
        HttpResult r;
        r.status = 200;
        r.error = "cancelled";
        return r;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Reply> replies_;
    std::vector<HttpRequest> requests_;
    bool released_ = false;
};

} // namespace vp::testing
