// The native controls of the main window, each bound to its model control: a user action calls
// the model's setter or Click, and the model's Changed callback redraws the native control. The
// window owns one kit; each feature's tab code adds its controls through it.
//
// Every control that sends commands gets an id of its own from the kit, and a name (its model
// member's name) by which the test tools find it (control_names.h): no feature keeps an id list.
// Places are design rectangles in 96-dpi pixels of the main window's client area, on a tab's page
// or, with no tab, on the window itself.
#pragma once

#include "core/controls.h"

#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vp::win32 {

class ControlKit {
public:
    // `report` shows an error that a handler raised (the standard error box).
    ControlKit(HINSTANCE instance, HWND window, std::function<void(const std::string&)> report);
    ~ControlKit();
    ControlKit(const ControlKit&) = delete;
    ControlKit& operator=(const ControlKit&) = delete;

    HINSTANCE Instance() const { return instance_; }
    HWND Window() const { return window_; }
    HWND Page(Tab tab) const { return pages_[static_cast<std::size_t>(tab)]; }
    HFONT Font() const { return font_; }

    // ---- Adding controls -----------------------------------------------------------------------
    // A native child; with a name it gets a command id (its control id) and can be found by the
    // name. `fill` stretches it to the bottom of the tab area.
    HWND AddChild(const char* className, const char* text, DWORD style, std::optional<Tab> tab, RECT design,
                  const char* name = nullptr, bool fill = false);
    void AddLabel(const char* text, Tab tab, RECT design);
    // A label in bold and/or a colour of its own (0x00BBGGRR).
    void AddLabel(const char* text, Tab tab, RECT design, bool bold, std::optional<COLORREF> color);
    // A label that shows a model text.
    void AddLabel(TextValue& text, Tab tab, RECT design);
    void AddGroup(const char* text, Tab tab, RECT design);
    void AddCheckBox(CheckBox& box, const char* name, const char* text, Tab tab, RECT design);
    HWND AddButton(Button& button, const char* name, const char* text, std::optional<Tab> tab, RECT design);
    // A number edit with up/down arrows; typing or the arrows set the model's value. Returns the
    // edit (for a feature that handles its keys).
    HWND AddSpinEdit(SpinEdit& spin, const char* name, Tab tab, RECT design);
    // A list shown from the model's lines, scrolled to the last.
    void AddListBox(ListBox& list, const char* name, Tab tab, RECT design, bool fixedPitch);
    void AddMenuItem(HMENU menu, MenuItem& item, const char* name, const char* text, bool checkItem);
    // A list with a check box before each entry (an owner-drawn list box, each entry's item data
    // its mark: 1 or 0). A click on the box, or Space on the selected entry, is the model's
    // ClickCheck.
    void AddCheckListBox(CheckListBox& list, const char* name, Tab tab, RECT design);
    // A group of radio buttons, one per item in the order of the group's values; a button may
    // have a colour of its own.
    struct RadioItem {
        const char* name;
        const char* text;
        RECT design;
        std::optional<COLORREF> color;
    };
    void AddRadioGroup(RadioGroup& group, const std::vector<RadioItem>& items, Tab tab);
    // The hint a control shows when the mouse rests on it.
    void AddHint(const Control& control, const char* text);

    // For a control a feature draws itself: what its command (BN_CLICKED) runs, and which native
    // window shows the model control (for the focus).
    void OnCommand(int id, std::function<void()> command) { commands_[id] = std::move(command); }
    // The other notifications of a control a feature draws itself: a WM_COMMAND code other than
    // a click (a combo box's CBN_...) or a WM_NOTIFY code (a list view's NM_DBLCLK).
    void OnNotification(int id, std::function<void(int code)> handler) {
        notifications_[id] = std::move(handler);
    }
    void Bind(const Control& control, HWND hwnd) { controlWindows_[&control] = hwnd; }
    // A message to the main window that a feature handles (the hook library's key reports).
    void OnMessage(UINT message, std::function<void(WPARAM, LPARAM)> handler) {
        messages_[message] = std::move(handler);
    }

    // ---- For the window ------------------------------------------------------------------------
    // The tab pages: opaque windows over the tab control's display area that pass their
    // controls' notifications up to the window.
    void AddPages();
    void ShowPage(Tab tab);
    // Handles WM_COMMAND, the features' messages and the control-id query; false for anything
    // else. Handlers run guarded: an error they raise goes to the error box.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // No more handlers run (the model is going away).
    void Detach();
    void Focus(const Control& control);
    void Guard(const std::function<void()>& handler) const;
    // Places every control for the tab control's display area `area` (client pixels) above
    // `bottom`, at the window's DPI.
    void Layout(const RECT& area, int bottom);
    void SetDpi(int dpi);
    int Scale(int v) const { return MulDiv(v, dpi_, 96); }

private:
    struct Child {
        HWND hwnd;
        std::optional<Tab> tab;
        RECT design;
        bool fill;
    };
    int NewId(const char* name);
    void UpdateFonts();
    // What a page's child asks of its parent (its colours, the drawing of an owner-drawn list);
    // false for the page's own default.
    bool PageMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CheckListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR data);
    struct CheckList {
        ControlKit* kit;
        CheckListBox* model;
    };

    HINSTANCE instance_;
    HWND window_;
    std::function<void(const std::string&)> report_;
    int dpi_ = 96;
    HFONT font_ = nullptr;
    HFONT fixedFont_ = nullptr;
    HFONT boldFont_ = nullptr;
    std::array<HWND, kTabCount> pages_{};
    std::vector<Child> children_;
    std::vector<HWND> fixedPitch_;
    std::vector<HWND> bold_;
    std::map<HWND, COLORREF> labelColors_;
    std::map<HWND, std::unique_ptr<CheckList>> checkLists_;
    int nextId_;
    std::map<std::string, int> names_;
    std::map<int, std::function<void()>> commands_;
    std::map<int, std::function<void(int)>> notifications_;
    std::map<int, std::function<void(HWND)>> editChanges_; // EN_CHANGE of the spin edits
    std::map<int, std::function<void()>> editLeaves_;      // EN_KILLFOCUS of the spin edits
    std::map<UINT, std::function<void(WPARAM, LPARAM)>> messages_;
    std::map<const Control*, HWND> controlWindows_;
    std::vector<HBRUSH> brushes_; // the backgrounds of controls with a colour of their own
    HWND tooltip_ = nullptr;
    UINT controlIdMessage_ = 0;
};

// The window's DPI, from the per-monitor function where the system has it.
int WindowDpi(HWND hwnd);

} // namespace vp::win32
