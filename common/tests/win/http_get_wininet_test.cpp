// The WinINet adapter of HttpGet against the fixture web servers (testbed/httpfixture): an origin
// and a proxy on loopback ports, started around this program by with-fixtures, which passes their
// ports and work folder in the environment. Each fault mode of the server is met once.
#include "common/win32/http_get_wininet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vp::HttpRequest;
using vp::HttpResult;
using Clock = std::chrono::steady_clock;

// An unset variable gives an empty string, which SetUp's assertion reports.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Each test gets its own WinInetHttpGet. The fault table is emptied before and after each test, so
// no test's faults reach the next one.
class HttpGetWinInet : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = Env("VP_FIXTURE_PORT");
        proxyPort_ = Env("VP_FIXTURE_PROXY_PORT");
        dir_ = Env("VP_FIXTURE_DIR");
        ASSERT_FALSE(port_.empty() || proxyPort_.empty() || dir_.empty())
            << "run through testbed/httpfixture/with-fixtures";
        // An empty list truncates the file, so no path has a fault.
        Faults({});
    }
    void TearDown() override { Faults({}); }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + port_ + path; }
    // Each request gets this agent and a 5 s time-out unless a test changes them.
    HttpRequest Request(const std::string& path) const {
        HttpRequest r;
        r.url = Url(path);
        r.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
        r.timeoutMs = 5000;
        return r;
    }
    // The fault table of both servers, replaced whole: lines of "PATH MODE...".
    void Faults(const std::vector<std::string>& lines) const {
        // The stream is truncated and closed when it goes out of scope, so the table is replaced
        // whole each time.
        std::ofstream f(dir_ + "\\faults", std::ios::binary | std::ios::trunc);
        for (const auto& line : lines)
            f << line << "\n";
    }
    void SiteFile(const std::string& path, const std::string& bytes) const {
        // Binary mode keeps "\n" from being written as "\r\n", so the bytes served are exactly
        // those given.
        std::ofstream f(dir_ + "\\site\\" + path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    // Each line records one request as the request line, agent and Accept header, separated by
    // tabs, as the expected strings show. Tests read the last line right after their request.
    std::vector<std::string> Log(const char* server) const {
        std::ifstream f(dir_ + "\\" + server + ".log", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(f, line);)
            lines.push_back(line);
        return lines;
    }
    std::string LastLogLine(const char* server) const {
        const auto lines = Log(server);
        return lines.empty() ? "" : lines.back();
    }

    std::string port_, proxyPort_, dir_;
    vp::win32::WinInetHttpGet http_;
};

// A request line with the default port taken out of its absolute URI (Wine's WinINet writes
// "host:80", Windows' does not; both mean the same).
std::string WithoutDefaultPort(std::string line) {
    const std::size_t port = line.find(":80/");
    if (port != std::string::npos && port < line.find(' ', line.find(' ') + 1))
        line.erase(port, 3);
    return line;
}

// Each byte value 0 through 255 in order, repeated times over: 300 repeats give 76800 bytes.
std::string AllByteValues(int times) {
    std::string s;
    for (int t = 0; t < times; ++t)
        for (int c = 0; c < 256; ++c)
            s.push_back(static_cast<char>(c));
    return s;
}

TEST_F(HttpGetWinInet, AFileArrivesByteForByteWithTheAgentAcceptAndVersionAsked) {
    // Every byte value, zero and those above 127 included, must come back unchanged.
    const std::string bytes = AllByteValues(300); // 76800 bytes: more than one read
    SiteFile("bytes.bin", bytes);
    HttpRequest r = Request("/bytes.bin?id=2.5_abc");
    const HttpResult got = http_.Get(r);
    EXPECT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.contentType, "application/octet-stream");
    EXPECT_TRUE(got.body == bytes) << "body of " << got.body.size() << " bytes differs";
    EXPECT_EQ(LastLogLine("origin"),
              "GET /bytes.bin?id=2.5_abc HTTP/1.1\tMozilla/3.0 (compatible; Indy Library)\ttext/html, */*");

    r = Request("/dblastchange.txt");
    // http10 turns the request line's version into HTTP/1.0.
    r.http10 = true;
    r.userAgent = "Mozilla/3.0 (compatible; Vexta)";
    const HttpResult old = http_.Get(r);
    EXPECT_TRUE(old.ok) << old.error;
    EXPECT_EQ(old.body, "08-17-02");
    EXPECT_EQ(old.contentType, "text/plain");
    EXPECT_EQ(LastLogLine("origin"),
              "GET /dblastchange.txt HTTP/1.0\tMozilla/3.0 (compatible; Vexta)\ttext/html, */*");
}

