/*
 * Runs the add-on's window: it polls the host's interface key, drives a page state machine from
 * the host's cursor commands, and publishes each page as title, lines and highlight in that same
 * key. The region choice picks a server address, and the update downloads the inventory file,
 * parses it through the inventory store into a staging key and moves it over the region key. The
 * list boxes, the station details and the status texts are then refilled from the registry. Every
 * change to shown state goes through s_.view.Changed, and the program's end waits until idle_
 * allows it, via shutdown_ and Timer3.
 */
#include "main_form.h"

#include "common/addon_protocol.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vp::depot {

namespace ap = vp::addon;

namespace {

constexpr char kSectorPageTitle[] = "(Setup: Cntrl ->)";
constexpr char kItemPageTitle[] = "Select item to find. (Lookup //=Item)";
constexpr char kSearchPrefix[] = "//=";
constexpr char kUserAgent[] = "VextaPro";
constexpr unsigned kConnectTimeoutMs = 20000;
// Shown in ListBox1 in place of sectors when an update leaves the sector list empty.
const std::vector<std::string> kFailureLines = {"Depot Stock retrieval", "FAILED! Check your network",
                                                "connection and settings."};

// The size test comes first, so substr never yields a shorter text that could compare equal by
// accident.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// An item name longer than 15 characters loses its lower-case vowels.
std::string ShortItemName(const std::string& item) {
    // A name of 15 characters or fewer is kept whole; only longer ones lose their lower-case
    // vowels, so that they fit the 16-character column of the inventory page.
    if (item.size() <= 15)
        return item;
    std::string shorter;
    for (char c : item)
        if (std::string_view("aeiou").find(c) == std::string_view::npos)
            shorter += c;
    return shorter;
}

} // namespace

std::string VersionText(const ProgramInfo& info) {
    char text[48];
    // Three ints and two dots need at most 36 characters, so 48 never truncates; for 1, 5, 12 the
    // text is "1.05.12".
    std::snprintf(text, sizeof text, "%d.%02d.%d", info.major, info.minor, info.build);
    return text;
}

std::string ListBox::Selected() const {
    // An itemIndex of -1, or any index past the end, gives an empty name instead of reading out of
    // range.
    return itemIndex >= 0 && itemIndex < static_cast<int>(items.size())
               ? items[static_cast<std::size_t>(itemIndex)]
               : std::string();
}

TForm1::TForm1(Services services, ProgramInfo info) : s_(services), info_(std::move(info)) {}

// ---- Start and end ------------------------------------------------------------------------------------

void TForm1::FormCreate() {
    // FormCreate polls once before choosing the region, so the activity flag, the host's proxy and
    // the registration are in place first.
    hostSeen_ = false;
    Poll();
    // The host's region when it publishes one (the choice stays disabled), else the window's own.
    const std::string hostServer = s_.registry.ReadText(ap::kInterfaceKey, ap::kServer);
    // An empty host region leaves the radio group enabled, and Poll then stops following the host;
    // otherwise the group stays disabled and each poll follows the host's choice.
    if (hostServer.empty()) {
        RadioGroup2.enabled = true;
        ChooseRegion(s_.registry.ReadText(kDepotStockKey, kServerValue));
    } else {
        ChooseRegion(hostServer);
    }
}

bool TForm1::FormCloseQuery() {
    shutdown_ = true;
    // While a download or a parse runs, idle_ is false and the window stays open; shutdown_ then
    // makes the download's end start Timer3, which ends the program.
    return idle_;
}

void TForm1::FormClose() {
    timer1_ = false;
    s_.view.Changed(Part::Timers);
    if (active_)
        WriteInterface(ap::kAddOnRelease, kAddOnName);
    WriteInterface(ap::kAppUnReg, kAddOnName);
}

void TForm1::Timer3Timer() {
    // Timer3 acts only after a shutdown was asked for; it cancels any download left and disables
    // itself before the program ends.
    if (!shutdown_)
        return;
    s_.download.Cancel();
    SetTimer3(false);
    EndProgram();
}

