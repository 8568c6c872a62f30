/*
 * Shared helpers for the end-to-end tests: path and folder handling, reading a picture file into
 * RGB pixels and comparing colours, driving a game process, catching debug output, and running a
 * game to its end. Game::Start must come first. It creates three named events from one prefix,
 * passes that prefix to the game with --events, and sends the game's output to a log file that Log
 * reads back. DebugOutputListener holds the system debug buffer and events, and its thread appends
 * each message to a text read under a mutex until Stop. RunGame wraps Start and Wait with a fresh
 * prefix on each call.
 */
#include "e2e_support.h"

#include <common/shared_layout.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace e2e {

// Forward slashes become backslashes, and a path that starts with '/' gets a drive prefix:
// "/tmp/a.dll" becomes "Z:\tmp\a.dll".
std::string WindowsPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    if (!path.empty() && path[0] == '/')
        p = "Z:" + p;
    return p;
}

std::string Join(const std::string& dir, const std::string& name) {
    // An empty folder yields the name alone, with no separator added.
    if (dir.empty() || dir.back() == '\\')
        return dir + name;
    return dir + "\\" + name;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolders(const std::string& path) {
    if (path.empty() || FileExists(path))
        return true;
    const std::size_t slash = path.find_last_of('\\');
    // Requiring slash > 2 stops the recursion at a drive root. For "C:\a\b" it recurses on "C:\a",
    // whose backslash sits at index 2, so "C:\a" is created directly and "C:" is never attempted.
    if (slash != std::string::npos && slash > 2 && !MakeFolders(path.substr(0, slash)))
        return false;
    // A folder that already exists counts as success, including one created between the check and
    // this call.
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool FreshFolder(const std::string& path) {
    if (FileExists(path)) {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA(Join(path, "*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // Only files are deleted. Subfolders, including "." and "..", are skipped and left
                // in place, and deletion failures are ignored.
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA(Join(path, found.cFileName).c_str());
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
    }
    return MakeFolders(path);
}

bool CopyInto(const std::string& file, const std::string& folder, const std::string& newName) {
    std::string name = newName;
    if (name.empty()) {
        const std::size_t slash = file.find_last_of('\\');
        name = slash == std::string::npos ? file : file.substr(slash + 1);
    }
    // Passing FALSE overwrites an existing target. An empty newName keeps the source's own file
    // name.
    return CopyFileA(file.c_str(), Join(folder, name).c_str(), FALSE) != 0;
}

std::optional<Image> Image::Load(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    // The whole file is read in 64 KiB chunks before CheckPicture validates it. Any failure gives
    // nullopt.
    const auto picture = zeph::CheckPicture(bytes.data(), bytes.size());
    if (!picture)
        return std::nullopt;
    Image image;
    image.width_ = picture->info.Width;
    // The height may be stored negative, so its absolute value sizes the pixel array, which is
    // filled row-major at y * width + x.
    image.height_ = picture->info.Height < 0 ? -picture->info.Height : picture->info.Height;
    image.pixels_.resize(std::size_t(image.width_) * image.height_);
    for (int y = 0; y < image.height_; ++y)
        for (int x = 0; x < image.width_; ++x)
            image.pixels_[std::size_t(y) * image.width_ + x] = zeph::PixelRgb(bytes.data(), *picture, x, y);
    return image;
}

Rgb ToRgb(std::uint32_t c) {
    // The top byte is dropped: 0x112233 gives {0x11, 0x22, 0x33}.
    return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
}

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    const Rgb x = ToRgb(a), y = ToRgb(b);
    // The result is the largest single-channel difference, not a sum. Comparing 0x102030 with
    // 0x182010 gives differences 8, 0 and 32, so the result is 32.
    return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

Game::~Game() {
    if (process_.hProcess) {
        // A game still running at destruction is killed with exit code 99.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    for (HANDLE h : {captureEvent_, capturedEvent_, quitEvent_})
        if (h)
            CloseHandle(h);
}

bool Game::Start(const std::string& exe, const std::string& args, const std::string& events) {
    const std::size_t slash = exe.find_last_of('\\');
    // The exe's folder, or "." when the path has no backslash, becomes the game's working
    // directory.
    const std::string folder = slash == std::string::npos ? "." : exe.substr(0, slash);
    logPath_ = exe + "." + events + ".log";
    // The capture and captured events reset automatically after one wait. The quit event resets
    // manually, so once set it stays set.
    captureEvent_ = CreateEventA(nullptr, FALSE, FALSE, (events + ".capture").c_str());
    capturedEvent_ = CreateEventA(nullptr, FALSE, FALSE, (events + ".captured").c_str());
    quitEvent_ = CreateEventA(nullptr, TRUE, FALSE, (events + ".quit").c_str());
    // The log handle is inheritable so the child can write to it. Closing this process's copy
    // after CreateProcess leaves the child's copy open.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE log = CreateFileA(logPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = log;
    si.hStdError = log;
    std::string commandLine = "\"" + exe + "\" --events " + events + " " + args;
    const BOOL ok = CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.c_str(), &si, &process_);
    if (log != INVALID_HANDLE_VALUE)
        CloseHandle(log);
    return ok != 0;
}

bool Game::Capture(DWORD timeoutMs) {
    SetEvent(captureEvent_);
    HANDLE waits[2] = {capturedEvent_, process_.hProcess};
    // The result is true only if the captured event is the one signalled. A game that exits, or a
    // timeout, gives false.
    return WaitForMultipleObjects(2, waits, FALSE, timeoutMs) == WAIT_OBJECT_0;
}

void Game::Quit() {
    SetEvent(quitEvent_);
}

bool Game::Wait(DWORD timeoutMs, DWORD* exitCode) {
    // On timeout the game is killed with code 99 and given up to 5 s to end, and *exitCode is left
    // untouched.
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 5000);
        return false;
    }
    GetExitCodeProcess(process_.hProcess, exitCode);
    return true;
}

std::string Game::Log() const {
    std::string text;
    // A missing log file gives an empty string.
    if (std::FILE* f = std::fopen(logPath_.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

bool DebugOutputListener::Start() {
    // This uses the standard OutputDebugString exchange: the listener signals DBWIN_BUFFER_READY,
    // and a writer fills the mapping and signals DBWIN_DATA_READY. Start fails if the mapping or
    // either event cannot be made.
    buffer_ = vp::win32::NamedMapping::Create("DBWIN_BUFFER", 4096, nullptr);
    bufferReady_ = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY");
    dataReady_ = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY");
    if (!buffer_ || !bufferReady_ || !dataReady_ || !buffer_.Map(FILE_MAP_READ, 4096))
        return false;
    thread_ = std::thread([this] { Listen(); });
    return true;
}

void DebugOutputListener::Listen() {
    while (!stop_) {
        SetEvent(bufferReady_);
        // The 50 ms wait lets the loop see stop_ soon after Stop sets it.
        if (WaitForSingleObject(dataReady_, 50) != WAIT_OBJECT_0)
            continue;
        // A process id, then the text.
        const char* text = reinterpret_cast<const char*>(buffer_.data()) + sizeof(DWORD);
        // strnlen keeps the read inside the 4096-byte mapping if the text is not terminated.
        // Messages are appended with no separator between them.
        const std::string line(text, strnlen(text, 4096 - sizeof(DWORD)));
        std::lock_guard<std::mutex> lock(mutex_);
        text_ += line;
    }
}

void DebugOutputListener::Stop() {
    stop_ = true;
    // The thread is joined before the mapping and events it uses are released.
    if (thread_.joinable())
        thread_.join();
    buffer_.Reset();
    for (HANDLE h : {bufferReady_, dataReady_})
        if (h)
            CloseHandle(h);
    bufferReady_ = dataReady_ = nullptr;
}

std::string DebugOutputListener::Text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

int RunGame(const std::string& exe, const std::string& args, DWORD timeoutMs, std::string* log) {
    // The counter together with the process id keeps event and log names distinct across calls and
    // across test processes running at once.
    static int runs = 0;
    Game game;
    if (!game.Start(exe, args,
                    "E2E.run" + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++runs)))
        return -1;
    DWORD code = 0;
    const bool ended = game.Wait(timeoutMs, &code);
    // The log is read even when the game timed out and was killed, and -1 marks either a failed
    // start or a timeout.
    if (log)
        *log = game.Log();
    return ended ? int(code) : -1;
}

} // namespace e2e
