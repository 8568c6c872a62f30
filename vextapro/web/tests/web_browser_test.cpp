// The web pages: the URL list file and its edits (the "Define URL" dialog, drops, "//url"), the
// console's URL list page with its spinner, pages fetched on a worker and drawn into the picture,
// the failures drawn as a page that says why, and scrolling.
#include "web/web_browser.h"

#include "core/tests/core_fakes.h"
#include "fake_http_get.h"
#include "web/tests/web_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FakeHttpGet;
using testing::MemoryUrlFiles;
using testing::ScriptedUrlDialogs;

// The path under which the fake file store holds the list: List writes it there, and the save
// checks read it back from there.
constexpr char kUrlFile[] = "C:\\Vexta\\VXTP_URL.dat";

// Builds one dialog step. The lambda holds its own copy of `text`, types it into the edit box,
// then presses OK.
std::function<void(TfrmURLcfg&)> TypeAndOk(std::string text) {
    return [text](TfrmURLcfg& d) {
        d.edtURL = text;
        d.btnOKClick();
    };
}
const std::function<void(TfrmURLcfg&)> kOk = [](TfrmURLcfg& d) { d.btnOKClick(); };
// Button1 is the dialog's remove button, as the remove cases below show.
const std::function<void(TfrmURLcfg&)> kRemove = [](TfrmURLcfg& d) { d.Button1Click(); };
const std::function<void(TfrmURLcfg&)> kCancel = [](TfrmURLcfg& d) { d.Cancel(); };

// The picture the page was drawn into: its rows of text, top to bottom, or the browser
// control's picture as one row "picture <width>x<height> at <x>,<y> <first pixel>".
struct PictureRecorder : PagePainter {
    // Fills are ignored, because these tests compare only the characters and the browser control's
    // picture.
    void Fill(int, int, int, int, unsigned) override {}
    void Text(int, int y, std::string_view text, bool, unsigned) override { rows[y] += text; }
    // Stored under row -1, which sorts before every text row, so a control picture is always the
    // first row of the recorded picture.
    void Picture(int x, int y, const PagePixels& p) override {
        char first[16];
        // The first pixel as six hex digits, or 000000 for an empty picture. 16 bytes leave room
        // for any 32-bit value and its terminator.
        std::snprintf(first, sizeof first, "%06x", p.pixels.empty() ? 0u : unsigned{p.pixels[0]});
        rows[-1] = "picture " + std::to_string(p.width) + "x" + std::to_string(p.height) + " at " +
                   std::to_string(x) + "," + std::to_string(y) + " " + first;
    }
    std::map<int, std::string> rows;
};

// One browser wired to fakes for fetches, dialogs, the list file, the browser control and the
// console pages, with callbacks that read and count through the harness's fields.
struct WebHarness : testing::CoreHarness {
    FakeHttpGet http;
    ScriptedUrlDialogs dialogs;
    MemoryUrlFiles urlFiles;
    testing::FakeBrowserControl control;
    testing::FakeConsolePages console;
    ProxyConfig proxy{"proxy.test", 8080};
    bool wide = true;
    int backgroundLoads = 0;
    std::vector<std::vector<std::string>> pictures; // the rows of each picture drawn
    // Declared after every member its callbacks use, so those members are constructed before the
    // browser and destroyed after it.
    WebBrowser web{core,
                   {http, dialogs, urlFiles, control},
                   console,
                   {.proxy = [this] { return proxy; },
                    .wideConsole = [this] { return wide; },
                    .loadConsoleBackground = [this] { ++backgroundLoads; },
                    .drawPicture =
                        [this](const std::function<void(PagePainter&)>& paint) {
                            // Each drawing runs the paint function into a fresh recorder and keeps
                            // the recorder's rows in top-to-bottom order, without their y
                            // positions.
                            PictureRecorder r;
                            paint(r);
                            std::vector<std::string> rows;
                            for (const auto& [y, text] : r.rows)
                                rows.push_back(text);
                            pictures.push_back(rows);
                        }}};