// The program ends by itself: after the host left nothing is unregistered; after a close that
// had to wait for a download, the host (still running) is told as at any close.
void TForm1::EndProgram() {
    if (hostRunning_) {
        FormClose();
    } else {
        timer1_ = false;
        s_.view.Changed(Part::Timers);
    }
    s_.view.Terminate();
}

// ---- The poll -------------------------------------------------------------------------------------------

void TForm1::Timer1Timer() {
    if (timer1_)
        Poll();
}

TForm1::Snapshot TForm1::ReadInterface() {
    Registry& r = s_.registry;
    const std::string key = ap::kInterfaceKey;
    return {r.ReadText(key, ap::kActiveAddOn),
            r.ReadText(key, ap::kCursor),
            r.ReadText(key, ap::kVextaProStartUp),
            r.ReadText(key, ap::kAddOnRegList),
            r.ReadText(key, ap::kProxyURL),
            r.ReadText(key, ap::kProxyPort),
            r.ReadText(key, ap::kInput)};
}

void TForm1::Poll() {
    const Snapshot in = ReadInterface();
    // The host's proxy (a port that is no port number: the proxy's default port).
    const int port = std::atoi(in.proxyPort.c_str());
    // std::atoi yields 0 for a text that is no number, and ports outside 0..65535 also become 0;
    // for example "8080" gives 8080, while "abc" or "70000" give 0.
    hostProxy_ = {in.proxyUrl, in.proxyUrl.empty() || port < 0 || port > 65535 ? 0 : port};
    if (!RadioGroup2.enabled)
        FollowHostServer();

    const bool wasActive = active_;
    // Only an exact match of the published add-on name makes the add-on active; a command in the
    // cursor value is then consumed by clearing it.
    active_ = !in.activeAddOn.empty() && in.activeAddOn == kAddOnName;
    if (active_ != wasActive)
        s_.view.Changed(Part::Active);
    if (active_ && !in.cursor.empty())
        WriteInterface(ap::kCursor, "");

    hostRunning_ = in.startUp == ap::kHostRunning;
    // The host went away after being seen: with nothing running the program ends now, otherwise
    // shutdown_ lets the running download finish first.
    if (hostSeen_ && !hostRunning_) {
        if (idle_) {
            EndProgram();
            return;
        }
        shutdown_ = true;
    }
    if (hostRunning_) {
        hostSeen_ = true;
        // Registration is asked for at every poll until the host's list holds this add-on's name.
        if (!ap::RegListHas(in.regList, kAddOnName)) {
            WriteInterface(ap::kAppExe, info_.exePath);
            WriteInterface(ap::kAppReg, kAddOnName);
        }
    }
    if (!active_) {
        level_ = 1;
        cursor_ = 1;
        shownSinceActivation_ = false;
        std::fill(saved_.begin() + 1, saved_.begin() + 5, 1);
        return;
    }

    bool searched = false;
    if (!in.input.empty()) {
        WriteInterface(ap::kInput, "");
        // Input is consumed whether or not it is a search; "//=abc" sets searchText_ to "abc" and
        // opens the item page (level 2 with saved_[1] = 1), while "//=" alone does nothing.
        if (in.input.starts_with(kSearchPrefix) && in.input.size() > 3) {
            searchText_ = in.input.substr(3);
            searched = true;
            level_ = 2;
            saved_[1] = 1;
        }
    }
    // With no command, no search and the page already shown since activation, nothing is
    // republished.
    if (in.cursor.empty() && shownSinceActivation_ && !searched)
        return;

    shownSinceActivation_ = true;
    // While busy_ is set, commands are ignored but the current page is still published again.
    if (!busy_)
        ApplyCommand(in.cursor);
    if (level_ == 1)
        preferences_ = false;
    ClearLines();
    // In preferences mode, level 2 shows the preferences page, level 3 acts on its choice and
    // level 4 only beeps; the level page follows only if the choice left preferences mode.
    if (preferences_) {
        if (level_ == 2)
            PublishPreferencesPage();
        else if (level_ == 3)
            PreferencesChoice();
        else if (level_ == 4)
            s_.desktop.Beep();
        if (preferences_)
            return;
    }
    PublishLevelPage(searched);
    // The add-on's name goes to the release value only at level 1; any deeper level clears it.
    WriteInterface(ap::kAddOnRelease, level_ == 1 ? kAddOnName : "");
}

