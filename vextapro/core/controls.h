// The state of the main window's controls, kept by the feature that owns them. The window that
// shows a control sets its `Changed` callback and redraws the native control from it; a user
// action on the native control goes to the same setter or Click as code does. Setting a control
// from code runs its handler exactly as a user action would, and only when its state really
// changes.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

class Control {
public:
    // Called after every change of what the control shows (set by the window).
    std::function<void()> Changed;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { Store(enabled_, on); }

protected:
    void NotifyChanged() const { Run(Changed); }
    // Puts `value` into `field` and tells the window; false, and nothing told, when the field
    // already held it. A setter runs its handler only on true.
    template <typename Field, typename Value>
    bool Store(Field& field, const Value& value) {
        if (field == value)
            return false;
        field = value;
        NotifyChanged();
        return true;
    }
    static void Run(const std::function<void()>& handler) {
        if (handler)
            handler();
    }

private:
    bool enabled_ = true;
};

class CheckBox : public Control {
public:
    explicit CheckBox(bool designChecked = false) : checked_(designChecked) {}
    bool Checked() const { return checked_; }
    // Runs OnClick when the state changes (a click by the user toggles through here too).
    void SetChecked(bool on) {
        if (Store(checked_, on))
            Run(OnClick);
    }
    std::function<void()> OnClick;

private:
    bool checked_;
};

class Button : public Control {
public:
    void Click() const { Run(OnClick); }
    std::function<void()> OnClick;
};

// A menu item. Its check mark is plain state: setting it runs no handler.
class MenuItem : public Control {
public:
    bool Checked() const { return checked_; }
    void SetChecked(bool on) { Store(checked_, on); }
    void Click() const { Run(OnClick); }
    std::function<void()> OnClick;

private:
    bool checked_ = false;
};

// An edit with up/down arrows for a whole number. With max > min the value is kept in range.
class SpinEdit : public Control {
public:
    SpinEdit(int min, int max, int value) : min_(min), max_(max), value_(Clamp(value)) {}
    int Value() const { return value_; }
    // Runs OnChange when the (range-limited) value changes.
    void SetValue(int value) {
        if (Store(value_, Clamp(value)))
            Run(OnChange);
    }
    int Min() const { return min_; }
    int Max() const { return max_; }
    std::function<void()> OnChange;

private:
    int Clamp(int v) const { return max_ > min_ ? (v < min_ ? min_ : (v > max_ ? max_ : v)) : v; }
    int min_, max_, value_;
};

// Any shown text: labels, the caption, a status panel, the tray hint.
class TextValue : public Control {
public:
    explicit TextValue(std::string text = {}) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { Store(text_, text); }

private:
    std::string text_;
};

class ListBox : public Control {
public:
    const std::vector<std::string>& Items() const { return items_; }
    std::size_t Count() const { return items_.size(); }
    void Add(std::string line) {
        items_.push_back(std::move(line));
        NotifyChanged();
    }
    void Delete(std::size_t index) {
        if (index < items_.size()) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
            NotifyChanged();
        }
    }
    void Clear() {
        if (!items_.empty()) {
            items_.clear();
            NotifyChanged();
        }
    }

private:
    std::vector<std::string> items_;
};

// A list whose entries carry a check mark each. A click on an entry's mark toggles it and runs
// OnClickCheck; a mark set from code runs nothing (the click is the event, as with the system's
// check lists).
class CheckListBox : public Control {
public:
    const std::vector<std::string>& Items() const { return items_; }
    std::size_t Count() const { return items_.size(); }
    bool Checked(std::size_t index) const { return index < checked_.size() && checked_[index]; }
    // The index of the entry that is exactly `item` (letter case included), or -1.
    int IndexOf(std::string_view item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item)
                return static_cast<int>(i);
        return -1;
    }
    void Add(std::string item) {
        items_.push_back(std::move(item));
        checked_.push_back(false);
        NotifyChanged();
    }
    void Delete(std::size_t index) {
        if (index < items_.size()) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
            checked_.erase(checked_.begin() + static_cast<std::ptrdiff_t>(index));
            NotifyChanged();
        }
    }
    void SetChecked(std::size_t index, bool on) {
        if (index < checked_.size() && checked_[index] != on) {
            checked_[index] = on;
            NotifyChanged();
        }
    }
    // The user clicked the entry's mark.
    void ClickCheck(std::size_t index) {
        if (index >= checked_.size())
            return;
        SetChecked(index, !checked_[index]);
        Run(OnClickCheck);
    }
    std::function<void()> OnClickCheck;

private:
    std::vector<std::string> items_;
    std::vector<bool> checked_;
};

// A group of radio buttons; the value is the index of the checked one (-1 none).
class RadioGroup : public Control {
public:
    explicit RadioGroup(int designIndex = -1) : index_(designIndex) {}
    int ItemIndex() const { return index_; }
    void SetItemIndex(int index) {
        if (Store(index_, index))
            Run(OnClick);
    }
    std::function<void()> OnClick;

private:
    int index_;
};

// A panel of the KeyMap tab: the tag is the live key code, the caption its name. While a key is
// being captured for it, it shows the button highlight colour instead of the button face.
class KeyPanel : public Control {
public:
    int Tag() const { return tag_; }
    const std::string& Caption() const { return caption_; }
    void Set(int tag, std::string caption) {
        tag_ = tag;
        caption_ = std::move(caption);
        NotifyChanged();
    }
    bool Highlighted() const { return highlighted_; }
    void SetHighlighted(bool on) { Store(highlighted_, on); }
    void Click() const { Run(OnClick); }
    std::function<void()> OnClick;

private:
    int tag_ = -1;
    std::string caption_;
    bool highlighted_ = false;
};

// The nine tabs of the main window, in their order.
enum class Tab { tsSetup, tsConsole, tsSelvane, tsMacro, tsCmdList, tsScanner, tsWeb, tsKeyMap, tsLogBuf };
inline constexpr std::size_t kTabCount = 9;
inline constexpr std::array<const char*, kTabCount> kTabCaptions = {
    "Setup", "Console", "Files", "Macro", "Cmd List", "Scanner", "Web", "KeyMap", "Log"};

class PageControl : public Control {
public:
    explicit PageControl(Tab design) : active_(design) {}
    Tab ActivePage() const { return active_; }
    // Leaving a page runs its exit handler first (settings are written when their tab is left),
    // then the shown page's show handler.
    void SetActivePage(Tab page) {
        const Tab left = active_;
        if (Store(active_, page)) {
            Run(OnExit[static_cast<std::size_t>(left)]);
            Run(OnShow[static_cast<std::size_t>(page)]);
        }
    }
    std::array<std::function<void()>, kTabCount> OnExit;
    std::array<std::function<void()>, kTabCount> OnShow;

private:
    Tab active_;
};

} // namespace vp
