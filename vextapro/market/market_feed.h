// Market data in the tray program: the Setup tab's group "Market" ("Enable Updates" and the
// refresh interval), the refresh timer, the download and parse workers, the status texts and
// tray hints of a load, and the console's Market Database pages (item types, the items of a type,
// one price line per sector of an item).
//
// The parse builds a new table on its worker and hands it to the GUI thread as a whole, so the
// pages read a complete table at every moment. A failed load (no reply, an error status, a body
// of the header alone, a parse that fails) keeps the table of the last good load, which the pages
// go on showing; the status text, the tray hint and the command log tell the pilot.
#pragma once

#include "market_data.h"

#include "core/background_work.h"
#include "core/console_pages.h"
#include "core/controls.h"
#include "core/core.h"
#include "core/timer.h"

#include "common/http_get.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

struct MarketServices {
    HttpGet& http; // the main window's client HTTP; one session per transfer
};

// What the market needs from the window and the other features.
struct MarketHost {
    std::function<void(std::string_view)> setStatusText;
    // The tray icon's hint while a load reports: the caption, a CR and this text.
    std::function<void(std::string_view)> setTrayHintStatus;
    // Starts Timer2, which clears the status text and resets the tray hint 2 s later.
    std::function<void()> startStatusReset;
    // The proxy of the main window's HTTP clients.
    std::function<ProxyConfig()> proxy;
};

// The server's name: it prefixes the status texts and is published to the add-ons as "Server".
inline constexpr char kMarketServer[] = "US";
inline constexpr char kMarketUserAgent[] = "Mozilla/3.0 (compatible; Vexta)";
inline constexpr char kDefaultUSKLEMURL[] = "http://us.vextapro.example.net/database/inventory/inventory.txt";
inline constexpr char kMarketUnavailableLine[] = "**** Market Data Unavailable ****";

class MarketFeed {
public:
    // `console`: the in-game console's page operations, which the Market Database pages fill.
    MarketFeed(Core& core, const MarketServices& services, ConsolePages& console, MarketHost host);
    MarketFeed(const MarketFeed&) = delete;
    MarketFeed& operator=(const MarketFeed&) = delete;

    // ---- Setup tab, group "Market" -------------------------------------------------------------
    CheckBox cbMarketEnable; // "Enable Updates"
    SpinEdit seMarketUpdateInterval{3, 30, 5};
    void cbMarketEnableClick();
    void seMarketUpdateIntervalChange();
    // Enter in the interval moves the focus to "Enable Updates".
    void seMarketUpdateIntervalKeyDown(int virtualKey);
    void ApplyMarketEnable();

    // ---- Loads ---------------------------------------------------------------------------------
    Timer Timer1; // the refresh, every MarketUpdateInterval minutes while enabled
    void Timer1Timer();
    // A load now: the status text, tray hint and log line "Loading US Market Data", then the
    // download (ignored while one runs). The refresh timer and "//getmarket" call it.
    void LoadMarketData();
    // The workers' completions and the transfer's events, on the GUI thread.
    void BMDThread1Terminate();
    void BMDThread2Terminate();
    void HTTPWorkBegin(long long expected);
    void HTTPWork(long long count);
    void HTTPWorkEnd();
    // The window's close: the workers still running are abandoned (nobody waits for them).
    void FormClose();

    bool MarketEnabled = false;   // "Enable Updates" as the program applied it (MarketEnable)
    int MarketUpdateInterval = 5; // minutes
    std::string USKLEMURL = kDefaultUSKLEMURL;
    std::string ActiveURL;     // USKLEMURL while enabled, empty otherwise
    bool MarketLoaded = false; // a complete table from a load is there
    MarketCapacity Capacity;   // NumOfMarketTypes, NumOfItemTypes, NumOfMarketSectors
    MarketTable Table;         // the last good load's
    std::string RawText;       // the records of the last download (moved to the parse)
    bool DownloadBusy() const { return BMDThread1.Running(); }
    bool ParseBusy() const { return BMDThread2.Running(); }

    // ---- The console's Market Database (mode 3 of the console menu) ----------------------------
    // Each page method draws its page through the console's page operations (the line list
    // sized for the page, the title "[" + modeName + ...  + "]", the lines in colour code 5) and
    // returns the line it highlights, which the menu keeps as the level's selection; nothing when
    // the page cannot be shown, and the menu then goes back up a level. The type and the item
    // chosen last are remembered (the page positions) and highlighted again on levels 1 and 2.
    //
    // Level 1: the item types. While the data is not available (updates disabled, or no load
    // has completed) the single line "**** Market Data Unavailable ****" in colour code 3,
    // highlighted (this page is always shown).
    std::optional<int> ShowMarketTypes(std::string_view modeName);
    // Level 2: the items of a type. Entering from level 1 (`returning` false), `chosenType` is
    // the line highlighted there (0-based) and becomes the remembered type; coming back up from
    // level 3 the remembered type is shown. Nothing while the data is not available or when the
    // type is not on the table.
    std::optional<int> ShowMarketItems(std::string_view modeName, int chosenType, bool returning);
    // Level 3: one price line per sector of the remembered type's item `chosenItem` (0-based,
    // the line highlighted on level 2), which becomes the remembered item; line 0 highlighted.
    // Nothing while the data is not available or when the item is not on the table.
    std::optional<int> ShowMarketSectors(std::string_view modeName, int chosenItem);
    // Forgets the remembered type and item (the menu built again, a move on levels 0 and 1).
    void ResetMarketPositions();
    // Forgets the remembered item (a move on level 2).
    void ResetMarketItemPosition();
    // Market data is enabled and loaded: the menu may go down to level 2.
    bool MarketDataAvailable() const { return MarketEnabled && MarketLoaded; }
    int MarketTypeIndex = 0; // remembered type (0-based)
    int MarketItemIndex = 0; // remembered item (0-based)

    // ---- Settings, section Setup ---------------------------------------------------------------
    void Load(const IniFile& ini);
    // SaveSetupSettings writes the market's keys in two places: MarketServer and
    // MarketUpdateInterval, then (after DataList/LoadData) MarketEnable.
    void SaveServerAndInterval(IniFile& ini) const;
    void SaveEnable(IniFile& ini) const;

private:
    void Status(std::string_view text);        // status text, tray hint and command log
    void StatusAndHint(std::string_view text); // status text and tray hint
    void StartDownload();
    void StartParse();
    void ShowPage(const std::string& title, const std::vector<std::string>& lines, int highlight);

    Core& core_;
    MarketServices services_;
    ConsolePages& console_;
    MarketHost host_;
    WorkerThread BMDThread1; // the download
    WorkerThread BMDThread2; // the parse
    long long expectedBytes_ = 0;
    std::string downloadError_;
    std::string parseError_;
    std::shared_ptr<MarketParse> parsed_;
};

} // namespace vp
