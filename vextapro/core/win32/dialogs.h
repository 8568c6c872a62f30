// The pieces of the program's modal dialogs: the standard error box, the open dialog for one
// existing file, and the shape of the small settings dialogs (Clear / Cancel / Save, see
// core/settings_dialog.h) around their fields.
#pragma once

#include "core/settings_dialog.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace vp::win32 {

// What a feature's dialogs need: the program's module (their templates) and the main window as
// their owner, which it gets once the window exists.
class DialogOwner {
public:
    explicit DialogOwner(HINSTANCE instance = nullptr) : instance_(instance) {}
    void SetOwner(HWND owner) { owner_ = owner; }

protected:
    HINSTANCE instance_;
    HWND owner_ = nullptr;
};

// The standard error box (captioned with the application title).
void ShowErrorBox(HWND owner, const std::string& text);

// Runs a dialog model's handler; an error goes to the error box above the dialog.
template <typename F>
void Guarded(HWND dialog, F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorBox(dialog, e.what());
    }
}

// The system's open dialog for one existing file, starting in `initialDir` (the current
// directory when empty) with `fileName` filled in. `filter` is a list of description and pattern
// pairs, each text ended by a zero byte, the list by one more. The chosen full path, or nothing
// when cancelled.
std::optional<std::string> ChooseExistingFile(HWND owner, const char* filter, const std::string& initialDir,
                                              const std::string& fileName = {}, const char* title = nullptr);

// The text of a dialog's item, and setting it.
std::string DialogItemText(HWND dialog, int id);
void SetDialogItemText(HWND dialog, int id, const std::string& text);

// What a settings dialog's window does beyond the shared Clear / Cancel / Save handling: set up
// its fields, show the model's values in them, and take the typed values back.
struct SettingsDialogFields {
    SettingsDialog& model;
    std::function<void(HWND)> setUp;
    std::function<void(HWND)> show;
    std::function<void(HWND)> take;
};
// Shows the dialog template `templateId` modally with the model behind it.
void ShowSettingsDialog(HINSTANCE instance, HWND owner, int templateId, SettingsDialogFields& fields);

} // namespace vp::win32
