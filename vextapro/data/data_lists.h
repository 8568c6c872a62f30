// The data lists: the Files tab (the data directory's files, the three lists of files, Clear,
// Cancel, Save) with its settings (section DataList), and the loads that turn each list's files
// into the menu text the console menu shows in its modes 0 to 2: at start on a worker thread, on
// Save and on the chat's "//load" on the GUI thread.
//
// A list's menu text is built whole and published in one assignment on the GUI thread (the
// worker posts it there), so the console menu never sees a half-built text.
#pragma once

#include "data_files.h"
#include "data_loader.h"

#include "core/controls.h"
#include "core/core.h"
#include "core/data_list_values.h"
#include "core/virtual_keys.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vp {

// The ports of the data lists.
struct DataServices {
    DataFiles& files;
    GuiThread& gui;
};

// What the data lists need from the other features (may be left empty).
struct DataHost {
    // The console menu forgets its chosen group and section (a list is being reloaded).
    std::function<void()> resetListSelection;
};

// A list box of file names with one selected line. Sorted lists keep their lines in the order
// of the system's case-blind comparison, as a sorted list box does.
class FileNameList : public Control {
public:
    explicit FileNameList(bool sorted) : sorted_(sorted) {}
    const std::vector<std::string>& Items() const { return items_; }
    std::size_t Count() const { return items_.size(); }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    // The selected line; empty when none is.
    std::string Selected() const;
    // Adds a line (in its sorted place) and selects nothing.
    void Add(std::string line);
    bool Contains(std::string_view line) const;
    void Assign(std::vector<std::string> lines);
    void DeleteSelected();
    void Clear() { Assign({}); }

private:
    bool sorted_;
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

// The three lists by kind, with their captions and settings keys.
struct DataListKind {
    int kind;
    const char* caption;
    const char* settingsKey;
};
inline constexpr std::array<DataListKind, 3> kDataListKinds = {{
    {kRoidPositionList, "Roid Position List", "RoidFiles"},
    {kSearchPatternList, "Search Pattern List", "ArtiFiles"},
    {kDatabaseList, "Database List", "DBFiles"},
}};
// The files the available-files box shows, and the Roid Position List's default.
inline constexpr char kDataFileMask[] = "*.sel;*.dat";
inline constexpr char kDefaultRoidFile[] = "MySelvane.dat";

// Whether a file name matches a mask such as "*.sel;*.dat" (each part "*" + an extension, letter
// case ignored).
bool MatchesDataFileMask(std::string_view name, std::string_view mask);
// The stored form of a list: every name followed by ";" ("a.sel;b.dat;"); empty for none.
std::string StoredFileList(const std::vector<std::string>& names);
// The names of a stored list, in order, each once (empty entries left out).
std::vector<std::string> ParseStoredFileList(std::string_view stored);

class DataLists {
public:
    DataLists(Core& core, const DataServices& services, DataHost host);
    ~DataLists();
    DataLists(const DataLists&) = delete;
    DataLists& operator=(const DataLists&) = delete;

    // ---- Files tab -----------------------------------------------------------------------------
    FileNameList lbDataFileDir{true}; // "Available Data Files": the data directory's *.sel, *.dat
    FileNameList lbRPList{true};      // "Roid Position List"
    FileNameList lbSPList{true};      // "Search Pattern List"
    FileNameList lbDBList{true};      // "Database List"
    Button bCancelSelvane;            // "Cancel"
    Button bAcceptSelvane;            // "Save"
    Button bClearRPList, bClearSPLlist, bClearDBList; // "Clear"

    // The tab shown, and Cancel: the lists refilled from the settings (unsaved changes dropped).
    // With no Roid Position List stored, "MySelvane.dat" is put in and saved at once.
    void tsSelvaneShow() { bCancelSelvaneClick(); }
    void bCancelSelvaneClick();
    // Save: the three lists stored, then loaded again (on this thread).
    void bAcceptSelvaneClick();
    // A drag over one of the three lists is taken only from the available-files box; a drop adds
    // the box's selected name (without path) unless the list holds that name already.
    bool ListDragOver(const FileNameList& target, const Control& source) const;
    void ListDragDrop(FileNameList& target, const Control& source);
    // The Delete key removes the selected name.
    void ListKeyDown(FileNameList& list, int virtualKey);
    // The list of a kind (1 to 3); the kind of a list control (0 for another control).
    FileNameList& ListOf(int kind);
    int KindOf(const Control& list) const;

    // ---- The lists -------------------------------------------------------------------------------
    // The list of a kind as its last load published it; null before the first.
    DataListHandle List(int kind) const;
    // Loads one list on this (the GUI) thread. A file that cannot be read ends that list's load:
    // the list keeps what it had and the error is raised.
    void LoadDataList(int kind);
    // The available-files box shows the data directory again.
    void UpdateFileList();
    // The start-up load of the three lists on a worker thread; each list is handed to the GUI
    // thread when it is ready.
    void StartLoading();
    // The worker told to stop (between files) and waited for; nothing it has not published yet
    // is published.
    void StopLoading();
    // The worker has finished (tests).
    void WaitForLoading();

private:
    // A finished load, published on the GUI thread unless a later load of the list came first.
    struct Loaded {
        int kind;
        unsigned generation;
        DataListValues values;
        std::vector<std::string> logLines;
        int filesRead;
        std::string error; // the load failed: the list keeps its values
    };
    Loaded Load(int kind, const std::vector<std::string>& entries, const std::string& dataDir,
                unsigned generation) const;
    void Publish(Loaded loaded);
    static std::size_t Slot(int kind);

    Core& core_;
    DataServices services_;
    DataHost host_;
    std::array<DataListHandle, 3> lists_{};
    std::array<unsigned, 3> generation_{};
    std::thread loader_;
    std::atomic<bool> stop_{false};
};

} // namespace vp
