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
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        line(text.substr(start, end - start));
        if (end == text.size())
            return;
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

// DeleteChar of "\", ExpandTabs by two, TrimSpaces, in one pass, into `out` (whose room is kept
// from line to line).
void CleanDataLineInto(std::string& out, std::string_view line) {
    out.clear();
    for (const char c : line) {
        if (c == '\\')
            continue;
        if ((c == ' ' || c == '\t') && out.empty())
            continue; // leading spaces (and the two of a tab) never get in
        if (c == '\t')
            out.append(2, ' ');
        else
            out.push_back(c);
    }
    const std::size_t last = out.find_last_not_of(' ');
    out.resize(last == std::string::npos ? 0 : last + 1);
}

} // namespace

bool IsWaypointFile(std::string_view fileName) {
    const std::size_t dot = fileName.find('.');
    return dot != std::string_view::npos && EqualNoCaseAscii(fileName.substr(dot, 4), ".sel");
}

std::string CleanDataLine(std::string_view line) {
    std::string out;
    CleanDataLineInto(out, line);
    return out;
}

void CollapseSpacesInPlace(std::string& s) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != ' ' || kept == 0 || s[kept - 1] != ' ')
            s[kept++] = s[i];
    s.resize(kept);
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
    // A file that opens with an item goes into the shared group, under a section of its name.
    bool wrapped = false;
    std::string result, line;
    result.reserve(content->size() + (waypoints ? content->size() / 2 : 0) + name.size() + 16);
    ForEachLine(*content, [&](std::string_view raw) {
        if (std::exchange(first, false) && ExtractWord(1, raw, CharSet{'='}) == kSendHeader)
            return; // the send header
        CleanDataLineInto(line, raw);
        if (line.size() < 2)
            return;
        if (line.front() == '(' || line.front() == '[') {
            result += line;
            return;
        }
        if (result.empty()) {
            wrapped = true;
            result += kSelDataGroup;
            result += '[';
            result += CopyUpTo(name, '.');
            result += ']';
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
    if (kind_ != kDatabaseList)
        CollapseSpacesInPlace(result);
    if (wrapped) {
        // A later such file's section goes first in the group already there.
        const std::size_t group = text_.find(kSelDataGroup);
        if (group != std::string::npos) {
            text_.insert(group + kSelDataLength, result, kSelDataLength, std::string::npos);
            return {};
        }
    }
    return result;
}

DataListValues DataListBuilder::LoadDataList(const std::vector<std::string>& entries,
                                             const std::string& dataDir) {
    NothingFound = true;
    text_.clear();
    for (const std::string& entry : entries) {
        std::string part = ReadDataFile(dataDir + entry); // may add to text_ itself
        if (text_.empty())
            text_ = std::move(part);
        else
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