TEST_F(HttpGetWinInet, ErrorStatusesAndMissingFilesFailWithTheStatus) {
    // The faults force 404 and 500 on files that do exist, while the third path gives the server's
    // own 404. Each failure must leave the body empty and carry the status number in its error.
    Faults({"/dblastchange.txt 404", "/html/rawdata2.php 500"});
    const struct {
        const char* path;
        int status;
    } cases[] = {{"/dblastchange.txt", 404}, {"/html/rawdata2.php", 500}, {"/no/such/file.txt", 404}};
    for (const auto& c : cases) {
        const HttpResult got = http_.Get(Request(c.path));
        EXPECT_FALSE(got.ok) << c.path;
        EXPECT_EQ(got.status, c.status) << c.path;
        EXPECT_TRUE(got.body.empty()) << c.path;
        EXPECT_NE(got.error.find(std::to_string(c.status)), std::string::npos) << c.path << ": " << got.error;
    }
}

TEST_F(HttpGetWinInet, AStalledReplyFailsAtTheTimeOutBeforeOrAfterItsHeaders) {
    // "stall" and "stall-body" stall before and after the headers. The 1000 ms lower bound leaves
    // slack below the 1500 ms time-out, and the upper bound shows the request's time-out was used
    // rather than a much longer one.
    for (const char* mode : {"stall", "stall-body"}) {
        Faults({std::string("/html/rawdata2.php ") + mode});
        HttpRequest r = Request("/html/rawdata2.php");
        r.timeoutMs = 1500;
        const auto start = Clock::now();
        const HttpResult got = http_.Get(r);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_FALSE(got.ok) << mode;
        EXPECT_FALSE(got.error.empty()) << mode;
        EXPECT_GE(took, 1000) << mode;
        EXPECT_LT(took, 10000) << mode << ": the time-out was not applied";
    }
}

TEST_F(HttpGetWinInet, ABodyCutShortOfItsLengthIsAFailure) {
    // The status stays 200 even though the result is a failure.
    Faults({"/html/rawdata2.php short"});
    const HttpResult got = http_.Get(Request("/html/rawdata2.php"));
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.status, 200);
    EXPECT_FALSE(got.error.empty());
}

TEST_F(HttpGetWinInet, ABodyOverTheCapIsAFailureWhetherAnnouncedOrNot) {
    SiteFile("cap.txt", std::string(1000, 'r'));
    // Both /big paths send 300000 bytes, the second without a length, so the cap must also be
    // enforced while reading.
    Faults({"/big oversize:300000", "/big-unannounced oversize:300000 nolength",
            "/cap-unannounced.txt nolength"});
    for (const char* path : {"/big", "/big-unannounced"}) {
        HttpRequest r = Request(path);
        r.maxBodyBytes = 100000;
        long long most = 0;
        // The highest received count shows whether reading stopped at the cap or ran on through
        // all 300000 bytes.
        const HttpResult got = http_.Get(r, [&](long long received, long long) {
            most = std::max(most, received);
            return true;
        });
        EXPECT_FALSE(got.ok) << path;
        EXPECT_TRUE(got.body.empty()) << path;
        EXPECT_NE(got.error.find("100000"), std::string::npos) << path << ": " << got.error;
        EXPECT_LE(most, 100000) << path << ": read past the cap";
    }
    // A body of exactly the cap is whole, with and without a length.
    for (const char* path : {"/cap.txt", "/cap-unannounced.txt"}) {
        // A body exactly as long as the cap, 1000 bytes, is accepted whether or not it is
        // announced.
        SiteFile("cap-unannounced.txt", std::string(1000, 'r'));
        HttpRequest r = Request(path);
        r.maxBodyBytes = 1000;
        const HttpResult got = http_.Get(r);
        EXPECT_TRUE(got.ok) << path << ": " << got.error;
        EXPECT_EQ(got.body.size(), 1000u) << path;
    }
}

