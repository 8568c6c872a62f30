// The Windows side of the model's small interfaces: private-profile functions, files, the shell,
// window search, keyboard state, time, the debugger output and the message queue. (The add-on
// interface's registry values go through the registry port, common/win32/registry_win32.h.)
#pragma once

#include "core/clock.h"
#include "core/debug_output.h"
#include "core/file_system.h"
#include "core/keyboard_state.h"
#include "core/message_pump.h"
#include "core/profile_store.h"
#include "core/shell.h"
#include "core/version_values.h"
#include "core/window_query.h"

#include <windows.h>

#include <functional>
#include <string>

namespace vp::win32 {

// The settings file through GetPrivateProfileString / WritePrivateProfileString: every call
// goes to the file.
class ProfileFile final : public ProfileStore {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) override;
    bool Write(std::string_view section, std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view section, std::string_view key) override;
    std::vector<std::string> Keys(std::string_view section) override;
    std::string Path() const override { return path_; }

private:
    bool Writable() const;
    std::string path_;
};

class Files final : public FileSystem {
public:
    bool DirectoryExists(const std::string& path) override;
    bool MakeDirectory(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    std::optional<LocalTime> FileDate(const std::string& path) override;
    bool CreateNewFile(const std::string& path, const std::string& text) override;
    void AppendToFile(const std::string& path, const std::string& text) override;
};

class ShellExecution final : public Shell {
public:
    bool Execute(const std::string& file, const std::string& params, const std::string& workDir) override;
};

class TopLevelWindows final : public WindowQuery {
public:
    WindowId FindTopLevel(std::string_view title) override;
    WindowId Foreground() override;
};

// Keys physically held now (the program usually does not have the focus, so the state of its
// own message queue would not tell); and the thread's keyboard state for the key capture, which
// happens while the program has the focus.
class AsyncKeyboard final : public KeyboardState {
public:
    bool IsKeyDown(int virtualKey) override;
    bool ReadKeyboardState(std::array<std::uint8_t, 256>& state) override;
};

class SystemClock final : public Clock {
public:
    LocalTime Now() override;
    std::uint32_t Ticks() override;
    std::string ShortDate(const LocalTime& t) override;
};

class DebuggerOutput final : public DebugOutput {
public:
    void Write(std::string_view line) override;
};

// A key event from a key message's parameters: the virtual key in wParam and, in lParam, the flags
// of the system's key messages (bit 31 released, bit 30 already down, bit 24 extended), which the
// hook library's reports share (common/hook_protocol.h).
KeyEvent KeyEventFromMessage(WPARAM wParam, LPARAM lParam);

// The thread's message queue. Every key message (key down, key up) is first shown to the key
// message hook, decoded; every message is then offered to `preTranslate` (the window's own keyboard
// shortcuts; true when it took the message); messages for `dialogWindow` go through IsDialogMessage (keyboard
// navigation), as in the main loop. A quit message met here is posted again for the main loop.
class ThreadMessagePump final : public MessagePump {
public:
    explicit ThreadMessagePump(HWND dialogWindow = nullptr) : dialogWindow_(dialogWindow) {}
    void SetPreTranslate(std::function<bool(MSG&)> preTranslate) { preTranslate_ = std::move(preTranslate); }
    void ProcessMessages() override;
    void WaitForMessage(unsigned ms) override;
    void SetKeyMessageHook(KeyMessageHook hook) override { hook_ = std::move(hook); }
    // Dispatches one message as the main loop does.
    void Dispatch(MSG& msg) const;

private:
    HWND dialogWindow_;
    std::function<bool(MSG&)> preTranslate_;
    KeyMessageHook hook_;
};

// The system's text for an error code (no trailing line break).
std::string SystemErrorText(DWORD error);
// Full path of the running executable.
std::string ExecutablePath();
// The version values of a file's version resource (fixed block, ProductName and the legal
// notice LegalCopyright under the file's first translation).
VersionValues ReadVersionValues(const std::string& file);

} // namespace vp::win32