    WebHarness() {
        // Gives the log a directory and turns logging on, so logged failures reach lbLogFile,
        // where Logged() reads them.
        files.dirs.insert("C:\\Vexta\\Log\\");
        core.Log.LogEnabled = true;
    }
    void List(const std::string& text) {
        // Puts the file in place first and then loads it, so the list is read the way the browser
        // reads it.
        urlFiles.files[kUrlFile] = text;
        web.LoadUrlList();
    }
    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const auto& line : core.Log.lbLogFile.Items())
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    std::vector<std::string> LastPicture() const {
        // Returns an empty result when nothing was drawn, so a check fails instead of reading from
        // an empty vector.
        return pictures.empty() ? std::vector<std::string>{} : pictures.back();
    }
};

TEST(UrlList, TheFileHoldsTwoLinesPerEntry) {
    // An odd number of lines leaves the last name without an address rather than dropping it.
    EXPECT_EQ(ParseUrlList("A\r\nhttp://a/\r\nB\r\n"),
              (std::vector<UrlEntry>{{"A", "http://a/"}, {"B", ""}})); // an odd last line: no address
    EXPECT_EQ(ParseUrlList("A\nhttp://a/\n"), (std::vector<UrlEntry>{{"A", "http://a/"}}));
    EXPECT_TRUE(ParseUrlList("").empty());
    // Formatting always uses CRLF and ends every line, the last one included.
    EXPECT_EQ(FormatUrlList({{"A", "http://a/"}, {"B", "b"}}), "A\r\nhttp://a/\r\nB\r\nb\r\n");

    WebHarness h;
    // With no file at all the list stays empty and the missing file is logged.
    h.web.LoadUrlList();
    EXPECT_EQ(h.web.lvBrowser.Count(), 0u);
    EXPECT_EQ(h.Logged().back(), kUrlFileMissing);
    h.List("A\r\nhttp://a/\r\nB\r\n");
    EXPECT_EQ(h.web.lvBrowser.Entries(), (std::vector<UrlEntry>{{"A", "http://a/"}, {"B", ""}}));
}

TEST(UrlList, DefineUrlAddsEditsAndRemovesEntries) {
    // The caption numbers the selected row from 1, or one past the last entry when nothing is
    // selected. Each `shown` item is a prompt, "|", then the text the edit box held.
    struct Case {
        const char* what;
        std::string file;
        int selected;
        std::vector<std::function<void(TfrmURLcfg&)>> script;
        std::string caption;
        std::vector<std::string> shown;
        std::string saved;
    };
    const std::string address = TfrmURLcfg::kAddressPrompt, name = TfrmURLcfg::kNamePrompt;
    // The name step offers the entry's current name. An empty name for a new entry is replaced by
    // its address. An address typed before a cancel in the name step is dropped. Remove in either
    // step deletes the entry and saves.
    const std::vector<Case> cases{
        {"cancel on an empty list leaves it empty", "", -1, {kCancel}, "Define URL: 1", {address + "|"}, ""},
        {"a new address without a name is named by the address",
         "A\r\na\r\n",
         -1,
         {TypeAndOk("http://b/"), TypeAndOk("")},
         "Define URL: 2",
         {address + "|", name + "|"},
         "A\r\na\r\nhttp://b/\r\nhttp://b/\r\n"},
        {"an entry renamed keeps its address",
         "A\r\na\r\nB\r\nb\r\n",
         1,
         {kOk, TypeAndOk("Bee")},
         "Define URL: 2",
         {address + "|b", name + "|B"},
         "A\r\na\r\nBee\r\nb\r\n"},
        {"remove deletes the entry",
         "A\r\na\r\nB\r\nb\r\n",
         0,
         {kRemove},
         "Define URL: 1",
         {address + "|a"},
         "B\r\nb\r\n"},
        {"remove in the name step deletes it too",
         "A\r\na\r\n",
         0,
         {kOk, kRemove},
         "Define URL: 1",
         {address + "|a", name + "|A"},
         ""},
        {"cancel in the name step keeps the entry",
         "A\r\na\r\n",
         0,
         {TypeAndOk("x"), kCancel},
         "Define URL: 1",
         {address + "|a", name + "|A"},
         "A\r\na\r\n"},
    };
    for (const Case& c : cases) {
        WebHarness h;
        h.List(c.file);
        // -1 leaves nothing selected, so the double click defines a new entry.
        h.web.lvBrowser.Select(c.selected);
        h.dialogs.script = c.script;
        h.web.lvBrowserDblClick();
        EXPECT_EQ(h.dialogs.captions, std::vector<std::string>{c.caption}) << c.what;
        EXPECT_EQ(h.dialogs.shown, c.shown) << c.what;
        EXPECT_EQ(h.urlFiles.files[kUrlFile], c.saved) << c.what;
        // The list shown and the file written must agree after every script.
        EXPECT_EQ(FormatUrlList(h.web.lvBrowser.Entries()), c.saved) << c.what;
        EXPECT_EQ(h.web.frmURLcfg.Step(), 1) << c.what << ": the dialog starts at its first step again";
    }
}

