// The download window as the program shows it: a real window over WinINet and the program's
// worker threads, against the fixture web servers (an origin and a proxy, started around this
// program by with-fixtures).
#include "core/tests/core_fakes.h"
#include "core/tests/win/temp_dir.h"
#include "core/win32/background_work_win.h"
#include "downloads/roid_conversion.h"
#include "downloads/win32/roid_database_win.h"

#include "common/win32/http_get_wininet.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vp {
namespace {

// An unset variable reads as an empty string, which SetUp's assertion turns into the hint to run
// through the fixture wrapper.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ReadAll(const std::string& path) {
    // Binary mode, so the CR LF endings in the written dat file compare byte for byte.
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The text of the status bar's second panel of a window of this process.
std::string StatusPanel(HWND window) {
    // Panel 1 is the second panel; the result is empty when the window has no status bar.
    HWND status = FindWindowExA(window, nullptr, STATUSCLASSNAMEA, nullptr);
    if (!status)
        return {};
    char text[512] = "";
    // LOWORD of the reply is the text length; text that would not fit the 512-byte buffer with its
    // terminator gives an empty string instead.
    if (LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, 1, 0)) >= sizeof text)
        return {};
    SendMessageA(status, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    return text;
}

class DownloadWindowWin : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = Env("VP_FIXTURE_PORT");
        proxyPort_ = Env("VP_FIXTURE_PROXY_PORT");
        dir_ = Env("VP_FIXTURE_DIR");
        ASSERT_FALSE(port_.empty() || dir_.empty()) << "run through testbed/httpfixture/with-fixtures";
        // Clears any fault left in the faults file, so each test starts with a normal server.
        Faults("");
        out_ = temp_.Path() + "MySelvane.dat";
        // The output starts as kOld, so a failed or cancelled download shows as that content
        // surviving.
        testing::TempDir::WriteFile(out_, kOld);
    }
    void TearDown() override { Faults(""); }

    void Faults(const std::string& line) const {
        // Truncated each time: an empty line removes the fault, otherwise one line naming a path
        // and a fault is written.
        std::ofstream f(dir_ + "\\faults", std::ios::binary | std::ios::trunc);
        f << line << (line.empty() ? "" : "\n");
    }
    // The bytes the origin serves, so the expected dat file is converted from exactly the same
    // text.
    std::string Raw() const { return ReadAll(dir_ + "\\site\\html\\rawdata2.php"); }

    // Shows the window for `url` through `proxy`; a helper thread watches it and, once its status
    // text is `closeOn`, presses its close box. Returns the status text it showed last.
    std::string Show(const std::string& url, ProxyConfig proxy, const std::string& closeOn = "") {
        testing::CoreHarness h;
        win32::WindowBackgroundWork work({});
        Core core(h.Services(h.ini, &work), h.view);
        win32::WinInetHttpGet http;
        SystemDataFiles files;
        win32::Win32ConversionWindow view;
        // A real core with window-thread background work and WinINet; the callback records each
        // date the window reports as converted.
        TfmVextaConv window(core, http, files, {url, out_, proxy},
                            [this](const std::string& date) { converted_.push_back(date); });
        std::atomic<bool> done{false};
        std::string shown;
        // Finds the modal window by its caption every 20 ms and reads its status panel, posting
        // WM_CLOSE once that text equals closeOn, as a click on the close box would.
        std::thread watcher([&] {
            const std::string title = window.Caption.Text();
            while (!done) {
                HWND hwnd = FindWindowA(nullptr, title.c_str());
                if (hwnd) {
                    sawWindow_ = true;
                    shown = StatusPanel(hwnd);
                    if (!closeOn.empty() && shown == closeOn)
                        PostMessageA(hwnd, WM_CLOSE, 0, 0);
                }
                Sleep(20);
            }
        });
        // Blocks until the window closes, either by itself or through the watcher's message; only
        // then is the watcher told to stop.
        view.ShowModal(window);
        done = true;
        watcher.join();
        return window.StatusText.Text();
    }

    static constexpr char kOld[] = "(Old)\r\n[Nav]\r\n1.0 2.0 3.0 ice chip  <1>\r\n";
    testing::TempDir temp_;
    std::string port_, proxyPort_, dir_, out_;
    std::vector<std::string> converted_;
    bool sawWindow_ = false;
};

TEST_F(DownloadWindowWin, DownloadsConvertsReplacesTheFileAndClosesItself) {
    // An empty proxy config: the request goes straight to the origin on the fixture port.
    const std::string status = Show("http://127.0.0.1:" + port_ + "/html/rawdata2.php", {});
    EXPECT_TRUE(sawWindow_);
    EXPECT_EQ(status, "Data Conversion Complete!");
    EXPECT_EQ(ReadAll(out_), ConvertRoidDatabase(Raw()).datFile);
    EXPECT_EQ(converted_, std::vector<std::string>{"08-17-02"});
}

TEST_F(DownloadWindowWin, ThroughTheProxyTheRequestIsAnAbsoluteUriWithTheIndyAgent) {
    // The host ends in .invalid, so the download can only succeed through the proxy on 127.0.0.1.
    Show("http://roids.fixture.invalid/html/rawdata2.php", {"127.0.0.1", std::atoi(proxyPort_.c_str())});
    EXPECT_EQ(ReadAll(out_), ConvertRoidDatabase(Raw()).datFile);
    std::string log = ReadAll(dir_ + "\\proxy.log");
    // WinINet writes the default port into the URI, which is the same address.
    for (std::size_t at; (at = log.find("invalid:80/")) != std::string::npos;)
        log.erase(at + 7, 3);
    EXPECT_NE(log.find("GET http://roids.fixture.invalid/html/rawdata2.php HTTP/1.1\t"
                       "Mozilla/3.0 (compatible; Indy Library)\ttext/html, */*"),
              std::string::npos)
        << log;
}

TEST_F(DownloadWindowWin, AShortBodyLeavesTheOldFileAndTheWindowOpenUntilClosed) {
    Faults("/html/rawdata2.php short");
    const std::string failed = "Unable to Retrieve Data! Check Internet connection or proxy settings.";
    // The window does not close itself on the failure text; the watcher closes it once that text
    // shows.
    const std::string status = Show("http://127.0.0.1:" + port_ + "/html/rawdata2.php", {}, failed);
    EXPECT_EQ(status, failed);
    EXPECT_EQ(ReadAll(out_), kOld);
    EXPECT_TRUE(converted_.empty());
}

TEST_F(DownloadWindowWin, ClosedDuringAStalledTransferItReturnsAtOnceAndKeepsTheOldFile) {
    Faults("/html/rawdata2.php stall");
    const DWORD start = GetTickCount();
    // Closed while still connecting, so the stalled transfer must be abandoned rather than waited
    // for.
    const std::string status =
        Show("http://127.0.0.1:" + port_ + "/html/rawdata2.php", {}, "Connecting to 127.0.0.1.");
    EXPECT_LT(GetTickCount() - start, 10000u); // well before the transfer's time-out
    EXPECT_EQ(ReadAll(out_), kOld);
    EXPECT_TRUE(converted_.empty());
    (void)status;
}

} // namespace
} // namespace vp
