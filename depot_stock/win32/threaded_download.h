// The inventory download on a worker thread of its own: the HTTP GET runs there, and its events
// are posted to the window, whose thread hands them to the model (DownloadProgressed once the
// reply's head has arrived, DownloadFinished with the result). A request that is no longer the
// current one (the program moved on) is recognised by its number and its result dropped.
#pragma once

#include "model/main_form.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>

namespace vp::win32 {

inline constexpr UINT kDownloadProgressMessage = WM_APP + 2; // wParam: request number
inline constexpr UINT kDownloadFinishedMessage = WM_APP + 3; // wParam: request number, lParam: HttpResult*

class ThreadedDownload final : public depot::InventoryDownload {
public:
    // `makeClient` gives each request its own HTTP client, which its thread owns.
    using ClientFactory = std::function<std::unique_ptr<HttpGet>()>;
    ThreadedDownload(ClientFactory makeClient, HWND window);
    // A request still running is cancelled; its thread ends by itself.
    ~ThreadedDownload() override;
    ThreadedDownload(const ThreadedDownload&) = delete;
    ThreadedDownload& operator=(const ThreadedDownload&) = delete;

    void Start(const HttpRequest& request) override;
    void Cancel() override;

    // For the window's handlers of the two messages.
    bool IsCurrent(WPARAM requestNumber) const { return requestNumber == number_; }
    static std::unique_ptr<HttpResult> TakeResult(LPARAM lParam) {
        return std::unique_ptr<HttpResult>(reinterpret_cast<HttpResult*>(lParam));
    }

private:
    struct Job {
        std::atomic<bool> cancel{false};
    };

    ClientFactory makeClient_;
    HWND window_;
    std::shared_ptr<Job> job_;
    WPARAM number_ = 0;
};

} // namespace vp::win32