void TForm1::ApplyCommand(const std::string& command) {
    if (command == ap::kUpLevel) {
        // Going up restores the cursor that was saved when this level was left going down.
        level_ = std::max(1, level_ - 1);
        cursor_ = saved_[level_];
    } else if (command == ap::kDownLevel) {
        // After a failed update, going down is refused outside preferences, since the sector page
        // then lists only the failure lines.
        if (!failed_ || preferences_) {
            saved_[level_] = cursor_;
            level_ = std::min(4, level_ + 1);
            cursor_ = saved_[level_];
        }
    } else if (command == ap::kCntrlDownLevel) {
        if (level_ == 1)
            preferences_ = true;
        if (preferences_) {
            saved_[level_] = 1;
            level_ = std::min(4, level_ + 1);
            cursor_ = 1;
        }
    } else if (command == ap::kUpList || command == ap::kShiftUpList) {
        // Shift moves by 7 lines; the top is clamped to 1 here, while the bottom is clamped by
        // each publishing method against its own list.
        cursor_ = std::max(1, cursor_ - (command == ap::kUpList ? 1 : 7));
        // Any cursor move resets the next level's saved cursor, so the level below starts at its
        // first line. At level 4 this writes saved_[5], which the array of 6 holds.
        saved_[level_ + 1] = 1;
    } else if (command == ap::kDownList || command == ap::kShiftDownList) {
        cursor_ += command == ap::kDownList ? 1 : 7;
        saved_[level_ + 1] = 1;
    }
}

void TForm1::PreferencesChoice() {
    // saved_[2] is the preferences cursor saved when going down to level 3, and
    // PublishPreferencesPage limits it to 1 or 2.
    const int choice = saved_[2];
    if (choice == 1) { // "Search Item ->": the item page, published by this poll
        itemPageShown_ = true;
        preferences_ = false;
        level_ = 2;
        saved_[1] = 1;
    } else if (choice == 2) { // "Update Inventories ->": the update publishes this page with its status
        level_ = 2;
        cursor_ = saved_[2];
        // preferences_ stays set, so Poll returns after this, and the page shown is the
        // preferences page that the update publishes with its status.
        Button1Click();
    }
}

// ---- Pages ------------------------------------------------------------------------------------------------

void TForm1::WriteInterface(const char* name, const std::string& text) {
    s_.registry.Write(ap::kInterfaceKey, name, text);
}

void TForm1::ClearLines() {
    // All 15 line values are emptied before each page, so lines a page leaves unset do not keep
    // the previous page's text.
    for (int n = 1; n <= ap::kPageLines; ++n)
        WriteInterface(ap::LineValueName(n).c_str(), "");
}

void TForm1::Publish(const Page& page) {
    WriteInterface(ap::kTitle, page.title);
    for (int n = 1; n <= ap::kPageLines; ++n)
        WriteInterface(ap::LineValueName(n).c_str(), page.lines[static_cast<std::size_t>(n - 1)]);
    WriteInterface(ap::kListHighLight, std::to_string(page.highlight));
    // DataReady is written last, after the title, the lines and the highlight are in place.
    WriteInterface(ap::kDataReady, kAddOnName);
}

// With cursor c and n entries: entries 1 to 15 with line c highlighted while c is at most 8,
// else entries c - 7 to c + 7 with line 8 highlighted.
void TForm1::FillWindow(Page& page, const std::vector<std::string>& entries, int cursor) {
    const int first = cursor <= 8 ? 1 : cursor - 7;
    page.highlight = cursor <= 8 ? cursor : 8;
    for (int line = 0; line < ap::kPageLines; ++line) {
        const auto index = static_cast<std::size_t>(first - 1 + line);
        if (index < entries.size())
            page.lines[static_cast<std::size_t>(line)] = entries[index];
    }
}

