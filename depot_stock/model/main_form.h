// TForm1 of the inventory add-on: the window's state and every sequence it runs (start, the
// 200 ms poll of the add-on interface with its page state machine, the region, the update and
// its download events, the lists and the station details, closing). The Win32 window shows
// this state and forwards the user's actions and the timers to the handlers; nothing here
// touches Windows.
#pragma once

#include "common/http_get.h"
#include "common/registry.h"
#include "inventory.h"

#include <array>
#include <string>
#include <vector>

namespace vp::depot {

// The download of the inventory file, away from the window's thread. Its events come back on the
// window's thread as TForm1::DownloadProgressed (any number of times) and then exactly one
// TForm1::DownloadFinished.
class InventoryDownload {
public:
    virtual ~InventoryDownload() = default;
    // Throws when the request cannot be started.
    virtual void Start(const HttpRequest& request) = 0;
    // Ends the running request early; it still finishes (with a failed result).
    virtual void Cancel() = 0;
};

// The desktop's date and time texts (the user's short date and long time formats) and the beep.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual std::string ShortDate() = 0;
    virtual std::string LongTime() = 0;
    virtual void Beep() = 0;
};

// What the window shows again after a change.
enum class Part {
    Lists,      // ListBox1, ListBox2, ListBox3 (items and selections)
    Station,    // the station details and the grid
    Region,     // RadioGroup2 (selection and enabled state)
    Active,     // the status box "Active" / "Not Active"
    StatusBar,  // StatusBar1
    UpdateTime, // lblDate, lblTime
    Timers,     // Timer1, Timer3 enabled
};

class FormView {
public:
    virtual ~FormView() = default;
    virtual void Changed(Part part) = 0;
    // Ends the program (its window goes, the message loop ends).
    virtual void Terminate() = 0;
};

struct Services {
    Registry& registry;
    InventoryDownload& download;
    Desktop& desktop;
    FormView& view;
};

// What the program says about itself, from its file and its version resource.
struct ProgramInfo {
    std::string exePath;
    int major = 0, minor = 0, build = 0;
    std::string productName;
    std::string legalCopyright;
    std::string fileDate = "unknown"; // the program file's date (short date format)
};
// "1.05.12": major, minor with at least two digits, build.
std::string VersionText(const ProgramInfo& info);

// A list box of the window: its entries and the selected one (-1 = none).
struct ListBox {
    std::vector<std::string> items;
    int itemIndex = -1;
    std::string Selected() const;
    bool operator==(const ListBox&) const = default;
};

// One console page: a title, 15 lines and the highlighted line (1 to 15, 0 = none).
struct Page {
    std::string title;
    std::array<std::string, 15> lines;
    int highlight = 0;
};

// Update status texts (with their leading space).
inline constexpr char kRetrieving[] = " Retrieving";
inline constexpr char kParsing[] = " Parsing";
inline constexpr char kCompleted[] = " Completed";
inline constexpr char kFailed[] = " Failed";

class TForm1 {
public:
    TForm1(Services services, ProgramInfo info);

    void FormCreate();
    void Timer1Timer(); // the poll
    void Timer3Timer(); // the exit timer
    // Closing asked for (close box, tray menu "Exit"): true when the window may close now.
    bool FormCloseQuery();
    void FormClose();

    void Button1Click(); // "Update"
    void RadioGroup2Click();
    void ListBox1Click();
    void ListBox2Click();
    void ListBox3Click();
    // The user picks an entry (the window then runs the click handler).
    void SelectRegion(int index) { RadioGroup2.itemIndex = index; }

    // The download's events (the HTTP component's ResponseReceived, Error and RequestComplete).
    void DownloadProgressed();
    void DownloadFinished(const HttpResult& result);

    // ---- What the window shows ----
    std::string Caption() const { return kAddOnName; }
    ListBox ListBox1; // sectors
    ListBox ListBox2; // stations of the selected sector
    ListBox ListBox3; // items
    StationDetails Station;
    struct {
        int itemIndex = -1; // 0 "US", 1 "EU"
        bool enabled = false;
    } RadioGroup2;
    bool Active() const { return active_; }
    std::string StatusText() const { return statusBarText_; } // StatusBar1's second panel
    std::string lblVersion() const { return "Version: " + VersionText(info_); }
    std::string lblDate, lblTime;
    bool Timer1Enabled() const { return timer1_; }
    bool Timer3Enabled() const { return timer3_; }
    bool Busy() const { return busy_; }

    // ---- State, for tests ----
    int Level() const { return level_; }
    int Cursor() const { return cursor_; }
    bool PreferencesMode() const { return preferences_; }
    const std::string& UpdateStatus() const { return updateStatus_; }
    const std::string& ItemFilter() const { return itemFilter_; }
    const std::string& Region() const { return region_; }
    bool Failed() const { return failed_; }
    bool ShuttingDown() const { return shutdown_; }

private:
    struct Snapshot {
        std::string activeAddOn, cursor, startUp, regList, proxyUrl, proxyPort, input;
    };

    void Poll();
    Snapshot ReadInterface();
    void FollowHostServer();
    void ChooseRegion(const std::string& server);
    void ApplyCommand(const std::string& command);
    void PreferencesChoice();
    void PublishLevelPage(bool searched);
    void PublishSectorPage();
    void PublishItemPage(bool searched);
    void PublishStationPage();
    void PublishStationMenu();
    void PublishInformationPage();
    void PublishInventoryPage();
    void PublishPreferencesPage();
    void Publish(const Page& page);
    void ClearLines();
    void WriteInterface(const char* name, const std::string& text);
    // Entries 1..n of `entries` on the page by the visible-window rule for the cursor.
    static void FillWindow(Page& page, const std::vector<std::string>& entries, int cursor);

    void SetUpdateStatus(const std::string& text);
    void SetStatusBar(const std::string& text);
    void SetTimer3(bool enabled);
    void SetLists(std::vector<std::string> sectors, std::vector<std::string> items);
    void ShowFailureLines();
    // The end of a download, whichever way it went.
    void FinishUpdate(bool downloaded, const HttpResult& result);
    void EndProgram();

    Services s_;
    ProgramInfo info_;

    // Page state.
    int level_ = 1;
    int cursor_ = 1;
    std::array<int, 6> saved_{1, 1, 1, 1, 1, 1}; // saved cursor [1..5]
    int stationChoice_ = 1;
    bool preferences_ = false;
    bool itemPageShown_ = false;
    int pendingItemCursor_ = -1;
    bool shownSinceActivation_ = false;
    bool active_ = false;
    bool hostSeen_ = false;
    bool hostRunning_ = false; // VextaProStartUp was "1" at the last poll
    std::string searchText_;

    // Region and update.
    std::string region_;        // "", "US", "EU" or "??"
    std::string serverAddress_; // scheme, host and port of the region's server
    std::string requestRegion_; // the region of the request under way
    ProxyConfig hostProxy_;
    std::string itemFilter_;
    std::string updateStatus_;
    bool busy_ = false;
    bool idle_ = true;
    bool failed_ = false;
    bool shutdown_ = false;
    bool cancelled_ = false;
    bool responseSeen_ = false;
    bool updateAgain_ = false; // "Update" while a download ran: one more when it ends

    std::string statusBarText_;
    bool timer1_ = true;
    bool timer3_ = false;
};

} // namespace vp::depot