TEST(UrlList, DroppedLinksAreAddedAndAFileThatCannotBeWrittenIsAnError) {
    WebHarness h;
    h.List("");
    h.web.DropURLTarget1Drop("http://t/", "Titled");
    // A drop without a title is named by its address; a drop without an address is ignored and not
    // written.
    h.web.DropURLTarget1Drop("http://u/", "");
    h.web.DropURLTarget1Drop("", "no address");
    EXPECT_EQ(h.urlFiles.files[kUrlFile], "Titled\r\nhttp://t/\r\nhttp://u/\r\nhttp://u/\r\n");
    // Two writes, one per added entry, since each accepted drop saves the whole list.
    EXPECT_EQ(h.urlFiles.writes, 2);

    h.urlFiles.refuse = true;
    // With writes refused, the drop throws VpError and the stored file keeps its earlier contents.
    EXPECT_THROW(h.web.DropURLTarget1Drop("http://v/", ""), VpError);
    EXPECT_EQ(h.urlFiles.files[kUrlFile], "Titled\r\nhttp://t/\r\nhttp://u/\r\nhttp://u/\r\n");
}

TEST(WebPages, TheListPageShowsTheNamesAndTheSpinnerWhileAPageLoads) {
    WebHarness h;
    h.List("");
    // An empty list still shows the page, as a single line saying the list is empty.
    EXPECT_TRUE(h.web.ShowListPage(0));
    EXPECT_EQ(h.console.title, kUrlListTitle);
    EXPECT_EQ(h.console.lines, (std::vector<testing::FakeConsolePages::Line>{{kEmptyUrlList, 3}}));
    EXPECT_FALSE(h.web.ShowWebPage(0)); // nothing to choose

    h.List("A\r\nhttp://a/\r\nB\r\nhttp://b/\r\n");
    h.http.Serve("http://b/", "<h1>Bee</h1>");
    EXPECT_TRUE(h.web.ShowListPage(1));
    // Each of the two ShowListPage calls loaded the console background once.
    EXPECT_EQ(h.backgroundLoads, 2);
    // Every name is prefixed with a two-character marker column, which is blank while nothing
    // loads.
    EXPECT_EQ(h.console.Texts(), (std::vector<std::string>{"  A", "  B"}));
    EXPECT_EQ(h.console.selection, 1);

    EXPECT_TRUE(h.web.ShowWebPage(1));
    EXPECT_EQ(h.web.CurrentAddress, "http://b/");
    // Choosing an entry starts the fetch and marks its row with the spinner's first frame, "/".
    EXPECT_EQ(h.console.Texts(), (std::vector<std::string>{"  A", "/ B"}));
    std::string turns;
    // Each second of clock time turns the spinner one frame, so four seconds show the cycle that
    // follows "/".
    for (int i = 0; i < 4; ++i) {
        h.clock.Advance(1000);
        turns += h.console.lines[1].text[0];
    }
    EXPECT_EQ(turns, "-\\|/");
    // Nothing is drawn before the worker has finished.
    EXPECT_TRUE(h.pictures.empty());

    h.background.Settle(); // the page arrives: drawn, the spinner stops
    EXPECT_EQ(h.LastPicture(), std::vector<std::string>{"Bee"});
    EXPECT_FALSE(h.web.tmrBrowserActive.Enabled());
    // The last request carried the configured proxy, the page size cap and the page timeout.
    const auto request = h.http.Requests().back();
    EXPECT_EQ(request.proxy, h.proxy);
    EXPECT_EQ(request.maxBodyBytes, kMaxPageBytes);
    EXPECT_EQ(request.timeoutMs, kPageTimeoutMs);
}

