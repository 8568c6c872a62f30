// The controls of the Macro and Cmd List tabs that the core's set does not have: a list view of
// fixed rows and a combo box.
#pragma once

#include "core/controls.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vp {

// A read-only list view with a fixed number of rows of four columns.
template <std::size_t Rows>
class FixedListView : public Control {
public:
    using Row = std::array<std::string, 4>;
    const Row& RowAt(std::size_t index) const { return rows_[index]; }
    void SetRow(std::size_t index, const Row& row) {
        if (index < Rows && rows_[index] != row) {
            rows_[index] = row;
            NotifyChanged();
        }
    }

private:
    std::array<Row, Rows> rows_{};
};

// A combo box: its items, the text of its edit line (or of the selected item) and the selection.
class ComboBox : public Control {
public:
    explicit ComboBox(std::vector<std::string> items = {}) : items_(std::move(items)) {}
    const std::vector<std::string>& Items() const { return items_; }
    const std::string& Text() const { return text_; }
    int ItemIndex() const { return index_; }
    std::size_t Count() const { return items_.size(); }

    void SetText(std::string text) {
        text_ = std::move(text);
        index_ = -1;
        NotifyChanged();
    }
    // Selects an item (its text shows in the edit line); -1 selects none.
    void SetItemIndex(int index) {
        index_ = index >= 0 && static_cast<std::size_t>(index) < items_.size() ? index : -1;
        if (index_ >= 0)
            text_ = items_[static_cast<std::size_t>(index_)];
        NotifyChanged();
    }
    void Add(std::string item) {
        items_.push_back(std::move(item));
        NotifyChanged();
    }
    void Delete(std::size_t index) {
        if (index >= items_.size())
            return;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        index_ = -1;
        NotifyChanged();
    }
    void Clear() {
        items_.clear();
        index_ = -1;
        text_.clear();
        NotifyChanged();
    }

private:
    std::vector<std::string> items_;
    std::string text_;
    int index_ = -1;
};

} // namespace vp
