// The download window's model: the transfer's progress as the window shows it, the conversion
// written as a whole, and every way it can fail leaving the old file and date as they were.
#include "downloads/conversion_window.h"
#include "downloads/tests/downloads_fakes.h"
#include "fake_http_get.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FakeHttpGet;

// The address carries a port, while the caption and status must name only the host.
constexpr char kUrl[] = "http://www.roids.test:8080/html/rawdata2.php";
constexpr char kOut[] = "C:\\Vexta\\Data\\MySelvane.dat";
// The file as it was before the download; the failure cases check that it survives byte for byte.
constexpr char kOld[] = "(Old Sector)\r\n[Old Nav]\r\n1.0 2.0 3.0 ice chip  <1>\r\n";

// The result is a header dated "08-17-02" plus `records` records. Record i has x = i * 1000 metres
// and point "Nav i % 3"; y -4000 converts to "-4.0", and z 88249 converts to "88.2" because the
// dropped 49 is below 50.
std::string RawDatabase(int records) {
    std::string raw = "Updated: 08-17-02 12:00;Selvane roid database\n";
    for (int i = 0; i < records; ++i)
        raw += std::to_string(100 + i) + ";Alpha Core;Nav " + std::to_string(i % 3) + ";" +
               std::to_string(i * 1000) + ";-4000;88249;prec. metals;small;\n";
    return raw;
}

// The harness wires the window to fakes and records each status text and each date handed back.
// The old file is put in place by the constructor.
struct WindowHarness : testing::CoreHarness {
    FakeHttpGet http;
    testing::FakeDataFileWriter dataFiles{files};
    std::vector<std::string> texts;     // the status texts in order
    std::vector<std::string> converted; // dates handed over
    // The proxy given here is the one the request must carry.
    TfmVextaConv window{
        core, http, dataFiles, {kUrl, kOut, {"proxy.local", 3128}}, [this](const std::string& date) {
            converted.push_back(date);
        }};
    bool closedByWindow = false;

    WindowHarness() {
        files.files[kOut] = kOld;
        // Every change is recorded, so the tests can check texts that were later replaced.
        window.StatusText.Changed = [this] { texts.push_back(window.StatusText.Text()); };
        window.CloseWindow = [this] { closedByWindow = true; };
    }
    // Settle lets the transfer, and whatever it posts, finish before the checks run.
    void Run() {
        window.FormCreate();
        window.FormShow();
        background.Settle();
    }
    bool Saw(const std::string& text) const {
        for (const auto& t : texts)
            if (t == text)
                return true;
        return false;
    }
};

TEST(DownloadWindow, ShowsTheTransferConvertsReplacesAndClosesItselfASecondLater) {
    WindowHarness h;
    // About 56 characters a record times 200 records exceeds one 4096-byte piece, so an
    // intermediate progress text must appear.
    const std::string raw = RawDatabase(200); // more than one piece of the transfer
    h.http.Serve(kUrl, raw);
    EXPECT_EQ(h.window.Caption.Text(), "Downloading Selvane Database from www.roids.test");
    h.window.FormCreate();
    h.window.FormShow();
    // This text is set during FormShow itself, before any background work runs.
    EXPECT_EQ(h.window.StatusText.Text(), "Connecting to www.roids.test.");
    const std::uint32_t before = h.clock.Ticks();
    h.background.Settle();

    const std::string size = std::to_string(raw.size());
    EXPECT_TRUE(h.Saw("Transfering: " + size));
    EXPECT_TRUE(h.Saw("4096 bytes of " + size + " bytes."));
    EXPECT_TRUE(h.Saw(size + " bytes of " + size + " bytes."));
    // After the progress texts, the last four must come in exactly this order.
    const std::vector<std::string> tail(h.texts.end() - 4, h.texts.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Data Saved", "Parsing Data", "Saving data file",
                                              "Data Conversion Complete!"}));
    // The written file must equal a direct conversion of the same text.
    EXPECT_EQ(h.files.files[kOut], ConvertRoidDatabase(raw).datFile);
    EXPECT_EQ(h.converted, std::vector<std::string>{"08-17-02"});
    // The fake clock must advance by at least a second between the show and the close.
    EXPECT_GE(h.clock.Ticks() - before, 1000u); // the second before it closes, messages processed
    EXPECT_TRUE(h.window.Closed());
    EXPECT_TRUE(h.closedByWindow);
    // The bar ends at 0 after success, just as after every failure.
    EXPECT_EQ(h.window.ProgressBar1.Position(), 0);

    const auto requests = h.http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_FALSE(requests[0].followRedirects);
    EXPECT_EQ(requests[0].proxy, (ProxyConfig{"proxy.local", 3128}));
}

TEST(DownloadWindow, TheProgressBarFollowsTheAnnouncedLength) {
    WindowHarness h;
    // HTTP1Work reports the absolute byte count: after 4096 bytes, 8192 shows "8192 bytes.", not a
    // sum.
    h.window.HTTP1WorkBegin(10000);
    EXPECT_EQ(h.window.ProgressBar1.Max(), 10000);
    h.window.HTTP1Work(4096);
    EXPECT_EQ(h.window.ProgressBar1.Position(), 4096);
    EXPECT_EQ(h.window.StatusText.Text(), "4096 bytes of 10000 bytes.");
    // A reply of unknown length counts bytes only.
    h.window.HTTP1WorkBegin(-1);
    EXPECT_EQ(h.window.StatusText.Text(), "4096 bytes of 10000 bytes."); // nothing announced
    h.window.HTTP1Work(8192);
    EXPECT_EQ(h.window.StatusText.Text(), "8192 bytes.");
}

