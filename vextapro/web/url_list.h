// The pilot's list of web pages: named addresses shown on the Web tab (lvBrowser) and as the URL
// list page of the console, kept in "VXTP_URL.dat" beside the program (two lines per entry, the
// name then the address, each ended by CR LF), and the "Define URL" dialog that adds, edits and
// removes an entry in two steps (the address, then its name).
#pragma once

#include "core/controls.h"

#include <string>
#include <string_view>
#include <vector>

namespace vp {

struct UrlEntry {
    std::string name; // empty only while being edited
    std::string address;
    friend bool operator==(const UrlEntry&, const UrlEntry&) = default;
};

inline constexpr char kUrlFileName[] = "VXTP_URL.dat";
// Entry 0 while "//url" has been used: its name starts with this.
inline constexpr char kPilotDefineUrl[] = "Pilot Define URL";

// The stored form: two lines per entry; an odd last line is an entry without an address. Lines
// may end in CR LF or LF alone.
std::vector<UrlEntry> ParseUrlList(std::string_view text);
std::string FormatUrlList(const std::vector<UrlEntry>& entries);

// The list view lvBrowser (columns "Name" and "URL"): its entries and the selected one.
class UrlListView : public Control {
public:
    const std::vector<UrlEntry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    void SetEntries(std::vector<UrlEntry> entries);
    void Append(UrlEntry entry);
    void Insert(std::size_t index, UrlEntry entry);
    void Set(std::size_t index, UrlEntry entry);
    void Delete(std::size_t index);
    // The selected entry, -1 for none (a click on the empty area).
    int Selected() const { return selected_; }
    void Select(int index);

private:
    std::vector<UrlEntry> entries_;
    int selected_ = -1;
};

// TfrmURLcfg, the "Define URL" dialog as a model: step 1 asks for the address, step 2 for the
// name; the window shows Caption, the label and the edit, and calls the handlers.
class TfrmURLcfg {
public:
    static constexpr std::size_t kMaxLength = 255;
    static constexpr char kAddressPrompt[] = "Enter the URL";
    static constexpr char kNamePrompt[] = "Enter a name for this URL, or leave blank to list the actual URL";

    std::string Caption;
    std::string lblURLName = "URL:";
    std::string edtURL; // what the edit holds (the window keeps it up to date before a handler)
    // The entry edited: given before the dialog shows, changed by "OK" in step 2 and "Remove".
    UrlEntry entry;
    bool Closed = false;

    void FormShow();
    void btnOKClick();   // also Enter in the edit (edtURLKeyDown)
    void Button1Click(); // "Remove"
    void Cancel();
    void FormClose();
    int Step() const { return step_; }

private:
    int step_ = 1;
    std::string keptAddress_;
};

} // namespace vp
