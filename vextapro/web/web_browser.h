// Web pages in the tray program: the URL list (the Web tab's lvBrowser and its file), the console
// mode "Subspace Network Interface" (the URL list page with the busy spinner, a chosen page drawn
// into the console picture, scrolled with the game's keys) and the chat command "//url".
//
// A page is fetched on a worker thread through the main window's HTTP client (with the pilot's
// proxy) and laid out there by the program's own renderer (page_text.h). On the GUI thread it goes
// to the system's browser control (browser_control.h) first, while the busy spinner turns; the
// control draws it into the console picture once its document is complete. Where the control
// cannot take it, fails, is not ready within kControlWaitTicks turns of the spinner or cannot
// draw, the own renderer's layout is drawn instead. A page larger than kMaxPageBytes, one that
// does not arrive within kPageTimeoutMs, an error status or a reply that is not a web page is shown
// as a short page saying why, and the reason goes to the command log.
#pragma once

#include "browser_control.h"
#include "page_text.h"
#include "url_list.h"

#include "core/background_work.h"
#include "core/console_pages.h"
#include "core/core.h"
#include "core/timer.h"

#include "common/http_get.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// The "Define URL" dialog: shows `dialog` modally until it is closed.
class UrlDialogs {
public:
    virtual ~UrlDialogs() = default;
    virtual void ShowDefineUrl(TfrmURLcfg& dialog) = 0;
};

// The URL list file as a whole.
class UrlFileStore {
public:
    virtual ~UrlFileStore() = default;
    // The file's bytes; nothing when it cannot be read (missing).
    virtual std::optional<std::string> Read(const std::string& path) = 0;
    // Replaces the file with `text`; empty on success, else why it failed.
    virtual std::string Replace(const std::string& path, const std::string& text) = 0;
};
// The files on the disk (a replace goes through a temporary file: the old list stays whole on a
// failure).
class DiskUrlFileStore final : public UrlFileStore {
public:
    std::optional<std::string> Read(const std::string& path) override;
    std::string Replace(const std::string& path, const std::string& text) override;
};

struct WebServices {
    HttpGet& http; // the main window's HTTP client; one session per transfer
    UrlDialogs& dialogs;
    UrlFileStore& urlFile;
    BrowserControl& control; // the browser control of the hidden browser form
};

struct WebHost {
    // The proxy of the main window's HTTP clients.
    std::function<ProxyConfig()> proxy;
    // The wide console is on: pages are laid out 512 pixels wide, else 256 (what the game shows).
    std::function<bool()> wideConsole;
    // The console background reloaded (going back from a page to the list).
    std::function<void()> loadConsoleBackground;
    // Draws into the console picture with `paint` (kPageWidth x kPageHeight, the page's own
    // drawing or the browser control's picture), then hands the picture to the game and refreshes
    // its docked screens.
    std::function<void(const std::function<void(PagePainter&)>& paint)> drawPicture;
};

inline constexpr int kPageWidth = 512;
inline constexpr int kPageHeight = 256;
inline constexpr std::size_t kMaxPageBytes = 2u << 20;
inline constexpr unsigned kPageTimeoutMs = 15000;
inline constexpr char kWebUserAgent[] = "Mozilla/4.0 (compatible; Vexta)";
inline constexpr char kUrlListTitle[] = "** Select page to view **";
inline constexpr char kEmptyUrlList[] = "**** Empty List ****";
inline constexpr char kUrlFileMissing[] = "URL data file not found";
inline constexpr char kNotShownHeading[] = "The page cannot be shown";
inline constexpr int kMaxPilotAddress = 200;
// Turns of the busy spinner (1000 ms each) that the browser control may take to complete a page.
inline constexpr int kControlWaitTicks = 4;

// Which way the shown page is drawn.
enum class PagePath { None, WaitingForControl, Control, OwnRenderer };

// Why a reply is not drawn as a page, empty when it is one (an HTML or plain-text page).
std::string PageFailure(const HttpResult& result, std::size_t maxBytes);
// The document a reply shows: the page, the text of a plain-text reply, or a short page with the
// failure.
std::string ReplyDocument(const std::string& address, const HttpResult& result);
// That document laid out by the own renderer in `columns`.
PageText LayOutReply(const std::string& address, const HttpResult& result, int columns);
// An address as the browser asks for it: "http://" added to one without a scheme; empty when the
// scheme is not http or https.
std::string BrowsableAddress(std::string_view address);

class WebBrowser {
public:
    // `console`: the in-game console's page operations (the URL list page, the picture).
    WebBrowser(Core& core, const WebServices& services, ConsolePages& console, WebHost host);
    WebBrowser(const WebBrowser&) = delete;
    WebBrowser& operator=(const WebBrowser&) = delete;

    // ---- The Web tab -----------------------------------------------------------------------------
    UrlListView lvBrowser;
    TfrmURLcfg frmURLcfg;
    // Reads the URL list file (missing: logged, the list empty). Start-up.
    void LoadUrlList();
    // Rewrites the file from the list; raises VpError when it cannot be written.
    void SaveUrlList();
    // A double click on the list: the selected entry (or a new one) through "Define URL".
    void lvBrowserDblClick();
    // A link dropped on the list: appended (named by its title, else its address) and saved;
    // a drop without an address is ignored.
    void DropURLTarget1Drop(const std::string& address, const std::string& title);

    // ---- The console mode "Subspace Network Interface" ---------------------------------------
    Timer tmrBrowserActive; // 1000 ms while a page loads: the spinner turns
    void tmrBrowserActiveTimer();
    // Level 1: the busy timer stops, the background is reloaded, the list drawn with line
    // `highlight` chosen.
    bool ShowListPage(int highlight);
    // Level 2: the page of line `entry` loads (false when there is no such line).
    bool ShowWebPage(int entry);
    // The mode-selection page: the page is left.
    void LeavePages();
    // The shown page scrolls by (dx, dy) pixels within its bounds and is drawn again.
    void ScrollPage(int dx, int dy);
    // "//url": entry 0 becomes the pilot's address (in memory), the list page shows it loading,
    // the page loads and the console shows.
    void ShowPilotUrl(const std::string& address);
    // The page has arrived (or failed): `page` is its own layout, `document` what the browser
    // control is given. The control loads it, else the own layout is drawn.
    void PageFetched(std::shared_ptr<const PageText> page, const std::string& document);
    // The page is complete (in the control or laid out): it is drawn at its top.
    void WebBrowser1DocumentComplete();
    // Draws the page at its scroll position into the console picture.
    void CopyWebToBMP();
    // The close: a fetch still running is abandoned.
    void FormClose();

    std::string CurrentAddress;
    char Spinner = '/';
    const PageText* Page() const { return page_.get(); }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    PagePath Path() const { return path_; }

private:
    void DrawListPage(int highlight);
    void Navigate(const std::string& address);
    int ViewWidth() const;
    void ControlDone(unsigned load, bool complete);
    // The page goes to the own renderer (the control could not show it, `why`) and is drawn at
    // the scroll position, kept within the own layout.
    void UseOwnRenderer(const std::string& why);
    void StopControl();
    // The scrollable size of the shown page as the path that draws it lays it out.
    PageExtent Extent();

    Core& core_;
    WebServices services_;
    ConsolePages& console_;
    WebHost host_;
    WorkerThread fetch_;
    int chosen_ = 0;
    std::shared_ptr<const PageText> page_;
    int scrollX_ = 0, scrollY_ = 0;
    PagePath path_ = PagePath::None;
    unsigned load_ = 0; // counts the control's loads: a late answer to an earlier one is ignored
    int controlWaits_ = 0;
};

} // namespace vp