TEST(WebPages, APageLeftBeforeItArrivesIsNotDrawn) {
    WebHarness h;
    h.List("A\r\nhttp://a/\r\n");
    h.http.Serve("http://a/", "<p>late</p>");
    h.web.ShowWebPage(0);
    h.web.ShowListPage(0); // back to the list while it loads
    h.background.Settle();
    // A page that arrives after the pilot went back to the list is dropped, not drawn.
    EXPECT_TRUE(h.pictures.empty());
    h.web.ShowWebPage(0);
    h.web.LeavePages(); // the mode-selection page
    h.background.Settle();
    // Leaving the web pages altogether also drops the page, and it stops the spinner.
    EXPECT_TRUE(h.pictures.empty());
    EXPECT_FALSE(h.web.tmrBrowserActive.Enabled());
}

TEST(WebPages, PagesThatCannotBeShownSayWhyInTheConsoleAndTheLog) {
    struct Case {
        const char* what;
        std::function<void(FakeHttpGet&)> serve;
        std::string address;
        std::string reason;
    };
    // A 404 gets its own wording, while other HTTP failures show the fetcher's message. A body one
    // byte over kMaxPageBytes is refused. A body holding a NUL byte and no type is not a web page.
    // A file address is refused without any request, so that case serves nothing.
    const std::vector<Case> cases{
        {"404", [](FakeHttpGet& http) { http.Fail("http://p/", "HTTP 404 Not Found", 404); }, "http://p/",
         "Page not found (HTTP 404)"},
        {"a server error", [](FakeHttpGet& http) { http.Fail("http://p/", "HTTP 500 Oops", 500); },
         "http://p/", "HTTP 500 Oops"},
        {"too large", [](FakeHttpGet& http) { http.Serve("http://p/", std::string(kMaxPageBytes + 1, 'x')); },
         "http://p/", "The page is larger than 2048 KB"},
        {"no answer in time", [](FakeHttpGet& http) { http.Fail("http://p/", "the operation timed out"); },
         "http://p/", "the operation timed out"},
        {"a picture", [](FakeHttpGet& http) { http.ServeTyped("http://p/", "\x89PNG", "image/png"); },
         "http://p/", "Not a web page (image/png)"},
        {"binary without a type", [](FakeHttpGet& http) { http.Serve("http://p/", std::string("a\0b", 3)); },
         "http://p/", "Not a web page"},
        {"another scheme", [](FakeHttpGet&) {}, "file:///c:/boot.ini",
         "Only http and https addresses can be shown"},
    };
    for (const Case& c : cases) {
        WebHarness h;
        c.serve(h.http);
        h.web.ShowPilotUrl(c.address);
        h.background.Settle();
        const std::vector<std::string> picture = h.LastPicture();
        ASSERT_GE(picture.size(), 3u) << c.what;
        EXPECT_EQ(picture[0], "Thepagecannotbeshown") << c.what; // spaces are not drawn
        std::string reason = c.reason;
        // The recorder never sees spaces, so the expected reason is compared with its spaces
        // removed.
        std::erase(reason, ' ');
        EXPECT_EQ(picture[1], reason) << c.what;
        // The log keeps the reason with its spaces, after the address.
        EXPECT_EQ(h.Logged().back(), "Web page " + c.address + ": " + c.reason) << c.what;
    }
}

TEST(WebPages, PlainTextIsShownAsItIsAndAnAddressWithoutSchemeIsHttp) {
    WebHarness h;
    // A text/plain body is shown as text, so "<b>" stays literal. The recorder's lack of spaces
    // turns "a <b>" into "a<b>" and "  c" into "c".
    h.http.ServeTyped("http://t.test/a.txt", "a <b>\n  c", "text/plain; charset=us-ascii");
    h.web.ShowPilotUrl("t.test/a.txt");
    h.background.Settle();
    EXPECT_EQ(h.LastPicture(), (std::vector<std::string>{"a<b>", "c"}));
    EXPECT_EQ(h.http.Urls(), std::vector<std::string>{"http://t.test/a.txt"});
}

