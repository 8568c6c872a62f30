/*
 * Runs the market feed. The Setup controls switch updates on and set the interval, Timer1 repeats
 * the load, and two background workers first download and then parse the data for the console's
 * market pages. Control passes from StartDownload to BMDThread1Terminate, then to StartParse and
 * BMDThread2Terminate. Each worker hands its result back through job.Post into RawText and
 * downloadError_, or into parsed_, and the next terminate step reads it. Table is replaced only by
 * a successful parse, and MarketTypeIndex and MarketItemIndex remember the browsing position
 * across pages. Every host_ callback is checked before use.
 */
#include "market_feed.h"

#include "core/http_on_worker.h"
#include "core/settings.h"
#include "core/virtual_keys.h"

#include <initializer_list>
#include <memory>

namespace vp {

namespace {

namespace s = settings;

constexpr std::string_view kMarketEnable = "MarketEnable";
constexpr std::string_view kMarketUpdateInterval = "MarketUpdateInterval";
constexpr std::string_view kMarketServerKey = "MarketServer";
constexpr std::string_view kUSKLEMURL = "USKLEMURL";
constexpr std::string_view kNumOfMarketTypes = "NumOfMarketTypes";
constexpr std::string_view kNumOfItemTypes = "NumOfItemTypes";
constexpr std::string_view kNumOfMarketSectors = "NumOfMarketSectors";

constexpr char kShuttingDown[] = "Please wait. Vexta is Shutting Down!";
// MarketUpdateInterval counts minutes: 5 gives 5 × 60000 = 300000 ms.
constexpr unsigned kMinuteMs = 60000;

// A page's title: "[" + the mode's name, "/" + each further part, "]".
std::string PageTitle(std::string_view mode, std::initializer_list<std::string_view> parts = {}) {
    // Example: PageTitle("Buy", {"Ore", "Iron"}) gives "[Buy/Ore/Iron]"; with no parts, "[Buy]".
    std::string title(1, '[');
    title.append(mode);
    for (std::string_view part : parts) {
        title += '/';
        title.append(part);
    }
    title += ']';
    return title;
}

std::string ServerText(std::string_view text) {
    return std::string(kMarketServer) + std::string(text);
}

} // namespace

MarketFeed::MarketFeed(Core& core, const MarketServices& services, ConsolePages& console, MarketHost host)
    : Timer1(core.services.timers, "Timer1", 5 * kMinuteMs, false), core_(core), services_(services),
      console_(console), host_(std::move(host)), BMDThread1(core.services.background),
      BMDThread2(core.services.background) {
    cbMarketEnable.OnClick = [this] { cbMarketEnableClick(); };
    seMarketUpdateInterval.OnChange = [this] { seMarketUpdateIntervalChange(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

// ---- Setup tab ---------------------------------------------------------------------------------

void MarketFeed::cbMarketEnableClick() {
    core_.services.addOnInterface.WriteInterfaceValue("Server", kMarketServer);
    MarketEnabled = cbMarketEnable.Checked();
    // ActiveURL holds the download address only while updates are enabled.
    ActiveURL = MarketEnabled ? USKLEMURL : std::string();
    ApplyMarketEnable();
}

void MarketFeed::seMarketUpdateIntervalChange() {
    MarketUpdateInterval = seMarketUpdateInterval.Value();
    Timer1.SetInterval(static_cast<unsigned>(MarketUpdateInterval) * kMinuteMs);
}

void MarketFeed::seMarketUpdateIntervalKeyDown(int virtualKey) {
    if (virtualKey == kVkReturn)
        core_.view.Focus(cbMarketEnable);
}

void MarketFeed::ApplyMarketEnable() {
    std::string text;
    if (MarketEnabled) {
        // Enabling rearms the timer with the current interval and downloads at once instead of
        // waiting for the first tick; disabling only stops the timer.
        Timer1.SetInterval(static_cast<unsigned>(MarketUpdateInterval) * kMinuteMs);
        Timer1.Start();
        seMarketUpdateInterval.SetValue(MarketUpdateInterval);
        text = "Loading " + std::string(kMarketServer) + " Market Data";
        if (host_.setStatusText)
            host_.setStatusText(text);
        StartDownload();
    } else {
        Timer1.Stop();
        text = "Market Updates Disabled";
        if (host_.setStatusText)
            host_.setStatusText(text);
    }
    if (host_.setTrayHintStatus)
        host_.setTrayHintStatus(text);
    core_.Log.AppendLogReporting(text, core_.view);
}

// ---- Loads ---------------------------------------------------------------------------------------

void MarketFeed::Timer1Timer() {
    Timer1.SetInterval(static_cast<unsigned>(MarketUpdateInterval) * kMinuteMs);
    LoadMarketData();
}

void MarketFeed::LoadMarketData() {
    Status("Loading " + std::string(kMarketServer) + " Market Data");
    StartDownload();
}

void MarketFeed::StartDownload() {
    // A tick that comes while the previous download is still running starts nothing, so two
    // downloads don't overlap.
    if (BMDThread1.Running())
        return;
    HttpRequest request;
    request.url = ActiveURL;
    request.userAgent = kMarketUserAgent;
    request.http10 = true;
    request.followRedirects = true;
    request.proxy = host_.proxy ? host_.proxy() : ProxyConfig{};
    HttpGet* http = &services_.http;
    BMDThread1.Start(
        [this, http, request](const WorkerJob& job) {
            if (job.StopRequested())
                return;
            HttpResult result = GetOnWorker(
                *http, request, job, [this](long long expected) { HTTPWorkBegin(expected); },
                [this](long long received) { HTTPWork(received); }, [this] { HTTPWorkEnd(); });
            // The records: the body without its header (nothing when there is no more).
            auto records = std::make_shared<std::string>(
                result.ok ? std::string(MarketRecords(ReduceTo7Bits(std::move(result.body)))) : "");
            std::string error =
                result.ok ? (records->empty() ? "the reply holds no records" : "") : result.error;
            // BMDThread1Terminate reads these two members; an empty RawText there is taken as a
            // failed download.
            job.Post([this, records, error] {
                RawText = std::move(*records);
                downloadError_ = error;
            });
        },
        [this] { BMDThread1Terminate(); }, core_.Program.ShuttingDown);
}

void MarketFeed::BMDThread1Terminate() {
    if (core_.Program.ShuttingDown) {
        if (host_.setStatusText)
            host_.setStatusText(kShuttingDown);
        return;
    }
    if (!RawText.empty()) {
        StartParse();
        return;
    }
    core_.Log.AppendLogReporting(ServerText(" Market Data Unavailable. Could not download from server."),
                                 core_.view);
    core_.Debug("VextaPro: the market download failed: " + downloadError_);
    StatusAndHint(ServerText(" Market Data Unavailable"));
}

void MarketFeed::StartParse() {
    if (host_.setStatusText)
        host_.setStatusText("Sorting " + std::string(kMarketServer) + " Market Data");
    BMDThread2.Start(
        [this, records = std::move(RawText), capacity = Capacity](const WorkerJob& job) {
            auto parse = std::make_shared<MarketParse>(ParseMarketData(records, capacity, &job.StopFlag()));
            job.Post([this, parse] { parsed_ = parse; });
        },
        [this] { BMDThread2Terminate(); }, core_.Program.ShuttingDown);
    // A moved-from string is left in an unspecified state; clearing it makes RawText reliably
    // empty for the next download's check.
    RawText.clear();
}

void MarketFeed::BMDThread2Terminate() {
    // Moving parsed_ out leaves it null for the next parse. It is null when no result was posted,
    // which is reported as "the parse did not finish".
    const std::shared_ptr<MarketParse> parse = std::move(parsed_);
    if (core_.Program.ShuttingDown) {
        if (host_.setStatusText)
            host_.setStatusText(kShuttingDown);
        return;
    }
    if (parse && parse->ok) {
        Table = std::move(parse->table);
        MarketLoaded = true;
        StatusAndHint("Finished Market Load");
        if (host_.startStatusReset)
            host_.startStatusReset();
        return;
    }
    // The table of the last good load stays.
    const std::string error = parse ? parse->error : "the parse did not finish";
    core_.Log.AppendLogReporting(ServerText(" Market Data Unavailable. ") + error, core_.view);
    StatusAndHint(ServerText(" Market Data Unavailable"));
}

void MarketFeed::HTTPWorkBegin(long long expected) {
    expectedBytes_ = expected;
    // A length of 0 or less is still kept in expectedBytes_ but shows no transfer size.
    if (expected > 0 && host_.setStatusText)
        host_.setStatusText("Transfering: " + std::to_string(expected));
}

void MarketFeed::HTTPWork(long long count) {
    if (core_.Program.ShuttingDown) {
        StatusAndHint(kShuttingDown);
        BMDThread1.RequestStop(); // the transfer ends at its next piece
        return;
    }
    if (host_.setStatusText)
        host_.setStatusText(std::to_string(count) + " bytes of " + std::to_string(expectedBytes_) +
                            " bytes.");
}

void MarketFeed::HTTPWorkEnd() {
    if (host_.setStatusText)
        host_.setStatusText("");
}

void MarketFeed::FormClose() {
    // The timer is stopped first so no tick starts a new download while the workers are being
    // abandoned.
    Timer1.Stop();
    BMDThread1.Abandon();
    BMDThread2.Abandon();
}

void MarketFeed::Status(std::string_view text) {
    StatusAndHint(text);
    core_.Log.AppendLogReporting(text, core_.view);
}

void MarketFeed::StatusAndHint(std::string_view text) {
    if (host_.setStatusText)
        host_.setStatusText(text);
    if (host_.setTrayHintStatus)
        host_.setTrayHintStatus(text);
}

// ---- Console pages -------------------------------------------------------------------------------

void MarketFeed::ShowPage(const std::string& title, const std::vector<std::string>& lines, int highlight) {
    ConsolePages& console = console_;
    console.SizeConsoleLines(static_cast<int>(lines.size()));
    console.ClearConsoleLines();
    for (const std::string& line : lines)
        console.AddConsoleLine(line, 5);
    console.SetConsoleTitle(title);
    console.SetConsoleSelection(highlight);
}

std::optional<int> MarketFeed::ShowMarketTypes(std::string_view modeName) {
    const std::string title = PageTitle(modeName);
    if (!MarketDataAvailable()) {
        ConsolePages& console = console_;
        console.SizeConsoleLines(1);
        console.ClearConsoleLines();
        console.AddConsoleLine(kMarketUnavailableLine, 3);
        console.SetConsoleTitle(title);
        console.SetConsoleSelection(0);
        return 0;
    }
    const std::vector<std::string> lines = Table.TypeLines();
    // A remembered position past the current list is reset: index 7 with only 5 types becomes 0.
    if (MarketTypeIndex < 0 || MarketTypeIndex >= static_cast<int>(lines.size()))
        MarketTypeIndex = 0;
    ShowPage(title, lines, MarketTypeIndex);
    return MarketTypeIndex;
}

std::optional<int> MarketFeed::ShowMarketItems(std::string_view modeName, int chosenType, bool returning) {
    // Page indices are 0-based while the table counts from 1, hence the + 1s. Returning from the
    // sectors page reuses the remembered type instead of chosenType.
    const int type = returning ? MarketTypeIndex : chosenType;
    if (!MarketDataAvailable() || type < 0 || type >= Table.typeCount)
        return std::nullopt;
    MarketTypeIndex = type;
    const std::vector<std::string> lines = Table.ItemLines(type + 1);
    // MarketItemIndex is only clamped here, not reset when the type changes;
    // ResetMarketItemPosition does that.
    if (MarketItemIndex < 0 || MarketItemIndex >= static_cast<int>(lines.size()))
        MarketItemIndex = 0;
    ShowPage(PageTitle(modeName, {Table.TypeName(type + 1)}), lines, MarketItemIndex);
    return MarketItemIndex;
}

std::optional<int> MarketFeed::ShowMarketSectors(std::string_view modeName, int chosenItem) {
    const int type = MarketTypeIndex;
    if (!MarketDataAvailable() || type < 0 || type >= Table.typeCount || chosenItem < 0 ||
        chosenItem >= Table.Items(type + 1))
        return std::nullopt;
    MarketItemIndex = chosenItem;
    ShowPage(PageTitle(modeName, {Table.TypeName(type + 1), Table.ItemName(type + 1, chosenItem + 1)}),
             Table.SectorLines(type + 1, chosenItem + 1), 0);
    return 0;
}

void MarketFeed::ResetMarketPositions() {
    MarketTypeIndex = 0;
    MarketItemIndex = 0;
}

void MarketFeed::ResetMarketItemPosition() {
    MarketItemIndex = 0;
}

// ---- Settings ------------------------------------------------------------------------------------

void MarketFeed::Load(const IniFile& ini) {
    USKLEMURL = ini.ReadString(s::kSetup, kUSKLEMURL, kDefaultUSKLEMURL);
    // The defaults match MarketCapacity's. A combination that is too large or negative is caught
    // later by ParseMarketData's range check.
    Capacity.types = ini.ReadInteger(s::kSetup, kNumOfMarketTypes, 15);
    Capacity.items = ini.ReadInteger(s::kSetup, kNumOfItemTypes, 80);
    Capacity.sectors = ini.ReadInteger(s::kSetup, kNumOfMarketSectors, 25);
    // The interval as the spin edit keeps it (3 to 30), before "Enable Updates" arms the timer.
    seMarketUpdateInterval.SetValue(ini.ReadInteger(s::kSetup, kMarketUpdateInterval, 5));
    MarketUpdateInterval = seMarketUpdateInterval.Value();
    cbMarketEnable.SetChecked(ini.ReadBool(s::kSetup, kMarketEnable, false));
}

void MarketFeed::SaveServerAndInterval(IniFile& ini) const {
    ini.WriteString(s::kSetup, kMarketServerKey, kMarketServer);
    ini.WriteInteger(s::kSetup, kMarketUpdateInterval, seMarketUpdateInterval.Value());
}

void MarketFeed::SaveEnable(IniFile& ini) const {
    ini.WriteBool(s::kSetup, kMarketEnable, MarketEnabled);
}

} // namespace vp