void TForm1::PublishLevelPage(bool searched) {
    switch (level_) {
    case 1:
        PublishSectorPage();
        break;
    case 2:
        // saved_[1] is the level-1 cursor: 1 (the search line) leads to the item page, and k leads
        // to the stations of sector k - 1.
        if (saved_[1] <= 1)
            PublishItemPage(searched);
        else
            PublishStationPage();
        break;
    case 3:
        if (itemPageShown_) { // the item chosen on the item page becomes the filter
            // Going down from the item page applies the chosen item as the filter and falls back
            // to the sector page instead of a station menu.
            ListBox3Click();
            itemPageShown_ = false;
            level_ = 1;
            shownSinceActivation_ = false; // the next poll publishes the sector page
        } else {
            PublishStationMenu();
        }
        break;
    default:
        if (stationChoice_ == 1)
            PublishInformationPage();
        else
            PublishInventoryPage();
        break;
    }
}

namespace {

std::string FilterText(const std::string& filter) {
    return filter.empty() ? std::string(kAllItems) : filter;
}

int FirstStartingWith(const std::vector<std::string>& items, std::string_view prefix) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (StartsWithNoCase(items[i], prefix))
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

void TForm1::PublishSectorPage() {
    const int n = static_cast<int>(ListBox1.items.size());
    // The cursor may reach n + 1, because entry 1 is the search line; the line index in ListBox1
    // is cursor_ - 2, which is -1 on the search line.
    cursor_ = std::min(cursor_, n + 1);
    // Entry 1 is the search line, entry k the sector k - 1.
    std::vector<std::string> entries{""};
    entries.insert(entries.end(), ListBox1.items.begin(), ListBox1.items.end());
    Page page{kSectorPageTitle, {}, 0};
    FillWindow(page, entries, cursor_);
    page.lines[0] = failed_ ? "" : "Item Search: " + FilterText(itemFilter_);
    Publish(page);
    if (!ListBox1.items.empty()) {
        ListBox1.itemIndex = cursor_ - 2;
        s_.view.Changed(Part::Lists);
        if (cursor_ > 1)
            ListBox1Click();
    }
    if (saved_[1] == 1)
        pendingItemCursor_ = FirstStartingWith(ListBox3.items, FilterText(itemFilter_));
    // An item page left upwards is no longer the one the next down-level applies.
    itemPageShown_ = false;
}

void TForm1::PublishItemPage(bool searched) {
    if (pendingItemCursor_ != -1) {
        // The position found on the sector page applies once, then -1 marks it used.
        cursor_ = pendingItemCursor_;
        pendingItemCursor_ = -1;
    }
    const int n = static_cast<int>(ListBox3.items.size());
    if (searched)
        cursor_ = std::min(FirstStartingWith(ListBox3.items, searchText_), n);
    cursor_ = std::max(0, std::min(cursor_, n));
    Page page{kItemPageTitle, {}, 0};
    FillWindow(page, ListBox3.items, cursor_);
    Publish(page);
    // The list selection follows the cursor, so cursor 0 clears it.
    ListBox3.itemIndex = cursor_ - 1;
    s_.view.Changed(Part::Lists);
    itemPageShown_ = true;
}

void TForm1::PublishStationPage() {
    cursor_ = std::min(cursor_, static_cast<int>(ListBox2.items.size()));
    Page page{std::string(kAddOnName) + "/" + ListBox1.Selected(), {}, 0};
    FillWindow(page, ListBox2.items, cursor_);
    Publish(page);
    ListBox2.itemIndex = cursor_ - 1;
    s_.view.Changed(Part::Lists);
    // ListBox2Click loads the highlighted station's details, which the menu and levels 3 and 4
    // show.
    ListBox2Click();
    itemPageShown_ = false;
}

void TForm1::PublishStationMenu() {
    cursor_ = std::min(cursor_, 2);
    Page page{ListBox2.Selected(), {"Station Information ->", "Station Inventory   ->"}, cursor_};
    Publish(page);
    // The menu's cursor, 1 or 2, decides what level 4 shows.
    stationChoice_ = cursor_;
}

void TForm1::PublishInformationPage() {
    cursor_ = std::min(cursor_, 15);
    const StationDetails& d = Station;
    std::string position = d.coordinates;
    // The coordinates' commas become spaces in the command line.
    std::replace(position.begin(), position.end(), ',', ' ');
    const auto& m = d.modules;
    Page page{d.name, {}, std::min(cursor_, 8)};
    page.lines = {std::string(1, ap::kCommandLineMark) + "/selvane  " + position,
                  "Sector:   " + d.sector,
                  "Access:   " + d.access,
                  "",
                  d.afp,
                  RepeatChar('-', 48),
                  "POS Size: " + d.size,
                  "Module1:  " + m[0],
                  "Module2:  " + m[1]};
    if (!m[2].empty()) {
        page.lines[9] = "Module3:  " + m[2];
        page.lines[10] = "Module4:  " + m[3];
    }
    if (!m[4].empty())
        for (int i = 4; i < kModuleSlots; ++i)
            page.lines[static_cast<std::size_t>(i + 7)] = "Module" + std::to_string(i + 1) + ":  " + m[i];
    Publish(page);
}

void TForm1::PublishInventoryPage() {
    const auto& rows = Station.rows;
    cursor_ = std::min(cursor_, static_cast<int>(rows.size()));
    // As any list page, but rows past the last are written too, as blank lines of the same width.
    std::vector<std::string> lines;
    for (const auto& row : rows)
        lines.push_back(PadRight(' ', ShortItemName(row.item), 16) + PadRight(' ', row.quantity, 8) +
                        row.price);
    // With 3 rows and cursor 2, the list grows to 15 entries, so 12 blank lines overwrite the rest
    // of the window; with more rows it is cut to cursor + 7.
    lines.resize(static_cast<std::size_t>(std::max(cursor_, 8) + 7), RepeatChar(' ', 24));
    Page page{Station.name, {}, 0};
    FillWindow(page, lines, cursor_);
    Publish(page);
}

void TForm1::PublishPreferencesPage() {
    cursor_ = std::min(cursor_, 2);
    Page page{std::string(kAddOnName) + " Preferences...", {}, cursor_};
    page.lines[0] = "Search Item -> " + FilterText(itemFilter_);
    page.lines[1] = "Update Inventories ->" + updateStatus_;
    page.lines[4] = RepeatChar('-', 54);
    page.lines[6] = "Name: " + info_.productName;
    page.lines[7] = "Version: " + VersionText(info_);
    page.lines[8] = "File Date: " + info_.fileDate;
    page.lines[9] = info_.legalCopyright;
    Publish(page);
}

// ---- Region
// ------------------------------------------------------------------------------------------------

void TForm1::FollowHostServer() {
    const std::string server = s_.registry.ReadText(ap::kInterfaceKey, ap::kServer);
    if (server == region_)
        return;
    ChooseRegion(server);
    if (RadioGroup2.itemIndex >= 0)
        Button1Click();
}

void TForm1::ChooseRegion(const std::string& server) {
    if (server == "US" || server == "EU") {
        RadioGroup2.itemIndex = server == "US" ? 0 : 1;
        RadioGroup2Click();
    } else {
        RadioGroup2.itemIndex = -1;
        region_.clear();
        serverAddress_.clear();
    }
    s_.view.Changed(Part::Region);
}

void TForm1::RadioGroup2Click() {
    const auto address = [this](const char* value, const char* fallback) {
        const std::string configured = s_.registry.ReadText(kDepotStockKey, value);
        // A missing or empty configured address falls back to the built-in server.
        return configured.empty() ? std::string(fallback) : configured;
    };
    if (RadioGroup2.itemIndex == 0) {
        region_ = "US";
        serverAddress_ = address(kPrimaryServerValue, kDefaultPrimaryServer);
    } else if (RadioGroup2.itemIndex == 1) {
        region_ = "EU";
        serverAddress_ = address(kAlternateServerValue, kDefaultAlternateServer);
    } else {
        region_ = "??";
        serverAddress_.clear();
    }
    s_.registry.Write(kDepotStockKey, kServerValue, region_);
    s_.view.Changed(Part::Region);
}

// ---- Lists -----------------------------------------------------------------------------------------------

namespace {

bool IsRegion(const std::string& region) {
    return region == "US" || region == "EU";
}

} // namespace

void TForm1::SetLists(std::vector<std::string> sectors, std::vector<std::string> items) {
    // New lists drop every selection, and the stations of a sector no longer chosen are cleared
    // too.
    ListBox1 = {std::move(sectors), -1};
    ListBox2 = {};
    ListBox3 = {std::move(items), -1};
    s_.view.Changed(Part::Lists);
}

void TForm1::ListBox1Click() {
    ListBox2 = {};
    if (IsRegion(region_) && ListBox1.itemIndex >= 0)
        ListBox2.items = StationList(s_.registry, DepotKey(region_), ListBox1.Selected(), itemFilter_);
    s_.view.Changed(Part::Lists);
}

void TForm1::ListBox2Click() {
    Station = {};
    if (IsRegion(region_) && ListBox2.itemIndex >= 0)
        Station = LoadStation(s_.registry, DepotKey(region_), ListBox1.Selected(), ListBox2.Selected());
    s_.view.Changed(Part::Station);
}

void TForm1::ListBox3Click() {
    if (ListBox3.itemIndex >= 0) {
        const std::string item = ListBox3.Selected();
        // The " All Items" entry stands for an empty filter.
        itemFilter_ = item == kAllItems ? "" : item;
    }
    // Changing the filter rebuilds the sector list, so only sectors with a station holding the
    // item remain, and it drops the station list.
    ListBox1 = {IsRegion(region_) ? FillSectorList(s_.registry, DepotKey(region_), itemFilter_)
                                  : std::vector<std::string>{},
                -1};
    ListBox2 = {};
    s_.view.Changed(Part::Lists);
}

void TForm1::ShowFailureLines() {
    ListBox1 = {kFailureLines, -1};
    s_.view.Changed(Part::Lists);
}

// ---- Update and download ------------------------------------------------------------------------------

void TForm1::SetUpdateStatus(const std::string& text) {
    updateStatus_ = text;
    PublishPreferencesPage();
}

void TForm1::SetStatusBar(const std::string& text) {
    statusBarText_ = text;
    s_.view.Changed(Part::StatusBar);
}

void TForm1::SetTimer3(bool enabled) {
    timer3_ = enabled;
    s_.view.Changed(Part::Timers);
}

void TForm1::Button1Click() {
    // A click during a download is remembered in updateAgain_ and runs once, after FinishUpdate
    // has cleared busy_.
    if (busy_) { // one download at a time; this click is answered when it ends
        updateAgain_ = true;
        return;
    }
    SetLists({}, {});
    Station = {};
    s_.view.Changed(Part::Station);
    // The stored inventories stay until a complete download replaces them.
    if (RadioGroup2.itemIndex != 0 && RadioGroup2.itemIndex != 1)
        return;
    busy_ = true;
    idle_ = false;
    cancelled_ = false;
    responseSeen_ = false;
    // The request's region is kept apart, so a region change during the download still stores into
    // the region that was asked for.
    requestRegion_ = region_;
    SetUpdateStatus(kRetrieving);
    SetStatusBar("DownLoading DepotStk Data");
    HttpRequest request;
    request.url = serverAddress_ + kInventoryPath;
    request.userAgent = kUserAgent;
    request.proxy = hostProxy_;
    request.timeoutMs = kConnectTimeoutMs;
    bool started = false;
    if (!shutdown_) {
        try {
            s_.download.Start(request);
            started = true;
        } catch (const std::exception&) {
        }
    }
    // When the start throws, or a shutdown is under way, no event will come back, so the update is
    // finished here as a failed download.
    if (!started) { // nothing will report back: the update ends here
        HttpResult none;
        none.error = shutdown_ ? "shutting down" : "the download could not start";
        idle_ = true;
        SetStatusBar("");
        FinishUpdate(false, none);
        return;
    }
    SetStatusBar("DepotStk Data Unavailable");
}

void TForm1::DownloadProgressed() {
    if (!busy_ || responseSeen_ || cancelled_)
        return;
    // Only the first progress event of a download counts; a shutdown seen then cancels the
    // download.
    responseSeen_ = true;
    if (shutdown_) {
        SetStatusBar("Please wait. Shutting Down!");
        cancelled_ = true;
        s_.download.Cancel();
    } else {
        SetStatusBar("recieving");
    }
}

void TForm1::DownloadFinished(const HttpResult& result) {
    if (!busy_)
        return;
    idle_ = true;
    // Cancelled or shutting down: busy_ is cleared without a parse, and Timer3 ends the program
    // once it sees shutdown_.
    if (cancelled_ || shutdown_) { // nothing is parsed; the program ends once nothing runs
        busy_ = false;
        if (shutdown_)
            SetTimer3(true);
        return;
    }
    SetStatusBar("");
    // idle_ is cleared again for the parse, so a close asked for meanwhile waits for it to end.
    idle_ = false;
    SetUpdateStatus(kParsing);
    FinishUpdate(result.ok, result);
}

// A complete download is parsed into the staging key and takes the region's place only when it
// holds stations; anything else leaves the stored inventories as they were, and the lists show
// them.
void TForm1::FinishUpdate(bool downloaded, const HttpResult& result) {
    Registry& r = s_.registry;
    const std::string staging = DepotKey(kStagingKeyName);
    bool replaced = false;
    std::string problem;
    std::vector<std::string> items;
    if (downloaded && IsRegion(requestRegion_)) {
        SetStatusBar("Sorting DepotStk Data");
        // A staging tree left over from before is removed first, and after the parse it is removed
        // in every case.
        r.DeleteTree(staging);
        ParseResult parsed =
            ParseInventory(result.body, requestRegion_ == "US", r, staging, [this] { return shutdown_; });
        // The problem is chosen in order: damaged, stopped, no station, move failed. Only when
        // none applies is the region replaced.
        if (parsed.damaged)
            problem = "DepotStk Data damaged at \"" + parsed.damagedStation + "\"";
        else if (parsed.stopped)
            problem = "DepotStk Data not loaded";
        else if (parsed.stations == 0)
            problem = "DepotStk Data holds no station";
        else if (!r.MoveTree(staging, DepotKey(requestRegion_)))
            problem = "DepotStk Data could not be stored";
        else
            replaced = true;
        r.DeleteTree(staging);
        if (replaced) {
            items = std::move(parsed.items);
            items.emplace_back(kAllItems);
            SortNames(items);
            SetStatusBar("Finished DepotStk Load");
        }
    } else {
        problem = "DepotStk Data Unavailable" + (result.error.empty() ? "" : " (" + result.error + ")");
    }
    const bool listed = IsRegion(region_);
    // The parsed items match the shown lists only when the download was for the region shown;
    // otherwise the items are collected from that region's stored tree.
    if (!replaced || requestRegion_ != region_)
        items = listed ? CollectItems(r, DepotKey(region_)) : std::vector<std::string>{kAllItems};
    SetLists(listed ? FillSectorList(r, DepotKey(region_), itemFilter_) : std::vector<std::string>{},
             std::move(items));

    if (replaced) {
        lblDate = s_.desktop.ShortDate();
        lblTime = s_.desktop.LongTime();
        // The time stamp goes to the requested region's key, which now holds the new inventory.
        r.Write(DepotKey(requestRegion_), kUpdateTimeStamp, lblDate + " " + lblTime);
        s_.view.Changed(Part::UpdateTime);
    }
    updateStatus_ = replaced ? kCompleted : kFailed;
    failed_ = false;
    // An empty sector list after any update counts as failed: the failure lines take its place and
    // going down is blocked.
    if (ListBox1.items.empty()) {
        updateStatus_ = kFailed;
        failed_ = true;
        ShowFailureLines();
    }
    if (!problem.empty())
        SetStatusBar(problem);
    PublishPreferencesPage();
    preferences_ = false;
    // Pages restart at level 1, and the next poll republishes because shownSinceActivation_ is
    // false.
    level_ = 1;
    shownSinceActivation_ = false;
    idle_ = true;
    if (shutdown_)
        SetTimer3(true);
    // busy_ is cleared only after everything else, so the queued update below is not queued once
    // more.
    busy_ = false;
    if (updateAgain_ && !shutdown_) {
        updateAgain_ = false;
        Button1Click();
    }
}

} // namespace vp::depot