TEST(WebPages, PilotUrlKeepsOneReservedEntryInMemory) {
    WebHarness h;
    h.List("A\r\nhttp://a/\r\n");
    h.web.ShowPilotUrl("http://one/");
    // The second pilot address replaces the first in the same reserved row at the top.
    h.web.ShowPilotUrl(std::string("http://two/") + std::string(300, 'x'));
    const std::string two = "http://two/" + std::string(kMaxPilotAddress - 11, 'x');
    EXPECT_EQ(h.web.lvBrowser.Entries(),
              (std::vector<UrlEntry>{{"Pilot Define URL: " + two, two}, {"A", "http://a/"}}));
    // The pilot entry lives in memory only, so the file is never written for it.
    EXPECT_EQ(h.urlFiles.writes, 0);
    EXPECT_TRUE(h.console.shown);
    // The pilot row is selected and carries the spinner while its page loads.
    EXPECT_EQ(h.console.Texts()[0], "/ Pilot Define URL: " + two);
    EXPECT_EQ(h.console.selection, 0);
}

// Asks for a page of 60 paragraphs "line0" to "line59", longer than the console, and lets it arrive.
void ShowLongPage(WebHarness& h) {
    // The 60 paragraphs lay out as text at the even rows with blank rows between, so "lineN" is
    // row 2N.
    std::string html;
    for (int i = 0; i < 60; ++i)
        html += "<p>line" + std::to_string(i) + "</p>";
    h.http.Serve("http://long/", html);
    h.web.ShowPilotUrl("http://long/");
    h.background.Settle();
}

TEST(WebPages, ScrollingMovesThePageWithinItsBounds) {
    WebHarness h;
    ShowLongPage(h);
    ASSERT_EQ(h.LastPicture().front(), "line0");
    // The largest vertical scroll: the page's pixel height less the window's height.
    const int bottom = PageHeight(*h.web.Page()) - kPageHeight;
    struct Step {
        int dx, dy, x, y;
    };
    // The steps apply in order. x stays 0 because this page is no wider than the wide console's
    // window, and jumps past either end clamp to the bounds.
    for (const Step& s : std::vector<Step>{{0, 100, 0, 100},
                                           {0, 100, 0, 200},
                                           {0, 10000, 0, bottom},
                                           {20, 0, 0, bottom},
                                           {0, -100, 0, bottom - 100},
                                           {0, -10000, 0, 0}}) {
        h.web.ScrollPage(s.dx, s.dy);
        EXPECT_EQ(h.web.ScrollX(), s.x);
        EXPECT_EQ(h.web.ScrollY(), s.y);
    }
    h.web.ScrollPage(0, 100);
    // (100 - 4) / 11 = 8. Row 8 spans y 92..103, so after scrolling by 100 its last 3 pixels show
    // at the top and it is the first row drawn; row 8 holds "line4".
    const std::size_t first = (100 - kPageMargin) / kPageLineHeight; // the first row drawn
    EXPECT_EQ(h.LastPicture().front(), "line" + std::to_string(first / 2));

    // A page wider than the normal console scrolls sideways in it.
    h.wide = false;
    h.http.Serve("http://pre/", "<pre>" + std::string(100, 'p') + "</pre>");
    h.web.ShowPilotUrl("http://pre/");
    h.background.Settle();
    h.web.ScrollPage(20, 0);
    EXPECT_EQ(h.web.ScrollX(), 20);
    // Scrolling left past the start clamps to 0.
    h.web.ScrollPage(-40, 0);
    EXPECT_EQ(h.web.ScrollX(), 0);
}