TEST_F(HttpGetWinInet, ASlowDripArrivesWholeWithProgressAndCanBeCancelled) {
    SiteFile("drip.txt", std::string(640, 'd'));
    // drip:30:64 sends the 640 bytes in pieces of 64 every 30 ms, ten pieces in all, so there are
    // several progress calls.
    Faults({"/drip.txt drip:30:64"});
    std::vector<std::pair<long long, long long>> steps;
    const HttpResult got = http_.Get(Request("/drip.txt"), [&](long long received, long long total) {
        steps.emplace_back(received, total);
        return true;
    });
    EXPECT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, std::string(640, 'd'));
    ASSERT_GE(steps.size(), 4u);
    // The first call comes before any body bytes but already knows the announced total, and the
    // last reports all 640. Received counts strictly increase in between.
    EXPECT_EQ(steps.front(), std::make_pair(0LL, 640LL));
    EXPECT_EQ(steps.back(), std::make_pair(640LL, 640LL));
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i].first, steps[i - 1].first);

    SiteFile("drip-long.txt", std::string(64 * 200, 'd')); // 200 pieces: 10 s when not cancelled
    Faults({"/drip-long.txt drip:50:64"});
    const auto start = Clock::now();
    const HttpResult cancelled =
        http_.Get(Request("/drip-long.txt"), [](long long received, long long) { return received == 0; });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.error, "cancelled");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttpGetWinInet, RedirectsAreFollowedOnlyWhenAsked) {
    Faults({"/html/rawdata2.php redirect:/dblastchange.txt"});
    HttpRequest r = Request("/html/rawdata2.php");
    r.followRedirects = true;
    const HttpResult followed = http_.Get(r);
    EXPECT_TRUE(followed.ok) << followed.error;
    EXPECT_EQ(followed.body, "08-17-02");
    // The last origin line being the target shows the redirect was fetched.
    EXPECT_EQ(LastLogLine("origin").rfind("GET /dblastchange.txt HTTP/1.1\t", 0), 0u)
        << LastLogLine("origin");

    const std::size_t before = Log("origin").size();
    r.followRedirects = false;
    const HttpResult kept = http_.Get(r);
    EXPECT_FALSE(kept.ok);
    EXPECT_EQ(kept.status, 302);
    // Exactly one new origin line shows that the target was not requested when redirects are not
    // followed.
    EXPECT_EQ(Log("origin").size(), before + 1);
}

TEST_F(HttpGetWinInet, AProxyCarriesTheRequestAsAnAbsoluteUri) {
    // The host cannot be resolved: only the proxy can answer.
    HttpRequest r = Request("");
    // The .invalid domain never resolves, so a reply can only come from the proxy.
    r.url = "http://roids.fixture.invalid/vextabeta/_tracking.php?id=3.11_abcdefghijklmnopqrstuv";
    r.userAgent = "Mozilla/3.0 (compatible; Vexta)";
    r.proxy = {"127.0.0.1", std::stoi(proxyPort_)};
    const HttpResult got = http_.Get(r);
    EXPECT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, "3.11");
    EXPECT_EQ(WithoutDefaultPort(LastLogLine("proxy")),
              "GET http://roids.fixture.invalid/vextabeta/_tracking.php?id=3.11_abcdefghijklmnopqrstuv "
              "HTTP/1.1\tMozilla/3.0 (compatible; Vexta)\ttext/html, */*");

    // A loopback origin goes through the proxy too (Windows would bypass it unless told not to).
    r.url = Url("/dblastchange.txt");
    const HttpResult local = http_.Get(r);
    EXPECT_TRUE(local.ok) << local.error;
    // The proxy's request line must carry the full loopback URL.
    EXPECT_EQ(LastLogLine("proxy").rfind("GET " + r.url + " HTTP/1.1\t", 0), 0u) << LastLogLine("proxy");

    // Faults apply through the proxy as well.
    Faults({"/dblastchange.txt 500"});
    EXPECT_EQ(http_.Get(r).status, 500);
}

// The fixture marks its files cacheable. (Wine's WinINet does not answer from its cache either
// way; Windows' does, unless told not to.)
TEST_F(HttpGetWinInet, NothingComesFromACache) {
    SiteFile("fresh.txt", "first");
    const std::size_t before = Log("origin").size();
    // The origin's log must grow by two, so both fetches reached it and the second saw the new
    // content.
    EXPECT_EQ(http_.Get(Request("/fresh.txt")).body, "first");
    SiteFile("fresh.txt", "second");
    EXPECT_EQ(http_.Get(Request("/fresh.txt")).body, "second");
    EXPECT_EQ(Log("origin").size(), before + 2);
}

TEST_F(HttpGetWinInet, UnreachableServersAndBadAddressesFailWithAReason) {
    HttpRequest r = Request("");
    // Port 1 has no listener, an ftp scheme, an unparsable address and an empty one. Each must
    // fail with status 0, meaning no reply, and a stated reason.
    for (const char* url :
         {"http://127.0.0.1:1/dblastchange.txt", "ftp://127.0.0.1/x", "not an address", ""}) {
        r.url = url;
        const HttpResult got = http_.Get(r);
        EXPECT_FALSE(got.ok) << url;
        EXPECT_EQ(got.status, 0) << url;
        EXPECT_FALSE(got.error.empty()) << url;
    }
    r.url = Url("/dblastchange.txt");
    r.proxy = {"127.0.0.1", 1}; // a proxy that is not there
    const HttpResult got = http_.Get(r);
    EXPECT_FALSE(got.ok);
    EXPECT_FALSE(got.error.empty());
}

} // namespace
