// The macros' dialogs, faked: the editor shown (its FormShow run, then what the test does in it)
// and the message boxes recorded.
#pragma once

#include "macros/macro_keys.h"

#include <functional>
#include <string>
#include <vector>

namespace vp::testing {

struct RecordingMacroDialogs : MacroDialogs {
    void ShowMacroEditor(TfmMacroCfg& editor) override {
        editor.FormShow();
        if (onEditor)
            onEditor(editor);
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(title + ": " + text);
    }
    std::function<void(TfmMacroCfg&)> onEditor;
    std::vector<std::string> messages;
};

} // namespace vp::testing
