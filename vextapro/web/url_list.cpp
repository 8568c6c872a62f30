/*
 * Converts the URL list between its stored text and entries, keeps the list view's entries and
 * selection, and drives the two-step "Define URL" dialog model. ParseUrlList and FormatUrlList are
 * the read and write sides of one format. UrlListView's mutators call NotifyChanged after each
 * change they make. TfrmURLcfg expects FormShow before its handlers, carries the address typed in
 * step 1 in keptAddress_, and returns to step 1 through FormClose.
 */
#include "url_list.h"

namespace vp {

std::vector<UrlEntry> ParseUrlList(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A trailing newline ends the loop without adding an empty last line. For "a\r\nb\r\n", start
    // reaches the size right after "b", so there are two lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    std::vector<UrlEntry> entries;
    // Lines pair up in order, name first. Three lines give two entries, the second with an empty
    // address.
    for (std::size_t i = 0; i < lines.size(); i += 2)
        entries.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string()});
    return entries;
}

std::string FormatUrlList(const std::vector<UrlEntry>& entries) {
    std::string text;
    for (const UrlEntry& e : entries)
        text += e.name + "\r\n" + e.address + "\r\n";
    return text;
}

void UrlListView::SetEntries(std::vector<UrlEntry> entries) {
    entries_ = std::move(entries);
    selected_ = -1;
    NotifyChanged();
}

void UrlListView::Append(UrlEntry entry) {
    entries_.push_back(std::move(entry));
    NotifyChanged();
}

void UrlListView::Insert(std::size_t index, UrlEntry entry) {
    // An index past the end is clamped to the size, so the entry is appended.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(std::min(index, entries_.size())),
                    std::move(entry));
    NotifyChanged();
}

void UrlListView::Set(std::size_t index, UrlEntry entry) {
    // An out-of-range index or an unchanged entry is ignored, and no change notification goes out.
    if (index < entries_.size() && !(entries_[index] == entry)) {
        entries_[index] = std::move(entry);
        NotifyChanged();
    }
}

void UrlListView::Delete(std::size_t index) {
    if (index >= entries_.size())
        return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // A selection that now points past the new end is cleared.
    if (selected_ >= static_cast<int>(entries_.size()))
        selected_ = -1;
    NotifyChanged();
}

void UrlListView::Select(int index) {
    // Any index outside 0..Count()-1 is stored as -1, the same as no selection.
    Store(selected_, index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1);
}

void TfrmURLcfg::FormShow() {
    step_ = 1;
    Closed = false;
    // The edit starts with the address, cut to kMaxLength (255) characters.
    edtURL = entry.address.substr(0, kMaxLength);
    lblURLName = kAddressPrompt;
}

void TfrmURLcfg::btnOKClick() {
    if (step_ == 1) {
        // Step 1 keeps the typed address and refills the edit with the entry's name. The entry
        // itself stays unchanged until step 2.
        keptAddress_ = edtURL.substr(0, kMaxLength);
        edtURL = entry.name.substr(0, kMaxLength);
        lblURLName = kNamePrompt;
        step_ = 2;
        return;
    }
    // Step 2 stores the typed name together with the address kept from step 1.
    entry = {edtURL.substr(0, kMaxLength), keptAddress_};
    FormClose();
}

void TfrmURLcfg::Button1Click() {
    // "Remove" clears the entry. An empty address is what makes lvBrowserDblClick delete it.
    entry = {};
    FormClose();
}

void TfrmURLcfg::Cancel() {
    FormClose();
}

// Returns to step 1 and drops the kept address, so Cancel leaves entry as it was given.
void TfrmURLcfg::FormClose() {
    Closed = true;
    step_ = 1;
    keptAddress_.clear();
}

} // namespace vp
