#include "data_loader.h"

#include "common/text.h"

#include <utility>

namespace vp {

namespace {

constexpr char kWaypointText[] = "  WayPoint ";
constexpr std::size_t kSelDataLength = sizeof kSelDataGroup - 1;
constexpr std::string_view kSendHeader = "SEND";

// Calls `line` for every line of the text: lines end with CR LF, LF or CR; a last line without
// an end counts, an empty text has none.
template <typename F>
void ForEachLine(std::string_view text, F&& line) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            line(text.substr(start));
            return;
        }
        line(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool IsWaypointFile(std::string_view fileName) {
    const std::size_t dot = fileName.find('.');
    return dot != std::string_view::npos && EqualNoCaseAscii(fileName.substr(dot, 4), ".sel");
}

// DeleteChar of "\", ExpandTabs by two, TrimSpaces, in one pass.
std::string CleanDataLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        if (c == '\\')
            continue;
        if (c == '\t')
            out.append(2, ' ');
        else
            out.push_back(c);
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    out.erase(out.find_last_not_of(' ') + 1);
    out.erase(0, first);
    return out;
}

std::string DataListBuilder::Contribution(std::string text) const {
    return kind_ == kDatabaseList ? std::move(text) : CollapseSpaces(text);
}

std::string DataListBuilder::ReadDataFile(const std::string& path) {
    ++FilesRead;
    const std::string name = FileNameOf(path);
    const std::optional<std::string> content = files_.ReadWholeFile(path);
    if (!content) {
        LogLines.push_back(Quoted(name) + " data file not found in \"..\\VextaPro\\Data\" directory.");
        return {};
    }
    NothingFound = false;
    const bool waypoints = IsWaypointFile(name);
    int counter = 1;
    bool first = true;
    std::string result;
    ForEachLine(*content, [&](std::string_view raw) {
        if (std::exchange(first, false) && ExtractWord(1, raw, CharSet{'='}) == kSendHeader)
            return; // the send header
        const std::string line = CleanDataLine(raw);
        if (line.size() < 2)
            return;
        if (line.front() == '(' || line.front() == '[') {
            result += line;
            return;
        }
        result += '\\';
        result += line;
        if (waypoints) {
            result += kWaypointText;
            result += std::to_string(counter++);
        }
    });
    if (result.empty()) {
        LogLines.push_back(Quoted(path) + " data file zero length.");
        return {};
    }
    if (result.front() == '\\') {
        std::string section(1, '[');
        section += CopyUpTo(name, '.');
        section += ']';
        section += result;
        const std::size_t group = text_.find(kSelDataGroup);
        if (group != std::string::npos) {
            text_.insert(group + kSelDataLength, Contribution(std::move(section)));
            return {};
        }
        return kSelDataGroup + section;
    }
    return result;
}

DataListValues DataListBuilder::LoadDataList(const std::vector<std::string>& entries,
                                             const std::string& dataDir) {
    NothingFound = true;
    text_.clear();
    for (const std::string& entry : entries) {
        std::string part = Contribution(ReadDataFile(dataDir + entry)); // may add to text_ itself
        text_ += part;
    }
    DataListValues list;
    list.GroupCount = WordCount(text_, CharSet{'('});
    list.NoData = NothingFound;
    if (NothingFound) {
        list.GroupCount = 1;
        list.MenuText = kNoDataMenuText;
    } else {
        list.MenuText = std::move(text_);
    }
    text_.clear();
    return list;
}

} // namespace vp
