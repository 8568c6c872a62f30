#include "data_lists.h"

#include "core/error.h"
#include "core/settings.h"

#include "common/text.h"

#include <algorithm>
#include <utility>

namespace vp {

namespace {

namespace s = settings;

bool LessNoCase(const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) < 0;
}

template <typename F>
void Run(const F& f) {
    if (f)
        f();
}

} // namespace

// ---- File name lists ---------------------------------------------------------------------------------

void FileNameList::SetItemIndex(int index) {
    Store(itemIndex_, index >= 0 && static_cast<std::size_t>(index) < items_.size() ? index : -1);
}

std::string FileNameList::Selected() const {
    return itemIndex_ >= 0 ? items_[static_cast<std::size_t>(itemIndex_)] : std::string();
}

void FileNameList::Add(std::string line) {
    const auto at = sorted_ ? std::upper_bound(items_.begin(), items_.end(), line, LessNoCase) : items_.end();
    items_.insert(at, std::move(line));
    itemIndex_ = -1;
    NotifyChanged();
}

bool FileNameList::Contains(std::string_view line) const {
    return std::find(items_.begin(), items_.end(), line) != items_.end();
}

void FileNameList::Assign(std::vector<std::string> lines) {
    if (sorted_)
        std::stable_sort(lines.begin(), lines.end(), LessNoCase);
    items_ = std::move(lines);
    itemIndex_ = -1;
    NotifyChanged();
}

void FileNameList::DeleteSelected() {
    if (itemIndex_ < 0)
        return;
    items_.erase(items_.begin() + itemIndex_);
    itemIndex_ = -1;
    NotifyChanged();
}

bool MatchesDataFileMask(std::string_view name, std::string_view mask) {
    std::string pattern(mask);
    while (!pattern.empty()) {
        const std::string part = CutUpTo(pattern, ';');
        if (part.size() < 2 || part.front() != '*')
            continue;
        const std::string_view ending = std::string_view(part).substr(1);
        if (name.size() > ending.size() &&
            CompareNoCase(name.substr(name.size() - ending.size()), ending) == 0)
            return true;
    }
    return false;
}

std::string StoredFileList(const std::vector<std::string>& names) {
    std::string stored;
    for (const std::string& name : names)
        stored += name + ";";
    return stored;
}

