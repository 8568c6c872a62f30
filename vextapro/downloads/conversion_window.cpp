/*
 * Runs the download window's model. FormShow starts a job on BMDThread1 that fetches the database
 * over HTTP and reduces it to 7 bits. The job posts the text and error back into raw_ and error_,
 * and BMDThread1Terminate is given as the job's ending callback. That callback converts the text
 * when it is usable and has the whole file replaced through DataFileWriter. Every failure path
 * shows the reason, resets the bar and logs it. Close runs once, abandons the worker and calls the
 * view's CloseWindow.
 */
#include "conversion_window.h"

#include "roid_check.h"

#include "core/error.h"
#include "core/http_on_worker.h"

#include "common/replace_file.h"

#include <memory>

namespace vp {

namespace {
constexpr char kCaption[] = "Downloading Selvane Database from ";
constexpr char kRetrieveFailed[] = "Unable to Retrieve Data! Check Internet connection or proxy settings.";
// Milliseconds the success message stays before the window closes.
constexpr unsigned kCompleteDelayMs = 1000;
} // namespace

// The vp:: qualification is needed: unqualified, the name would find this member and call it
// again.
std::string SystemDataFiles::ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    return vp::ReplaceFileWhole(path, bytes);
}

std::string SiteName(std::string_view url) {
    std::string_view rest = url;
    const std::size_t scheme = rest.find("://");
    if (scheme != std::string_view::npos)
        rest.remove_prefix(scheme + 3);
    const std::size_t at = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, at);
    if (const std::size_t user = authority.rfind('@'); user != std::string_view::npos)
        authority.remove_prefix(user + 1);
    const std::string_view host = authority.substr(0, authority.find(':'));
    return std::string(host.empty() ? url : host);
}

TfmVextaConv::TfmVextaConv(Core& core, HttpGet& http, DataFileWriter& files, Download download,
                           std::function<void(const std::string&)> converted)
    : core_(core), http_(http), files_(files), download_(std::move(download)),
      converted_(std::move(converted)), BMDThread1(core.services.background) {
    Caption.SetText(kCaption + SiteName(download_.url));
}

void TfmVextaConv::FormCreate() {
    // The window puts the progress bar into the first panel of its status bar.
    ProgressBar1.SetPosition(0);
}

void TfmVextaConv::FormShow() {
    HTTP1Status("Connecting to " + SiteName(download_.url) + ".");
    HttpRequest request;
    request.url = download_.url;
    request.userAgent = kDatabaseUserAgent;
    // Redirects are not followed. The proxy is the one copied into download_ when the window was
    // made.
    request.followRedirects = false;
    request.proxy = download_.proxy;
    // The job owns what it uses: the window may be gone before a stalled transfer ends.
    HttpGet* http = &http_;
    BMDThread1.Start(
        [this, http, request](const WorkerJob& job) {
            // A stop requested before the job began skips the transfer altogether.
            if (job.StopRequested())
                return;
            HttpResult result = GetOnWorker(
                *http, request, job, [this](long long expected) { HTTP1WorkBegin(expected); },
                [this](long long received) { HTTP1Work(received); }, [this] { HTTP1WorkEnd(); });
            // A failed result is stored as empty text. The shared_ptr lets the copyable posted
            // lambda carry the body without copying it.
            auto raw = std::make_shared<std::string>(result.ok ? ReduceTo7Bits(std::move(result.body)) : "");
            // raw_ and error_ are written only in this posted task, not on the worker thread.
            job.Post([this, raw, error = result.error] {
                raw_ = std::move(*raw);
                error_ = error;
            });
        },
        [this] { BMDThread1Terminate(); }, core_.Program.ShuttingDown);
}

// A second call, from the model or from the view, does nothing. The worker is abandoned before the
// window is told to close, and CloseWindow may be unset when no view is attached.
void TfmVextaConv::Close() {
    if (closed_)
        return;
    closed_ = true;
    BMDThread1.Abandon();
    if (CloseWindow)
        CloseWindow();
}

void TfmVextaConv::HTTP1Status(std::string_view text) {
    StatusText.SetText(text);
}

// An expected size of 0 or less means the size is unknown: the bar is reset but no total is shown.
void TfmVextaConv::HTTP1WorkBegin(long long expected) {
    ProgressBar1.SetPosition(0);
    ProgressBar1.SetMax(expected);
    if (expected > 0)
        StatusText.SetText("Transfering: " + std::to_string(expected));
}

// With no known total it shows "2048 bytes."; with a max of 4096 it shows "2048 bytes of 4096
// bytes.".
void TfmVextaConv::HTTP1Work(long long count) {
    const long long max = ProgressBar1.Max();
    StatusText.SetText(max <= 0 ? std::to_string(count) + " bytes."
                                : std::to_string(count) + " bytes of " + std::to_string(max) + " bytes.");
    ProgressBar1.SetPosition(count);
}

void TfmVextaConv::HTTP1WorkEnd() {
    StatusText.SetText("Data Saved");
    ProgressBar1.SetPosition(0);
}

// Unusable text leaves the old file in place and keeps the window open. The log uses the
// transfer's error, or a fixed text when the transfer itself reported none.
void TfmVextaConv::BMDThread1Terminate() {
    if (RawDatabaseUsable(raw_)) {
        ConvertRoidDatabase();
        return;
    }
    StatusText.SetText(kRetrieveFailed);
    ProgressBar1.SetPosition(0);
    core_.Log.AppendLogReporting("Roid Database download failed: " +
                                     (error_.empty() ? "the reply holds no database" : error_),
                                 core_.view);
}

// The old file and the stored date stay unless the new file is complete and in place.
void TfmVextaConv::ConvertRoidDatabase() {
    // Every failure below shows its text, resets the bar and logs and reports it, then returns.
    const auto fail = [this](const std::string& text) {
        StatusText.SetText(text);
        ProgressBar1.SetPosition(0);
        core_.Log.AppendLogReporting(text, core_.view);
    };
    StatusText.SetText("Parsing Data");
    const RoidConversion result = vp::ConvertRoidDatabase(raw_);
    if (!result.ok)
        return fail("Unable to convert the Roid Database: " + result.error);
    // A page that is no database (an error page served as a success, a portal's login page)
    // must not replace one: the header must carry a date and at least one roid must follow.
    if (!DateNumber(result.selDate) || result.records == 0)
        return fail("The downloaded data is not a Roid Database; the old one is kept");
    StatusText.SetText("Saving data file");
    // The writer returns empty on success; otherwise the old file is left as it was.
    const std::string error = files_.ReplaceFileWhole(download_.outputPath, result.datFile);
    if (!error.empty())
        return fail("Unable to save " + download_.outputPath + ": " + error);
    // converted_ runs only once the new file is in place, so a VpError from it is shown as a
    // failure after the file has already been replaced.
    try {
        if (converted_)
            converted_(result.selDate);
    } catch (const VpError& e) {
        return fail(e.what());
    }
    StatusText.SetText("Data Conversion Complete!");
    // The success text stays for kCompleteDelayMs before Close shuts the window.
    core_.Delay(kCompleteDelayMs);
    Close();
}

} // namespace vp