TEST(WebPages, TheBrowserControlDrawsThePageAndTheOwnRendererTakesOverWhereItCannot) {
    // "Bee" is what the own renderer draws; the other string is the control's picture as
    // PictureRecorder formats it.
    const std::string own = "Bee", control = "picture 512x256 at 0,0 336699";
    struct Case {
        const char* what;
        bool present, drawFails;
        std::function<void(WebHarness&)> act; // once the page has arrived
        std::string picture;                  // the first row of the picture drawn last
        PagePath path;
        int stops;
        std::string why; // the reason the own renderer gave, empty when the control drew
    };
    // Without a control, the own renderer draws right after the fetch and nothing is stopped. A
    // failed document, a page the control cannot draw, or a wait of kControlWaitTicks seconds each
    // stop the control once and fall back.
    const std::vector<Case> cases{
        {"no control", false, false, [](WebHarness&) {}, own, PagePath::OwnRenderer, 0, "no browser control"},
        {"the control completes the page", true, false, [](WebHarness& h) { h.control.Finish(true); },
         control, PagePath::Control, 0, ""},
        {"the document fails", true, false, [](WebHarness& h) { h.control.Finish(false); }, own,
         PagePath::OwnRenderer, 1, "the document failed"},
        {"the control cannot draw", true, true, [](WebHarness& h) { h.control.Finish(true); }, own,
         PagePath::OwnRenderer, 1, "it cannot draw the page"},
        {"the document is never complete", true, false,
         [](WebHarness& h) {
             h.web.ScrollPage(0, 100); // the pilot scrolls while it loads: nothing moves, the wait goes on
             // One second short of the limit, the page is still being waited for.
             h.clock.Advance(1000 * (kControlWaitTicks - 1));
             EXPECT_TRUE(h.pictures.empty());
             EXPECT_EQ(h.web.Path(), PagePath::WaitingForControl);
             // The last second ends the wait, and the own layout is drawn.
             h.clock.Advance(1000);
         },
         own, PagePath::OwnRenderer, 1, "not complete in time"},
    };
    for (const Case& c : cases) {
        WebHarness h;
        h.control.present = c.present;
        h.control.drawFails = c.drawFails;
        h.List("B\r\nhttp://b/\r\n");
        h.http.Serve("http://b/", "<h1>Bee</h1>");
        h.web.ShowWebPage(0);
        h.background.Settle();
        if (c.present) { // the spinner turns while the control works
            EXPECT_TRUE(h.pictures.empty()) << c.what;
            EXPECT_TRUE(h.web.tmrBrowserActive.Enabled()) << c.what;
        }
        ASSERT_EQ(h.control.loads.size(), 1u) << c.what;
        EXPECT_EQ(h.control.loads[0].address, "http://b/") << c.what;
        // The document handed to the control has the base tag right before the page's markup, so
        // relative links resolve against the page's address.
        EXPECT_NE(h.control.loads[0].document.find("<base href=\"http://b/\"><h1>Bee</h1>"),
                  std::string::npos)
            << c.what << ": " << h.control.loads[0].document;
        EXPECT_EQ(h.control.loads[0].width, kPageWidth) << c.what;
        c.act(h);
        ASSERT_FALSE(h.pictures.empty()) << c.what;
        EXPECT_EQ(h.LastPicture().front(), c.picture) << c.what;
        EXPECT_EQ(h.pictures.size(), 1u) << c.what << ": drawn once";
        EXPECT_EQ(h.web.Path(), c.path) << c.what;
        EXPECT_EQ(h.control.stops, c.stops) << c.what;
        EXPECT_FALSE(h.web.tmrBrowserActive.Enabled()) << c.what;
        const std::vector<std::string>& debug = h.debug.lines;
        const auto has = [&](const std::string& line) {
            return std::find(debug.begin(), debug.end(), line) != debug.end();
        };
        if (c.why.empty()) {
            EXPECT_TRUE(has("VextaPro: the web page was drawn by the browser control (512x256, at 0,0)"))
                << c.what;
        } else {
            EXPECT_TRUE(has("VextaPro: the browser control does not show the web page (" + c.why + ")"))
                << c.what;
            // "1 lines": the own layout of "<h1>Bee</h1>" is a single line.
            EXPECT_TRUE(has("VextaPro: the web page was drawn by the own renderer (1 lines, at 0,0)"))
                << c.what;
        }
    }
}

