// The roid database: the Setup tab's group "Roid Database" (the date of the local copy, the
// "Update" button, "Auto Update"), the check of the database site at start and on request (the
// database date and the program's version, on a worker thread), the download window that fetches
// and converts a new copy into Data\MySelvane.dat, and the update notice of a newer program.
#pragma once

#include "conversion_window.h"

#include "core/background_work.h"
#include "core/controls.h"
#include "core/core.h"
#include "core/timer.h"

#include "common/http_get.h"

#include <functional>
#include <string>
#include <string_view>

namespace vp {

struct RoidDatabaseServices {
    HttpGet& http; // HTTP2 (the check) and HTTP1 (the download window); one session per transfer
    ConversionWindowView& window;
    DataFileWriter& files;
};

// What the roid database needs from the window and the other features.
struct RoidDatabaseHost {
    std::function<void(std::string_view)> setStatusText;
    // The proxy of the main window's HTTP clients.
    std::function<ProxyConfig()> proxy;
    std::function<std::string()> installCode;
    // A question with the buttons Yes and No; true for Yes.
    std::function<bool(const std::string&)> confirm;
    // The update notice: the window's caption, and the window flashing with the period given.
    std::function<void(const std::string&)> setCaption;
    std::function<void(unsigned periodMs)> flashWindow;
};

// The database site's addresses as they come with the program (section Setup overrides them).
inline constexpr char kDefaultDatabaseURL[] = "http://www.vextapro.example.net/html/rawdata2.php";
inline constexpr char kDefaultDBDateURL[] = "http://www.vextapro.example.net/dblastchange.txt";
inline constexpr char kDefaultVextaVersionURL[] =
    "http://www.vextapro.example.net/vextabeta/_tracking.php?id=";
inline constexpr char kRoidDatabaseFile[] = "MySelvane.dat";

class RoidDatabase {
public:
    RoidDatabase(Core& core, const RoidDatabaseServices& services, RoidDatabaseHost host);
    RoidDatabase(const RoidDatabase&) = delete;
    RoidDatabase& operator=(const RoidDatabase&) = delete;

    // ---- Setup tab, group "Roid Database" ----------------------------------------------------
    TextValue lblSelFileDate{"00-00-00"};
    Button btnDownload;      // "Update"
    CheckBox cbDBAutoUpdate; // "Auto Update": stored and shown only
    void btnDownloadClick();

    // ---- The check and the download ----------------------------------------------------------
    // The start-up rule (creation step 17; the data directory exists by then): a check when
    // DataDir holds MySelvane.dat, else the download window (before the data lists load).
    void CheckOrRetrieveAtStart();
    // Starts the check thread (ignored while a check runs). `force` (the chat command
    // "//getroid") downloads whatever the dates say, once the date reply has come.
    void CheckRoidDatabase(bool force = false);
    // Shows the download window modally ("Retrieving Roid Database" meanwhile); returns when it
    // has closed. Ignored while the window is already open.
    void RetrieveRoidDatabase();
    // The check's completion, on the GUI thread.
    void BMDThread3Terminate();
    // The window's close: a check still running is abandoned (nobody waits for it).
    void FormClose();

    std::string SelDate = "00-00-00"; // date of the local copy
    std::string DatabaseURL = kDefaultDatabaseURL;
    std::string DBDateURL = kDefaultDBDateURL;
    std::string VextaVersionURL = kDefaultVextaVersionURL;
    bool AskWhenCurrent = false; // set by "Update"
    bool ForceRetrieve = false;  // set by "//getroid"
    // The replies of the last check (empty when a request failed).
    std::string DateReply, VersionReply;
    bool CheckRunning() const { return BMDThread3.Running(); }
    bool WindowOpen() const { return windowOpen_; }

    // ---- Settings, section Setup -------------------------------------------------------------
    void Load(const IniFile& ini);
    void Save(IniFile& ini) const; // DBAutoUpdate

private:
    Core& core_;
    RoidDatabaseServices services_;
    RoidDatabaseHost host_;
    WorkerThread BMDThread3;
    // While the check runs its status text is shown again every 100 ms.
    Timer tmrCheckStatus;
    bool windowOpen_ = false;
};

} // namespace vp
