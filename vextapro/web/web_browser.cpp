/*
 * Keeps the URL list on disk and in lvBrowser, and runs the console's list page and page viewing.
 * Navigate fetches and lays out a reply on the fetch_ worker, then posts it back, where
 * PageFetched hands the document to the browser control and sets path_ to WaitingForControl. From
 * there, ControlDone, the timer's wait count or a failed Draw move it to Control or OwnRenderer.
 * load_ numbers each control load so a late callback is dropped, and StopControl runs before each
 * new page or list page. ScrollPage and CopyWebToBMP draw only in the Control and OwnRenderer
 * paths.
 */
#include "web_browser.h"

#include "core/error.h"

#include "common/replace_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vp {

namespace {

// The spinner's frames in turn order; NextSpinner steps through them.
constexpr std::string_view kSpinnerTurn = "/-\\|";

char NextSpinner(char c) {
    const std::size_t at = kSpinnerTurn.find(c);
    // A character not in the turn restarts at '/', and '|' wraps to '/'. This is why ShowWebPage
    // can set '|' and have the first drawing show '/'.
    return kSpinnerTurn[at == std::string_view::npos ? 0 : (at + 1) % kSpinnerTurn.size()];
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// The media type of a Content-Type value, lower case, without its parameters.
std::string MediaType(std::string_view contentType) {
    // For "Text/HTML; charset=utf-8", the part before ';' is "Text/HTML", lowered to "text/html"
    // and then trimmed of spaces and tabs.
    std::string type = Lowered(contentType.substr(0, contentType.find(';')));
    // For an all-blank value, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    type.erase(type.find_last_not_of(" \t") + 1);
    type.erase(0, type.find_first_not_of(" \t"));
    return type;
}

bool IsPlainText(const HttpResult& result) {
    return MediaType(result.contentType) == "text/plain";
}

// Plain text as a preformatted block, its markup characters escaped.
std::string PlainTextAsHtml(std::string_view text) {
    std::string html = "<pre>";
    for (char c : text) {
        // Only '<' and '&' are escaped, which keeps the text as literal text inside <pre>.
        if (c == '<')
            html += "&lt;";
        else if (c == '&')
            html += "&amp;";
        else
            html += c;
    }
    return html + "</pre>";
}

std::string EscapedText(std::string_view text) {
    std::string out;
    for (char c : text)
        out += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

} // namespace

std::string PageFailure(const HttpResult& result, std::size_t maxBytes) {
    if (!result.ok) {
        if (result.status == 404)
            return "Page not found (HTTP 404)";
        // A size-limit failure is recognised by the words "larger than" in the client's error and
        // is reported in KB. With kMaxPageBytes (2u << 20 = 2097152 bytes), it reads "larger than
        // 2048 KB".
        if (result.error.find("larger than") != std::string::npos)
            return "The page is larger than " + std::to_string(maxBytes / 1024) + " KB";
        // Any other failure uses the client's own message, or a fixed one when that message is
        // empty.
        return result.error.empty() ? std::string("The page could not be loaded") : result.error;
    }
    const std::string type = MediaType(result.contentType);
    if (type.empty()) { // no type named: a body with NUL bytes is no text
        if (result.body.find('\0') != std::string::npos)
            return "Not a web page";
        return {};
    }
    // Only these three types are shown. Anything else, such as image/png, gives "Not a web page
    // (image/png)".
    if (type == "text/html" || type == "application/xhtml+xml" || type == "text/plain")
        return {};
    return "Not a web page (" + type + ")";
}

std::string ReplyDocument(const std::string& address, const HttpResult& result) {
    const std::string failure = PageFailure(result, kMaxPageBytes);
    // A good reply goes out as it is, except plain text, which is escaped and wrapped in <pre> so
    // it shows verbatim.
    if (failure.empty())
        return IsPlainText(result) ? PlainTextAsHtml(result.body) : result.body;
    // Both the failure and the address are escaped, since either may hold '<' or '&'.
    return "<h3>" + std::string(kNotShownHeading) + "</h3><p>" + EscapedText(failure) + "</p><p>" +
           EscapedText(address) + "</p>";
}

PageText LayOutReply(const std::string& address, const HttpResult& result, int columns) {
    PageText page = RenderHtml(ReplyDocument(address, result), columns);
    // The failure text replaces the layout's title, so a failed page is titled by its reason.
    if (const std::string failure = PageFailure(result, kMaxPageBytes); !failure.empty())
        page.title = failure;
    return page;
}

std::string BrowsableAddress(std::string_view address) {
    std::string text(address);
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    const std::size_t scheme = text.find("://");
    if (scheme == std::string::npos)
        return text.empty() ? text : "http://" + text;
    const std::string name = Lowered(std::string_view(text).substr(0, scheme));
    return name == "http" || name == "https" ? text : std::string();
}

WebBrowser::WebBrowser(Core& core, const WebServices& services, ConsolePages& console, WebHost host)
    : tmrBrowserActive(core.services.timers, "tmrBrowserActive", 1000, false), core_(core),
      services_(services), console_(console), host_(std::move(host)), fetch_(core.services.background) {
    tmrBrowserActive.OnTimer = [this] { tmrBrowserActiveTimer(); };
}

// ---- The URL list ---------------------------------------------------------------------------------

std::optional<std::string> DiskUrlFileStore::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened is reported as nothing (nullopt), which the caller tells apart
    // from an empty file.
    if (!file)
        return std::nullopt;
    // Binary mode keeps the CR LF pairs as they are; ParseUrlList strips the CR itself.
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string DiskUrlFileStore::Replace(const std::string& path, const std::string& text) {
    return ReplaceFileWhole(path, text);
}

void WebBrowser::LoadUrlList() {
    const std::optional<std::string> text = services_.urlFile.Read(core_.Program.ProgramDir + kUrlFileName);
    // A missing file is logged and leaves the list empty.
    if (!text) {
        core_.Log.AppendLogReporting(kUrlFileMissing, core_.view);
        lvBrowser.SetEntries({});
        return;
    }
    lvBrowser.SetEntries(ParseUrlList(*text));
}

void WebBrowser::SaveUrlList() {
    const std::string path = core_.Program.ProgramDir + kUrlFileName;
    const std::string error = services_.urlFile.Replace(path, FormatUrlList(lvBrowser.Entries()));
    // A failed write throws VpError with the path and the store's reason, while the list in memory
    // keeps the edit.
    if (!error.empty())
        throw VpError("Cannot create file \"" + path + "\". " + error);
}

void WebBrowser::lvBrowserDblClick() {
    int index = lvBrowser.Selected();
    // With no selection, an empty entry is appended and edited. If its address is still empty when
    // the dialog returns, it is deleted again below.
    if (index < 0) {
        lvBrowser.Append({});
        index = static_cast<int>(lvBrowser.Count()) - 1;
    }
    const auto at = static_cast<std::size_t>(index);
    // The caption counts from 1, so entry 0 is shown as "Define URL: 1".
    frmURLcfg.Caption = "Define URL: " + std::to_string(index + 1);
    frmURLcfg.entry = lvBrowser.Entries()[at];
    frmURLcfg.FormShow();
    services_.dialogs.ShowDefineUrl(frmURLcfg);
    // The dialog may return without any handler having closed it, and FormClose still resets its
    // step and kept address.
    if (!frmURLcfg.Closed)
        frmURLcfg.FormClose();
    UrlEntry entry = frmURLcfg.entry;
    // An empty address deletes the entry. It comes from "Remove", from a blank address in step 1,
    // or from Cancel on a newly appended entry.
    if (entry.address.empty()) {
        lvBrowser.Delete(at);
    } else {
        // A blank name shows the address instead, as the dialog's name prompt says.
        if (entry.name.empty())
            entry.name = entry.address;
        lvBrowser.Set(at, std::move(entry));
    }
    // The list is saved after every dialog, including a cancelled one.
    SaveUrlList();
}

void WebBrowser::DropURLTarget1Drop(const std::string& address, const std::string& title) {
    if (address.empty())
        return;
    lvBrowser.Append({title.empty() ? address : title, address});
    SaveUrlList();
}

// ---- The console pages ------------------------------------------------------------------------------

void WebBrowser::DrawListPage(int highlight) {
    console_.SetConsoleTitle(kUrlListTitle);
    console_.ClearConsoleLines();
    const std::vector<UrlEntry>& entries = lvBrowser.Entries();
    // An empty list still shows one line, the empty-list notice, and selects it.
    if (entries.empty()) {
        console_.SizeConsoleLines(1);
        console_.AddConsoleLine(kEmptyUrlList, 3);
        console_.SetConsoleSelection(0);
        return;
    }
    console_.SizeConsoleLines(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Only the chosen line carries the spinner, and only while the busy timer runs. Each
        // drawing turns it one step, whether it comes from a tick or a redraw.
        if (tmrBrowserActive.Enabled() && static_cast<int>(i) == chosen_) {
            Spinner = NextSpinner(Spinner);
            console_.AddConsoleLine(std::string(1, Spinner) + " " + entries[i].name, 5);
        } else {
            console_.AddConsoleLine("  " + entries[i].name, 5);
        }
    }
    console_.SetConsoleSelection(highlight);
}

void WebBrowser::tmrBrowserActiveTimer() {
    DrawListPage(chosen_);
    // While the control works, each 1000 ms tick counts one wait. At kControlWaitTicks (4), the
    // page goes to the own renderer.
    if (path_ == PagePath::WaitingForControl && ++controlWaits_ >= kControlWaitTicks)
        UseOwnRenderer("not complete in time");
}

bool WebBrowser::ShowListPage(int highlight) {
    // Everything tied to the page stops before the list is drawn: the spinner timer, a running
    // fetch, the control's load and the shown layout.
    tmrBrowserActive.Stop();
    fetch_.Abandon();
    StopControl();
    page_.reset();
    if (host_.loadConsoleBackground)
        host_.loadConsoleBackground();
    DrawListPage(highlight);
    return true;
}

bool WebBrowser::ShowWebPage(int entry) {
    if (entry < 0 || entry >= static_cast<int>(lvBrowser.Count()))
        return false;
    // chosen_ is the line that gets the spinner.
    chosen_ = entry;
    CurrentAddress = lvBrowser.Entries()[static_cast<std::size_t>(entry)].address;
    tmrBrowserActive.Start();
    Spinner = '|'; // the first drawing turns it to "/"
    DrawListPage(entry);
    Navigate(CurrentAddress);
    return true;
}

void WebBrowser::LeavePages() {
    tmrBrowserActive.Stop();
    fetch_.Abandon();
    StopControl();
    page_.reset();
}

void WebBrowser::ShowPilotUrl(const std::string& address) {
    // The pilot's address is cut to kMaxPilotAddress (200) characters.
    CurrentAddress = address.substr(0, kMaxPilotAddress);
    chosen_ = 0;
    tmrBrowserActive.Start();
    Spinner = '|';
    const UrlEntry reserved{std::string(kPilotDefineUrl) + ": " + CurrentAddress, CurrentAddress};
    // Entry 0 is reused when its name already starts with kPilotDefineUrl, so repeated "//url"
    // commands keep one reserved line. The list is not saved here.
    if (lvBrowser.Count() > 0 && lvBrowser.Entries()[0].name.rfind(kPilotDefineUrl, 0) == 0)
        lvBrowser.Set(0, reserved);
    else
        lvBrowser.Insert(0, reserved);
    DrawListPage(0);
    Navigate(CurrentAddress);
    console_.ShowConsole();
}

int WebBrowser::ViewWidth() const {
    // Only a host that reports the wide console off narrows the page to 256 pixels (kPageHeight);
    // without that callback the width stays kPageWidth (512).
    return host_.wideConsole && !host_.wideConsole() ? kPageHeight : kPageWidth;
}

void WebBrowser::Navigate(const std::string& address) {
    fetch_.Abandon(); // a page still loading is not wanted any more
    StopControl();
    page_.reset();
    const int columns = PageColumns(ViewWidth());
    HttpRequest request;
    request.url = BrowsableAddress(address);
    request.userAgent = kWebUserAgent;
    request.accept = "text/html, text/plain, */*";
    request.proxy = host_.proxy ? host_.proxy() : ProxyConfig{};
    request.maxBodyBytes = kMaxPageBytes;
    request.timeoutMs = kPageTimeoutMs;
    core_.Debug("VextaPro: loading the web page " + address);
    HttpGet* http = &services_.http;
    fetch_.Start(
        [this, http, request, address, columns](const WorkerJob& job) {
            HttpResult result;
            // An address that BrowsableAddress rejected is never sent; the result carries only
            // this error text.
            if (request.url.empty())
                result.error = "Only http and https addresses can be shown";
            else
                result = http->Get(request, [&job](long long, long long) { return !job.StopRequested(); });
            // An abandoned fetch posts nothing, so an older page never replaces a newer one.
            if (job.StopRequested())
                return;
            auto page = std::make_shared<const PageText>(LayOutReply(address, result, columns));
            const std::string failure = PageFailure(result, kMaxPageBytes);
            // The control gets the same document as the own layout. A rejected address is passed
            // as about:blank.
            std::string document =
                DocumentForControl(request.url.empty() ? std::string("about:blank") : request.url,
                                   ReplyDocument(address, result));
            job.Post([this, page, failure, address, document = std::move(document)] {
                if (!failure.empty()) {
                    core_.Log.AppendLogReporting("Web page " + address + ": " + failure, core_.view);
                    core_.Debug("VextaPro: the web page failed: " + failure);
                }
                PageFetched(page, document);
            });
        },
        {}, core_.Program.ShuttingDown);
}

void WebBrowser::PageFetched(std::shared_ptr<const PageText> page, const std::string& document) {
    page_ = std::move(page);
    scrollX_ = scrollY_ = 0;
    // Each load gets a new number, and ControlDone ignores callbacks that carry an older one.
    const unsigned load = ++load_;
    if (services_.control.Load(CurrentAddress, document, ViewWidth(),
                               [this, load](bool complete) { ControlDone(load, complete); })) {
        path_ = PagePath::WaitingForControl; // the spinner turns on while the control works
        controlWaits_ = 0;
        return;
    }
    // When the control will not take the page, the own layout is drawn at once.
    UseOwnRenderer("no browser control");
}

void WebBrowser::ControlDone(unsigned load, bool complete) {
    // A stale load, or a page already handed to the own renderer after the wait ran out, is
    // ignored.
    if (load != load_ || path_ != PagePath::WaitingForControl)
        return;
    if (!complete) {
        UseOwnRenderer("the document failed");
        return;
    }
    path_ = PagePath::Control;
    WebBrowser1DocumentComplete();
}

void WebBrowser::StopControl() {
    if (path_ == PagePath::WaitingForControl || path_ == PagePath::Control)
        services_.control.Stop();
    // The number is raised even when no load runs, so any callback still due counts as stale.
    ++load_;
    path_ = PagePath::None;
}

void WebBrowser::UseOwnRenderer(const std::string& why) {
    core_.Debug("VextaPro: the browser control does not show the web page (" + why + ")");
    const bool drawn = path_ == PagePath::Control; // the control drew it before: keep the place
    StopControl();
    path_ = PagePath::OwnRenderer;
    // A page the control already drew keeps its scroll place, clamped to the own layout by
    // ScrollPage(0, 0); any other page starts at the top.
    if (drawn)
        ScrollPage(0, 0);
    else
        WebBrowser1DocumentComplete();
}

void WebBrowser::WebBrowser1DocumentComplete() {
    scrollX_ = scrollY_ = 0;
    // ScrollPage(0, -100) from position 0 clamps to 0, 0 and draws the page at its top. It is
    // skipped while the URL list is empty.
    if (lvBrowser.Count() > 0)
        ScrollPage(0, -100);
}

PageExtent WebBrowser::Extent() {
    if (path_ == PagePath::Control)
        return services_.control.Extent();
    std::size_t widest = 0;
    // The own layout is as wide as its longest line in cells plus a margin on each side. For
    // example, 60 characters give 2 * kPageMargin + 60 * kPageCellWidth pixels.
    for (const PageLine& line : page_->lines)
        widest = std::max(widest, line.text.size());
    return {2 * kPageMargin + static_cast<int>(widest) * kPageCellWidth, PageHeight(*page_)};
}

void WebBrowser::ScrollPage(int dx, int dy) {
    if (path_ == PagePath::WaitingForControl)
        return; // the spinner turns on until the control is done or given up
    // Any scroll stops the spinner timer.
    tmrBrowserActive.Stop();
    if (!page_ || (path_ != PagePath::Control && path_ != PagePath::OwnRenderer))
        return;
    const PageExtent extent = Extent();
    // Offsets stay between 0 and the extent less the view, so a page no larger than the view
    // cannot scroll. For example, a page 1200 pixels high in the 256-pixel view scrolls from 0 to
    // 944.
    scrollX_ = std::clamp(scrollX_ + dx, 0, std::max(extent.width - ViewWidth(), 0));
    scrollY_ = std::clamp(scrollY_ + dy, 0, std::max(extent.height - kPageHeight, 0));
    CopyWebToBMP();
}

void WebBrowser::CopyWebToBMP() {
    tmrBrowserActive.Stop();
    // Nothing is drawn while shutting down, without a layout, or without a host callback to draw
    // into.
    if (core_.Program.ShuttingDown || !page_ || !host_.drawPicture)
        return;
    const int x = scrollX_, y = scrollY_, width = ViewWidth();
    if (path_ == PagePath::Control) {
        PagePixels picture;
        // A failed draw, an empty picture, or one whose pixel count does not match its size sends
        // the page to the own renderer.
        if (!services_.control.Draw(x, y, width, kPageHeight, picture) || picture.width <= 0 ||
            picture.height <= 0 ||
            picture.pixels.size() !=
                static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
            UseOwnRenderer("it cannot draw the page");
            return;
        }
        KeepOffKeyColour(picture);
        host_.drawPicture([&](PagePainter& painter) { painter.Picture(0, 0, picture); });
        core_.Debug("VextaPro: the web page was drawn by the browser control (" +
                    std::to_string(picture.width) + "x" + std::to_string(picture.height) + ", at " +
                    std::to_string(x) + "," + std::to_string(y) + ")");
        return;
    }
    if (path_ != PagePath::OwnRenderer)
        return;
    // The local copy of the pointer keeps the layout alive while the host paints it.
    const std::shared_ptr<const PageText> page = page_;
    host_.drawPicture([&](PagePainter& painter) { PaintPage(*page, x, y, width, kPageHeight, painter); });
    core_.Debug("VextaPro: the web page was drawn by the own renderer (" +
                std::to_string(page->lines.size()) + " lines, at " + std::to_string(x) + "," +
                std::to_string(y) + ")");
}

void WebBrowser::FormClose() {
    tmrBrowserActive.Stop();
    fetch_.Abandon();
    StopControl();
}

} // namespace vp
