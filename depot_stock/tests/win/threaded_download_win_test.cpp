// The download's worker thread: the request runs there, and the window's thread gets the head's
// arrival once and then the result, numbered so that a result of an abandoned request is known.
#include "win32/threaded_download.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

namespace vp::win32 {
namespace {

// Calls progress for the head, waits until released, then calls it for the body: a false answer
// there ends the transfer as cancelled.
struct GatedHttp : HttpGet {
    // Holds the event handle without owning it; the test's Gate closes it.
    explicit GatedHttp(HANDLE gate) : gate(gate) {}
    // Reports the head (0 of 5) before blocking on the gate, so the window thread can see the
    // head's arrival while this worker is still inside the request. A Cancel issued while it waits
    // shows up at the second progress call.
    HttpResult Get(const HttpRequest& request, const HttpProgress& progress) override {
        if (!progress(0, 5))
            return {false, 200, "", "cancelled"};
        // The timeout keeps a test whose gate is never set from hanging. After 10 s the transfer
        // simply goes on.
        WaitForSingleObject(gate, 10000);
        if (!progress(5, 5))
            return {false, 200, "", "cancelled"};
        // The body echoes the URL so a test can tell which request produced a result.
        return {true, 200, request.url, ""};
    }
    HANDLE gate;
};

// One record per message received by the window. `number` is the message's wParam, the request
// number that IsCurrent is asked about.
struct Event {
    UINT message;
    WPARAM number;
    std::string body, error;
};

class Receiver {
public:
    Receiver() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // The user data is zero until the constructor stores `this` after CreateWindowExA
            // returns, so messages sent during creation go only to DefWindowProcA.
            auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            if (self && msg == kDownloadProgressMessage)
                self->events.push_back({msg, wParam, "", ""});
            else if (self && msg == kDownloadFinishedMessage) {
                // The result travels in lParam and is taken here for every finished message,
                // current or not.
                const auto result = ThreadedDownload::TakeResult(lParam);
                self->events.push_back({msg, wParam, result->body, result->error});
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        };
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ThreadedDownloadTest";
        RegisterClassA(&wc);
        // HWND_MESSAGE makes a message-only window: it is never shown but still receives posted
        // messages.
        hwnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               nullptr);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Receiver() { DestroyWindow(hwnd); }
    // Pumps messages until `count` finished results arrived (or 10 s passed).
    bool WaitFinished(int count) {
        const DWORD start = GetTickCount();
        // Unsigned subtraction keeps the elapsed time right even if GetTickCount wraps past zero
        // during the wait.
        while (GetTickCount() - start < 10000) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            int finished = 0;
            for (const auto& e : events)
                finished += e.message == kDownloadFinishedMessage;
            if (finished >= count)
                return true;
            // With no handles and QS_ALLINPUT this sleeps up to 50 ms, or until a message arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    }
    HWND hwnd = nullptr;
    std::vector<Event> events;
};

HttpRequest Request(const char* url) {
    HttpRequest request;
    request.url = url;
    return request;
}

struct Gate {
    // Manual reset, initially unsignalled: once set it stays set, so every request waiting on it
    // passes, the first and the second alike.
    HANDLE h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Gate() { CloseHandle(h); }
};

TEST(ThreadedDownload, TheHeadIsReportedOnceThenTheResult) {
    Gate gate;
    Receiver receiver;
    ThreadedDownload download([&] { return std::make_unique<GatedHttp>(gate.h); }, receiver.hwnd);
    download.Start(Request("http://x/one"));
    // The gate is opened only after Start, so the head report is already queued when the body's
    // progress call runs.
    SetEvent(gate.h);
    ASSERT_TRUE(receiver.WaitFinished(1));
    // The second progress call, (5, 5), must post nothing, because the head has already been
    // reported.
    ASSERT_EQ(receiver.events.size(), 2u) << "one head report, one result";
    EXPECT_EQ(receiver.events[0].message, kDownloadProgressMessage);
    EXPECT_EQ(receiver.events[1].body, "http://x/one");
    EXPECT_TRUE(download.IsCurrent(receiver.events[1].number));
}

TEST(ThreadedDownload, ACancelledRequestFinishesAsCancelledAndAnAbandonedOneIsNotCurrent) {
    Gate gate;
    Receiver receiver;
    ThreadedDownload download([&] { return std::make_unique<GatedHttp>(gate.h); }, receiver.hwnd);
    download.Start(Request("http://x/first"));
    // After Cancel, the first request's next progress call answers false, so its result carries
    // the "cancelled" error.
    download.Cancel();
    download.Start(Request("http://x/second")); // the first is abandoned
    SetEvent(gate.h);
    ASSERT_TRUE(receiver.WaitFinished(2));
    std::vector<Event> finished;
    for (const auto& e : receiver.events)
        if (e.message == kDownloadFinishedMessage)
            finished.push_back(e);
    ASSERT_EQ(finished.size(), 2u);
    for (const auto& e : finished) {
        // Only the latest Start's number is current, so this sorts the two results into the second
        // request and the abandoned first one.
        if (download.IsCurrent(e.number))
            EXPECT_EQ(e.body, "http://x/second");
        else
            EXPECT_EQ(e.error, "cancelled") << "the first request ended at its next piece";
    }
    EXPECT_NE(finished[0].number, finished[1].number);
}

} // namespace
} // namespace vp::win32