// Each failure case has a label for the trace, the setup of the fakes, and the status the window
// must end with.
struct Failure {
    const char* what;
    std::function<void(WindowHarness&)> arrange;
    const char* status;
};

TEST(DownloadWindow, EveryFailureKeepsTheOldFileAndDateAndWaitsForThePilot) {
    const std::string retrieve = "Unable to Retrieve Data! Check Internet connection or proxy settings.";
    // In the first case nothing is served. A body of exactly 100 characters is refused because
    // RawDatabaseUsable needs more than 100. In the "no roids" case the blank second line ends the
    // records at once.
    const Failure failures[] = {
        {"no connection", [](WindowHarness&) {}, retrieve.c_str()},
        {"an error status", [](WindowHarness& h) { h.http.Fail(kUrl, "HTTP 404 Not Found", 404); },
         retrieve.c_str()},
        {"a short body",
         [](WindowHarness& h) { h.http.Fail(kUrl, "the connection closed after 40 of 900 bytes", 200); },
         retrieve.c_str()},
        {"100 characters are too few",
         [](WindowHarness& h) { h.http.Serve(kUrl, RawDatabase(1).substr(0, 100)); }, retrieve.c_str()},
        {"a body over the cap",
         [](WindowHarness& h) { h.http.Fail(kUrl, "the reply is larger than 67108864 bytes", 200); },
         retrieve.c_str()},
        {"a position that is no whole number",
         [](WindowHarness& h) { h.http.Serve(kUrl, RawDatabase(3) + "9;A;N;1.5;0;0;ice;chip;\n"); },
         "Unable to convert the Roid Database: '1.5' is not a valid integer value (record 4)"},
        {"a page that is no database: no date",
         [](WindowHarness& h) {
             // The first line holds neither ":" nor ";", so its second field, and therefore the
             // date, is empty, even though the next line parses as a record.
             h.http.Serve(kUrl,
                          "<html><head><title>Welcome to the network of the Starport Hotel, please log on"
                          "</title></head>\n1;a;b;0;0;0;c;d;\n");
         },
         "The downloaded data is not a Roid Database; the old one is kept"},
        {"a page that is no database: no roids",
         [](WindowHarness& h) { h.http.Serve(kUrl, "Updated: 08-17-02\n\n" + std::string(120, 'x')); },
         "The downloaded data is not a Roid Database; the old one is kept"},
        {"the file cannot be replaced",
         [](WindowHarness& h) {
             h.http.Serve(kUrl, RawDatabase(3));
             // The conversion succeeds but the writer fails, so neither the file nor the date may
             // change.
             h.dataFiles.failure = "Access is denied.";
         },
         "Unable to save C:\\Vexta\\Data\\MySelvane.dat: Access is denied."},
    };
    // Each case gets a fresh harness, so it starts with the old file and no recorded texts.
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        WindowHarness h;
        f.arrange(h);
        h.Run();
        EXPECT_EQ(h.window.StatusText.Text(), f.status);
        EXPECT_EQ(h.files.files[kOut], kOld);
        EXPECT_TRUE(h.converted.empty());
        // The window stays open, so the pilot can read the error.
        EXPECT_FALSE(h.window.Closed());
        EXPECT_EQ(h.window.ProgressBar1.Position(), 0);
    }
}

TEST(DownloadWindow, ClosedWhileTheTransferRunsNothingOfItArrives) {
    WindowHarness h;
    h.http.Serve(kUrl, RawDatabase(50));
    h.window.FormCreate();
    h.window.FormShow();
    // The close comes before Settle, so the worker starts only afterwards and must see the stop
    // before its first request.
    h.window.Close(); // the pilot's close box
    EXPECT_TRUE(h.closedByWindow);
    h.background.Settle();
    EXPECT_EQ(h.files.files[kOut], kOld);
    EXPECT_TRUE(h.converted.empty());
    EXPECT_EQ(h.dataFiles.writes, 0);
    // An empty request list shows the transfer never began.
    EXPECT_TRUE(h.http.Requests().empty()); // the worker saw the stop before it asked
}

TEST(DownloadWindow, ACrLfDatabaseConvertsAsItsLfOriginal) {
    WindowHarness h;
    // Each LF becomes CR LF and a blank line is added at the end. The blank CR line still ends the
    // records, and each record's CR falls into a ninth field that SplitFields ignores, so the
    // output matches the LF text's conversion.
    std::string lf = RawDatabase(20), crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    h.http.Serve(kUrl, crlf + "\r\n"); // a blank line at the end
    h.Run();
    EXPECT_EQ(h.files.files[kOut], ConvertRoidDatabase(lf).datFile);
    EXPECT_EQ(h.converted, std::vector<std::string>{"08-17-02"});
}

TEST(SiteName, IsTheHostOfTheAddress) {
    // SiteName drops the scheme, user information, port and path. An address with no scheme still
    // gives its host, and an empty address gives an empty name.
    EXPECT_EQ(SiteName("http://www.site.net/html/rawdata2.php"), "www.site.net");
    EXPECT_EQ(SiteName("https://user:pw@127.0.0.1:8080/x?id="), "127.0.0.1");
    EXPECT_EQ(SiteName("http://host"), "host");
    EXPECT_EQ(SiteName("host/x"), "host");
    EXPECT_EQ(SiteName(""), "");
}

} // namespace
} // namespace vp
