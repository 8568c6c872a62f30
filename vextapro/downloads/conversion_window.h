// The download window TfmVextaConv: it fetches the raw roid database on a worker thread, shows the
// transfer's progress, converts what arrived and replaces "MySelvane.dat" with it as a whole. A
// failed, short or interrupted download, or a conversion that fails, leaves the old file and the
// stored database date as they were; the window then says why and stays open until the pilot
// closes it. On success it says so, waits a second and closes itself.
//
// The model of the window: a Win32 dialog shows it (ConversionWindowView) and sends the pilot's
// close to Close; tests drive it with fakes.
#pragma once

#include "roid_conversion.h"

#include "core/background_work.h"
#include "core/controls.h"
#include "core/core.h"

#include "common/http_get.h"

#include <functional>
#include <string>
#include <string_view>

namespace vp {

class TfmVextaConv;

// Writes a data file as a whole (a temporary file beside it, flushed, then put in its place).
class DataFileWriter {
public:
    virtual ~DataFileWriter() = default;
    // Empty on success, else why it failed; the old file is then as it was.
    virtual std::string ReplaceFileWhole(const std::string& path, std::string_view bytes) = 0;
};

// The system's files (ReplaceFileWhole of common/replace_file.h).
class SystemDataFiles final : public DataFileWriter {
public:
    std::string ReplaceFileWhole(const std::string& path, std::string_view bytes) override;
};

// Shows the download window modally: returns once it has closed, whether the model closed it
// (Close) or the pilot did (the view calls Close then).
class ConversionWindowView {
public:
    virtual ~ConversionWindowView() = default;
    virtual void ShowModal(TfmVextaConv& window) = 0;
};

// The progress bar in the window's status bar.
class ProgressBar : public Control {
public:
    long long Position() const { return position_; }
    long long Max() const { return max_; }
    void SetPosition(long long position) { Store(position_, position); }
    void SetMax(long long max) { Store(max_, max); }

private:
    long long position_ = 0;
    long long max_ = 100;
};

// The user agent of the database site's clients (HTTP1 and HTTP2).
inline constexpr char kDatabaseUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";
// The host of an address ("www.site.net" of "http://www.site.net:80/x"), the whole text when it
// has none: the site's name in the window's caption and in the update notice.
std::string SiteName(std::string_view url);

class TfmVextaConv {
public:
    struct Download {
        std::string url;        // DatabaseURL
        std::string outputPath; // DataDir + "MySelvane.dat"
        ProxyConfig proxy;      // the main window's client's, when the window opens
    };
    // `converted` runs after the new file is in place, with the database date of its header.
    TfmVextaConv(Core& core, HttpGet& http, DataFileWriter& files, Download download,
                 std::function<void(const std::string& selDate)> converted);

    TextValue Caption;    // "Downloading Selvane Database from " + the site's name
    TextValue StatusText; // the status bar's second panel
    ProgressBar ProgressBar1;
    // The window closes (set by the view; Close calls it).
    std::function<void()> CloseWindow;
    bool Closed() const { return closed_; }

    void FormCreate();
    // Starts the download (BMDThread1).
    void FormShow();
    // The window closes, by the model or by the pilot: a download still running is abandoned.
    void Close();

    // ---- The transfer's events, on the GUI thread ------------------------------------------------
    void HTTP1Status(std::string_view text);
    void HTTP1WorkBegin(long long expected);
    void HTTP1Work(long long count);
    void HTTP1WorkEnd();
    void BMDThread1Terminate();
    void ConvertRoidDatabase();

    // The raw database of the last transfer (empty when it failed) and why it failed.
    const std::string& RawText() const { return raw_; }

private:
    Core& core_;
    HttpGet& http_;
    DataFileWriter& files_;
    Download download_;
    std::function<void(const std::string&)> converted_;
    WorkerThread BMDThread1;
    std::string raw_;
    std::string error_;
    bool closed_ = false;
};

} // namespace vp
