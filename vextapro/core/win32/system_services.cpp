#include "system_services.h"

#include "core/error.h"

#include "common/addon_protocol.h"
#include "common/hook_protocol.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace vp::win32 {

namespace {

// The profile functions return at most this many characters (2047) plus the terminator.
constexpr DWORD kProfileBuffer = 2048;

std::string Z(std::string_view s) {
    return std::string(s);
}

class UniqueFile {
public:
    explicit UniqueFile(HANDLE h) : h_(h) {}
    ~UniqueFile() {
        if (valid())
            CloseHandle(h_);
    }
    UniqueFile(const UniqueFile&) = delete;
    UniqueFile& operator=(const UniqueFile&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

void WriteAll(HANDLE file, const std::string& text, const std::string& path) {
    DWORD written = 0;
    if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size())
        throw VpError(SystemErrorText(GetLastError()) + " (" + path + ")");
}

LocalTime FromSystemTime(const SYSTEMTIME& st) {
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

} // namespace

// ---- Settings file ---------------------------------------------------------------------------

std::string ProfileFile::Read(std::string_view section, std::string_view key, std::string_view fallback) {
    std::vector<char> buffer(kProfileBuffer);
    const DWORD n = GetPrivateProfileStringA(Z(section).c_str(), Z(key).c_str(), Z(fallback).c_str(),
                                             buffer.data(), kProfileBuffer, path_.c_str());
    return std::string(buffer.data(), n);
}

// Windows refuses writes to a read-only file; Wine run as root does not, so the attribute is
// checked here as well and a read-only settings file behaves the same everywhere.
bool ProfileFile::Writable() const {
    const DWORD attributes = GetFileAttributesA(path_.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY);
}

bool ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    return Writable() && WritePrivateProfileStringA(Z(section).c_str(), Z(key).c_str(), Z(value).c_str(),
                                                    path_.c_str()) != 0;
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    return Writable() &&
           WritePrivateProfileStringA(Z(section).c_str(), Z(key).c_str(), nullptr, path_.c_str()) != 0;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) {
    // The names come as a list of terminated strings; a full buffer means it was too small.
    for (DWORD size = 16384;; size *= 4) {
        std::vector<char> buffer(size);
        const DWORD n =
            GetPrivateProfileStringA(Z(section).c_str(), nullptr, "", buffer.data(), size, path_.c_str());
        if (n + 2 >= size && size < (1u << 24))
            continue;
        std::vector<std::string> names;
        for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += std::strlen(p) + 1)
            names.emplace_back(p);
        return names;
    }
}

// ---- Files ---------------------------------------------------------------------------------------

bool Files::DirectoryExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Files::MakeDirectory(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool Files::FileExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<LocalTime> Files::FileDate(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME st{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &st))
        return std::nullopt;
    return FromSystemTime(st);
}

bool Files::CreateNewFile(const std::string& path, const std::string& text) {
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return false;
        throw VpError(SystemErrorText(error) + " (" + path + ")");
    }
    WriteAll(file.get(), text, path);
    return true;
}

void Files::AppendToFile(const std::string& path, const std::string& text) {
    UniqueFile file(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        throw VpError(SystemErrorText(GetLastError()) + " (" + path + ")");
    WriteAll(file.get(), text, path);
}

// ---- Shell, windows, keyboard, time, debugger ------------------------------------------------------

bool ShellExecution::Execute(const std::string& file, const std::string& params, const std::string& workDir) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", file.c_str(), params.empty() ? nullptr : params.c_str(),
                      workDir.empty() ? nullptr : workDir.c_str(), SW_SHOWNORMAL));
    return result > 32;
}

WindowId TopLevelWindows::FindTopLevel(std::string_view title) {
    return reinterpret_cast<WindowId>(FindWindowA(nullptr, Z(title).c_str()));
}

WindowId TopLevelWindows::Foreground() {
    return reinterpret_cast<WindowId>(GetForegroundWindow());
}

bool AsyncKeyboard::IsKeyDown(int virtualKey) {
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

bool AsyncKeyboard::ReadKeyboardState(std::array<std::uint8_t, 256>& state) {
    return GetKeyboardState(state.data()) != 0;
}

LocalTime SystemClock::Now() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return FromSystemTime(st);
}

std::uint32_t SystemClock::Ticks() {
    return GetTickCount();
}

std::string SystemClock::ShortDate(const LocalTime& t) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    char buffer[128];
    const int n = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, sizeof buffer);
    if (n <= 1) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
        return buffer;
    }
    return std::string(buffer, static_cast<std::size_t>(n - 1));
}

void DebuggerOutput::Write(std::string_view line) {
    OutputDebugStringA(Z(line).c_str());
}

// ---- Messages ------------------------------------------------------------------------------------

KeyEvent KeyEventFromMessage(WPARAM wParam, LPARAM lParam) {
    const hook::KeyReport report =
        hook::DecodeKeyReport(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
    const KeyAction action =
        report.released ? KeyAction::Released : (report.repeat ? KeyAction::Repeat : KeyAction::Pressed);
    return {report.virtualKey, action, report.extended};
}

void ThreadMessagePump::Dispatch(MSG& msg) const {
    if (hook_ && (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam < 256) {
        KeyEvent event = KeyEventFromMessage(msg.wParam, msg.lParam);
        if (msg.message == WM_KEYUP)
            event.action = KeyAction::Released;
        hook_(event);
    }
    if (preTranslate_ && preTranslate_(msg))
        return;
    if (dialogWindow_ && IsWindow(dialogWindow_) && IsDialogMessageA(dialogWindow_, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

void ThreadMessagePump::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

void ThreadMessagePump::WaitForMessage(unsigned ms) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
}

// ---- Process -------------------------------------------------------------------------------------

std::string SystemErrorText(DWORD error) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = n && text ? std::string(text, n) : "System error " + std::to_string(error);
    if (text)
        LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    return result;
}

std::string ExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size())
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

VersionValues ReadVersionValues(const std::string& file) {
    VersionValues v;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    if (size == 0)
        return v;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data()))
        return v;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &len) && len >= sizeof *fixed) {
        v.major = HIWORD(fixed->dwFileVersionMS);
        v.minor = LOWORD(fixed->dwFileVersionMS);
        v.build = LOWORD(fixed->dwFileVersionLS);
    }
    DWORD* translation = nullptr;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &len) ||
        len < sizeof(DWORD))
        return v;
    // The two 16-bit halves swapped: language first, then the code page.
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%08lx\\",
                  static_cast<unsigned long>((*translation << 16) | (*translation >> 16)));
    const auto query = [&](const char* name) {
        char* value = nullptr;
        UINT n = 0;
        const std::string path = std::string(prefix) + name;
        return VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &n) && value
                   ? std::string(value)
                   : std::string();
    };
    v.productName = query("ProductName");
    v.legalNotice = query("LegalCopyright");
    return v;
}

} // namespace vp::win32
