// The modal dialogs of the main window: the error box, About, the revision history, the proxy
// settings, the log buffer size, and the open dialogs for files (the game's executable).
#pragma once

#include "core/command_log.h"
#include "core/form_view.h"
#include "core/proxy_form.h"

#include <windows.h>

#include <optional>
#include <string>

namespace vp::win32 {

// The standard error box (captioned with the application title).
void ShowErrorBox(HWND owner, const std::string& text);
void ShowAboutBox(HINSTANCE instance, HWND owner, const AboutInfo& about);
void ShowHistoryBox(HINSTANCE instance, HWND owner);
void ShowProxyBox(HINSTANCE instance, HWND owner, TfrmProxy& model);
void ShowLogBufBox(HINSTANCE instance, HWND owner, TfrmLogBuf& model);
std::optional<std::string> ChooseGameFile(HWND owner, const std::string& initialDir,
                                          const std::string& fileName);
// The system's open dialog for one existing file, starting in `initialDir` (the current
// directory when empty) with `fileName` filled in. `filter` is a list of description and pattern
// pairs, each text ended by a zero byte, the list by one more. The chosen full path, or nothing
// when cancelled.
std::optional<std::string> ChooseExistingFile(HWND owner, const char* filter, const std::string& initialDir,
                                              const std::string& fileName = {}, const char* title = nullptr);

} // namespace vp::win32
