/*
 * Checks the database site and downloads a new copy for the Setup tab. CheckRoidDatabase starts a
 * worker that fetches the date reply and then the version reply, and posts both back to the GUI
 * thread. BMDThread3Terminate then compares them with SelDate and the program's version. It may
 * open the download window through RetrieveRoidDatabase, and it clears the one-shot flags
 * AskWhenCurrent and ForceRetrieve. The window's callback hands back the new date, which is stored
 * in SelDate, the label and the ini file.
 */
#include "roid_database.h"

#include "roid_check.h"

#include "core/error.h"
#include "core/settings.h"

#include "common/text.h"

#include <memory>

namespace vp {

namespace {

namespace s = settings;

constexpr std::string_view kDatabaseURL = "DatabaseURL";
constexpr std::string_view kDBDateURL = "DBDateURL";
constexpr std::string_view kVextaVersionURL = "VextaVersionURL";
constexpr std::string_view kSelDate = "SelDate";
constexpr std::string_view kDBAutoUpdate = "DBAutoUpdate";

constexpr char kShuttingDown[] = "Please wait. Vexta is Shutting Down!";
constexpr char kChecking[] = "Checking for new versions";
constexpr char kRetrieving[] = "Retrieving Roid Database";
constexpr char kCurrent[] = "Database is current";
constexpr char kAskAnyway[] = "You all ready have the latest Data. Do you want to retrieve anyway?";
constexpr char kDatabaseUnverified[] = "Unable to verify version of database";
constexpr char kVersionUnverified[] = "Unable to verify version of Vexta";
constexpr unsigned kFlashPeriodMs = 300;

// A reply as the check reads it: its first line without the blanks and line end around it (a
// date file saved with a line break, a reply ended by CR LF).
std::string FirstLineTrimmed(std::string_view reply) {
    // The line ends at the first CR or LF; when there is none (npos), the whole reply is kept.
    const std::size_t end = reply.find_first_of("\r\n");
    std::string line(reply.substr(0, end));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    // A reply made only of blanks gives an empty line, which the completion treats like a failed
    // request.
    return first == std::string::npos ? std::string() : line.substr(first);
}

} // namespace

RoidDatabase::RoidDatabase(Core& core, const RoidDatabaseServices& services, RoidDatabaseHost host)
    : core_(core), services_(services), host_(std::move(host)), BMDThread3(core.services.background),
      tmrCheckStatus(core.services.timers, "tmrCheckStatus", 100, false) {
    btnDownload.OnClick = [this] { btnDownloadClick(); };
    // While the check runs, each tick puts the checking text back on the status line.
    tmrCheckStatus.OnTimer = [this] {
        if (host_.setStatusText)
            host_.setStatusText(kChecking);
    };
}

void RoidDatabase::btnDownloadClick() {
    // Setting this before the check makes its completion ask whether to download a copy that is
    // already current; the completion clears it again.
    AskWhenCurrent = true;
    CheckRoidDatabase();
}

void RoidDatabase::CheckOrRetrieveAtStart() {
    // Without a local file there is nothing to compare SelDate against, so the download window
    // opens directly.
    if (core_.services.files.FileExists(core_.Program.DataDir + kRoidDatabaseFile))
        CheckRoidDatabase();
    else
        RetrieveRoidDatabase();
}

void RoidDatabase::CheckRoidDatabase(bool force) {
    // The flag is set before the running-check test, so a "//getroid" that arrives during a check
    // is honoured by that check's completion.
    if (force)
        ForceRetrieve = true;
    if (BMDThread3.Running())
        return;
    HttpRequest date;
    date.userAgent = kDatabaseUserAgent;
    date.followRedirects = false;
    date.proxy = host_.proxy ? host_.proxy() : ProxyConfig{};
    // Both requests share the user agent, redirect setting and proxy; only the address differs.
    HttpRequest version = date;
    date.url = DBDateURL;
    version.url = VersionRequestUrl(VextaVersionURL, core_.Program.VersionText,
                                    host_.installCode ? host_.installCode() : std::string());
    HttpGet* http = &services_.http;
    BMDThread3.Start(
        [this, http, date, version](const WorkerJob& job) {
            // The program's close ends a transfer between its pieces.
            const auto progress = [&job](long long, long long) { return !job.StopRequested(); };
            // The replies sit in a shared block, so the posted lambda owns them independently of
            // the worker function's frame.
            auto replies = std::make_shared<std::pair<std::string, std::string>>();
            // Once a stop is requested, the remaining requests are skipped. A skipped or failed
            // request leaves its reply empty, and the completion reports it as unverified.
            if (!job.StopRequested()) {
                const HttpResult result = http->Get(date, progress);
                replies->first = result.ok ? ReduceTo7Bits(result.body) : "";
            }
            if (!job.StopRequested()) {
                const HttpResult result = http->Get(version, progress);
                replies->second = result.ok ? ReduceTo7Bits(result.body) : "";
            }
            // DateReply and VersionReply are assigned only inside this posted lambda, never from
            // the worker itself.
            job.Post([this, replies] {
                DateReply = std::move(replies->first);
                VersionReply = std::move(replies->second);
            });
        },
        [this] { BMDThread3Terminate(); }, core_.Program.ShuttingDown);
    tmrCheckStatus.Start();
    if (host_.setStatusText)
        host_.setStatusText(kChecking);
}

void RoidDatabase::BMDThread3Terminate() {
    tmrCheckStatus.Stop();
    const auto status = [this](std::string_view text) {
        if (host_.setStatusText)
            host_.setStatusText(text);
    };
    // During shutdown, neither reply is used and no window opens.
    if (core_.Program.ShuttingDown) {
        status(kShuttingDown);
        return;
    }
    // A reply that is not a whole number (an error page served as a success, say) cannot tell
    // whether the copy is current: the pilot is told so, as when the site does not answer, and
    // nothing is downloaded unless asked for with "//getroid".
    const std::string date = FirstLineTrimmed(DateReply);
    if (!date.empty()) {
        const std::optional<bool> newer = ServerDatabaseIsNewer(date, SelDate);
        // With SelDate "08-17-02" and a reply "08-20-02", 81702 < 82002, so the window opens. A
        // forced retrieve downloads even when the dates cannot be compared.
        if (ForceRetrieve || newer.value_or(false)) {
            RetrieveRoidDatabase();
        } else if (!newer) {
            status(kDatabaseUnverified);
            core_.Log.AppendLogReporting(std::string(kDatabaseUnverified) + ": the date '" + date +
                                             "' or the local date '" + SelDate + "' is not a whole number",
                                         core_.view);
        } else {
            status(kCurrent);
            // The question is asked only after "Update"; the check at start only reports that the
            // copy is current.
            if (AskWhenCurrent && host_.confirm && host_.confirm(kAskAnyway))
                RetrieveRoidDatabase();
        }
    } else {
        status(kDatabaseUnverified);
    }
    // The reply is compared as text with the version; a reply that does not start like a
    // version (an error page) announces nothing.
    const std::string version = FirstLineTrimmed(VersionReply);
    // A failed version check overwrites whatever database status was just shown.
    if (!version.empty() && version[0] >= '0' && version[0] <= '9') {
        // The comparison is by text: a reply "2.10" against version "2.9" announces nothing.
        if (UpdateAvailable(core_.Program.VersionText, version)) {
            if (host_.setCaption)
                host_.setCaption(core_.Program.ProductNameText + " " + core_.Program.VersionText +
                                 "  *** Update Available @ " + SiteName(VextaVersionURL) + " ***");
            if (host_.flashWindow)
                host_.flashWindow(kFlashPeriodMs);
        }
    } else {
        status(kVersionUnverified);
    }
    // Both flags are cleared on every completion except the shutdown one, and only after any
    // download window opened above has closed.
    AskWhenCurrent = false;
    ForceRetrieve = false;
}

void RoidDatabase::RetrieveRoidDatabase() {
    // A second call while the modal window is shown returns at once without touching the status.
    if (windowOpen_)
        return;
    windowOpen_ = true;
    if (host_.setStatusText)
        host_.setStatusText(kRetrieving);
    {
        TfmVextaConv window(core_, services_.http, services_.files,
                            {.url = DatabaseURL,
                             .outputPath = core_.Program.DataDir + kRoidDatabaseFile,
                             .proxy = host_.proxy ? host_.proxy() : ProxyConfig{}},
                            [this](const std::string& selDate) {
                                // The callback updates the field, the label and section Setup
                                // together, so the three stay equal.
                                SelDate = selDate;
                                lblSelFileDate.SetText(selDate);
                                core_.ini.WriteString(s::kSetup, kSelDate, selDate);
                            });
        // The flag is also reset when ShowModal throws, so a later download can still open the
        // window.
        try {
            services_.window.ShowModal(window);
        } catch (...) {
            windowOpen_ = false;
            throw;
        }
    }
    // By now the window has been destroyed at the end of the inner scope.
    windowOpen_ = false;
    if (host_.setStatusText)
        host_.setStatusText("");
}

void RoidDatabase::FormClose() {
    // The timer is stopped first, so the checking text is not put back after the close.
    tmrCheckStatus.Stop();
    BMDThread3.Abandon();
}

void RoidDatabase::Load(const IniFile& ini) {
    DatabaseURL = ini.ReadString(s::kSetup, kDatabaseURL, kDefaultDatabaseURL);
    DBDateURL = ini.ReadString(s::kSetup, kDBDateURL, kDefaultDBDateURL);
    VextaVersionURL = ini.ReadString(s::kSetup, kVextaVersionURL, kDefaultVextaVersionURL);
    // With no stored date, "00-00-00" parses as 0, so any readable server date counts as newer.
    SelDate = ini.ReadString(s::kSetup, kSelDate, "00-00-00");
    lblSelFileDate.SetText(SelDate);
    cbDBAutoUpdate.SetChecked(ini.ReadBool(s::kSetup, kDBAutoUpdate, true));
}

void RoidDatabase::Save(IniFile& ini) const {
    // Only the checkbox is written here; the addresses are only read, and SelDate is written by
    // the download callback.
    ini.WriteBool(s::kSetup, kDBAutoUpdate, cbDBAutoUpdate.Checked());
}

} // namespace vp