std::vector<std::string> ParseStoredFileList(std::string_view stored) {
    std::vector<std::string> names;
    std::string rest(stored);
    while (!rest.empty()) {
        std::string name = CutUpTo(rest, ';');
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

// ---- The Files tab ----------------------------------------------------------------------------------------

DataLists::DataLists(Core& core, const DataServices& services, DataHost host)
    : core_(core), services_(services), host_(std::move(host)) {
    bCancelSelvane.OnClick = [this] { bCancelSelvaneClick(); };
    bAcceptSelvane.OnClick = [this] { bAcceptSelvaneClick(); };
    bClearRPList.OnClick = [this] { lbRPList.Clear(); };
    bClearSPLlist.OnClick = [this] { lbSPList.Clear(); };
    bClearDBList.OnClick = [this] { lbDBList.Clear(); };
}

DataLists::~DataLists() {
    StopLoading();
}

std::size_t DataLists::Slot(int kind) {
    return static_cast<std::size_t>(std::clamp(kind, 1, 3) - 1);
}

FileNameList& DataLists::ListOf(int kind) {
    return kind == kRoidPositionList ? lbRPList : kind == kSearchPatternList ? lbSPList : lbDBList;
}

int DataLists::KindOf(const Control& list) const {
    return &list == &lbRPList   ? kRoidPositionList
           : &list == &lbSPList ? kSearchPatternList
           : &list == &lbDBList ? kDatabaseList
                                : 0;
}

void DataLists::UpdateFileList() {
    std::vector<std::string> names;
    for (std::string& name : services_.files.FileNames(core_.Program.DataDir))
        if (MatchesDataFileMask(name, kDataFileMask))
            names.push_back(std::move(name));
    lbDataFileDir.Assign(std::move(names));
}

void DataLists::bCancelSelvaneClick() {
    UpdateFileList();
    bool useDefault = false;
    for (const DataListKind& k : kDataListKinds) {
        std::vector<std::string> names =
            ParseStoredFileList(core_.ini.ReadString(s::kDataList, k.settingsKey, ""));
        if (k.kind == kRoidPositionList && names.empty()) {
            names.emplace_back(kDefaultRoidFile);
            useDefault = true;
        }
        ListOf(k.kind).Assign(std::move(names));
    }
    if (useDefault)
        bAcceptSelvaneClick();
}

void DataLists::bAcceptSelvaneClick() {
    for (const int kind : {kSearchPatternList, kRoidPositionList, kDatabaseList}) {
        const DataListKind& k = kDataListKinds[Slot(kind)];
        core_.ini.WriteString(s::kDataList, k.settingsKey, StoredFileList(ListOf(kind).Items()));
    }
    // Each list loads even when one before it fails; the first failure is reported after.
    std::string firstError;
    for (const DataListKind& k : kDataListKinds) {
        try {
            LoadDataList(k.kind);
        } catch (const VpError& e) {
            if (firstError.empty())
                firstError = e.what();
        }
    }
    if (!firstError.empty())
        throw VpError(firstError);
}

bool DataLists::ListDragOver(const FileNameList& target, const Control& source) const {
    return KindOf(target) != 0 && &source == &lbDataFileDir;
}

void DataLists::ListDragDrop(FileNameList& target, const Control& source) {
    if (!ListDragOver(target, source))
        return;
    const std::string name = FileNameOf(lbDataFileDir.Selected());
    if (!name.empty() && !target.Contains(name))
        target.Add(name);
}

void DataLists::ListKeyDown(FileNameList& list, int virtualKey) {
    if (virtualKey == kVkDelete && KindOf(list) != 0)
        list.DeleteSelected();
}

// ---- Loading
// ------------------------------------------------------------------------------------------------

DataListHandle DataLists::List(int kind) const {
    if (kind < 1 || kind > 3)
        return nullptr;
    return lists_[Slot(kind)];
}

DataLists::Loaded DataLists::Load(int kind, const std::vector<std::string>& entries,
                                  const std::string& dataDir, unsigned generation) const {
    DataListBuilder builder(services_.files, kind);
    Loaded loaded{kind, generation, {}, {}, 0, {}};
    try {
        loaded.values = builder.LoadDataList(entries, dataDir);
    } catch (const VpError& e) {
        loaded.error = e.what();
    }
    loaded.logLines = std::move(builder.LogLines);
    loaded.filesRead = builder.FilesRead;
    return loaded;
}

void DataLists::Publish(Loaded loaded) {
    const std::size_t slot = Slot(loaded.kind);
    if (loaded.generation != generation_[slot])
        return; // a later load of this list has published already
    if (loaded.filesRead > 0)
        Run(host_.resetListSelection);
    for (const std::string& line : loaded.logLines)
        core_.Log.AppendLogReporting(line, core_.view);
    if (loaded.error.empty())
        lists_[slot] = std::make_shared<const DataListValues>(std::move(loaded.values));
}

void DataLists::LoadDataList(int kind) {
    if (kind < 1 || kind > 3)
        return;
    const unsigned generation = ++generation_[Slot(kind)];
    Loaded loaded = Load(kind, ListOf(kind).Items(), core_.Program.DataDir, generation);
    const std::string error = loaded.error;
    Publish(std::move(loaded));
    if (!error.empty())
        throw VpError(error);
}

void DataLists::StartLoading() {
    if (loader_.joinable())
        return;
    stop_ = false;
    // The worker works on copies: the lists' names and the generations it loads for.
    struct Job {
        int kind;
        std::vector<std::string> entries;
        unsigned generation;
    };
    std::vector<Job> jobs;
    for (const DataListKind& k : kDataListKinds)
        jobs.push_back({k.kind, ListOf(k.kind).Items(), ++generation_[Slot(k.kind)]});
    loader_ = std::thread([this, jobs = std::move(jobs), dataDir = core_.Program.DataDir] {
        for (const Job& job : jobs) {
            if (stop_)
                return;
            auto loaded = std::make_shared<Loaded>(Load(job.kind, job.entries, dataDir, job.generation));
            if (!loaded->error.empty())
                loaded->logLines.push_back(loaded->error); // a background load reports in the log
            if (stop_)
                return;
            services_.gui.Post([this, loaded] {
                if (!stop_)
                    Publish(std::move(*loaded));
            });
        }
    });
}

void DataLists::StopLoading() {
    stop_ = true;
    WaitForLoading();
}

void DataLists::WaitForLoading() {
    if (loader_.joinable())
        loader_.join();
}

} // namespace vp