TEST(WebPages, TheControlsPageScrollsWithinItsDocumentAndFallsBackWhenItStopsDrawing) {
    WebHarness h;
    h.control.present = true;
    // The control's document is 700 x 600 pixels, so the scroll bounds come from it, not from the
    // own layout.
    h.control.extent = {700, 600};
    ShowLongPage(h);
    h.control.Finish(true);
    struct Step {
        int dx, dy, x, y;
    };
    // At each step the control is asked to draw the window at the new offset. Both axes clamp to
    // the document's extent less the window size, and -1000 sideways returns x to 0.
    for (const Step& s : std::vector<Step>{{0, 100, 0, 100},
                                           {0, 10000, 0, 600 - kPageHeight},
                                           {20, 0, 20, 600 - kPageHeight},
                                           {1000, 0, 700 - kPageWidth, 600 - kPageHeight},
                                           {-1000, -100, 0, 600 - kPageHeight - 100}}) {
        h.web.ScrollPage(s.dx, s.dy);
        EXPECT_EQ(h.control.draws.back(), (std::array<int, 4>{s.x, s.y, kPageWidth, kPageHeight}));
    }
    // The control stops drawing: the own layout is drawn at the same place.
    h.control.drawFails = true;
    // With drawing failing, this scroll falls back: the control is stopped once and the own layout
    // is drawn.
    h.web.ScrollPage(0, -100);
    EXPECT_EQ(h.web.Path(), PagePath::OwnRenderer);
    EXPECT_EQ(h.control.stops, 1);
    // The fallback keeps the position this step asked for, one more 100 up from 600 - kPageHeight
    // - 100.
    EXPECT_EQ(h.web.ScrollY(), 600 - kPageHeight - 200);
    const std::size_t first = (h.web.ScrollY() - kPageMargin) / kPageLineHeight;
    EXPECT_EQ(h.LastPicture().front(), "line" + std::to_string(first / 2));

    // Back to the list and to the page again: the control is asked again.
    h.web.ShowListPage(0);
    h.control.drawFails = false;
    // Choosing the page again loads it into the control anew, so a fallback does not carry over to
    // the next visit.
    h.web.ShowWebPage(0);
    h.background.Settle();
    h.control.Finish(true);
    EXPECT_EQ(h.web.Path(), PagePath::Control);
    EXPECT_EQ(h.control.loads.size(), 2u);
}

TEST(WebPages, TheControlsDocumentHasTheBaseAddressInItsHead) {
    const std::string meta = "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">";
    const std::string base = "<base href=\"http://a.test/d/p.html\">";
    struct Case {
        const char* html;
        std::string document;
    };
    // Meta and base go right after the opening head tag, whatever its case or attributes;
    // otherwise after a doctype, then after <html>, then at the very start. <header> is not taken
    // for head. A page's own base, or its X-UA-Compatible meta in any case, is kept, and only the
    // other tag is added. An unterminated "<head" counts as no tag.
    const std::vector<Case> cases{
        {"<html><head><title>T</title></head><body>x</body></html>",
         "<html><head>" + meta + base + "<title>T</title></head><body>x</body></html>"},
        {"<!DOCTYPE html>\n<p>x", "<!DOCTYPE html>" + meta + base + "\n<p>x"},
        {"<p>x", meta + base + "<p>x"},
        {"<HTML><HEAD profile=\"p\"><TITLE>", "<HTML><HEAD profile=\"p\">" + meta + base + "<TITLE>"},
        {"<html><header>h</header>", "<html>" + meta + base + "<header>h</header>"},
        {"<head><BASE HREF=\"http://o/\">", "<head>" + meta + "<BASE HREF=\"http://o/\">"},
        {"<head><meta http-equiv=\"x-ua-compatible\" content=\"IE=8\">",
         "<head>" + base + "<meta http-equiv=\"x-ua-compatible\" content=\"IE=8\">"},
        {"<head", meta + base + "<head"}, // a tag that never ends
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentForControl("http://a.test/d/p.html", c.html), c.document) << c.html;
    // The address is escaped for the attribute: quotes, the ampersand and angle brackets become
    // entities.
    EXPECT_EQ(DocumentForControl("http://a/?q=\"1\"&r=<2>", "<p>"),
              meta + "<base href=\"http://a/?q=&quot;1&quot;&amp;r=&lt;2&gt;\"><p>");
}

TEST(WebPages, PixelsTheOverlayWouldTakeForItsKeyColourAreKeptOffIt) {
    PagePixels p{4, 1, {0x010101, 0x000000, 0x070707, 0x080000}};
    // The first three pixels have every channel under 8 and become 0x080808; 0x080000 already has
    // red at 8 and is kept.
    KeepOffKeyColour(p);
    EXPECT_EQ(p.pixels, (std::vector<std::uint32_t>{0x080808, 0x080808, 0x080808, 0x080000}));
}

} // namespace
} // namespace vp
