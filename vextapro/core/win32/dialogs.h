// The modal dialogs of the main window: the error box, About, the revision history, the proxy
// settings, the log buffer size, and the file dialog for the game's executable.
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

} // namespace vp::win32
