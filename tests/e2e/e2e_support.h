// Helpers of the end-to-end tests under Wine: paths, folders with a game copy, running the
// stand-in game and reading its captures.
#pragma once

#include <common/win32/named_mapping.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// A Windows path for a path given by the build (Unix paths are on drive Z: under Wine).
std::string WindowsPath(const std::string& path);
std::string Join(const std::string& dir, const std::string& name);
bool FileExists(const std::string& path);
// Creates the folder and its parents.
bool MakeFolders(const std::string& path);
// A fresh, empty folder.
bool FreshFolder(const std::string& path);
bool CopyInto(const std::string& file, const std::string& folder, const std::string& newName = "");

// A captured frame, read from a BMP file.
class Image {
public:
    static std::optional<Image> Load(const std::string& path);
    int width() const { return width_; }
    int height() const { return height_; }
    // 0x00RRGGBB of pixel (x, y), y from the top.
    std::uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

struct Rgb {
    int r, g, b;
};
Rgb ToRgb(std::uint32_t c);
// Largest difference of one channel.
int ChannelDistance(std::uint32_t a, std::uint32_t b);

// The stand-in game as a child process, with its standard streams in a file.
class Game {
public:
    Game() = default;
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Starts `exe` with `args` in its own folder; `events` names its events.
    bool Start(const std::string& exe, const std::string& args, const std::string& events);
    // Asks for a capture of the next frame and waits until it is written.
    bool Capture(DWORD timeoutMs = 10000);
    void Quit();
    // Waits for the end; false on time-out (the game is then killed).
    bool Wait(DWORD timeoutMs, DWORD* exitCode);
    // What the game and the proxy printed.
    std::string Log() const;

private:
    PROCESS_INFORMATION process_{};
    HANDLE captureEvent_ = nullptr, capturedEvent_ = nullptr, quitEvent_ = nullptr;
    std::string logPath_;
};

// Collects the debugger output of every process while it runs, as a debug monitor does (the
// system-wide DBWIN buffer). Only one monitor can run at a time.
class DebugOutputListener {
public:
    DebugOutputListener() = default;
    ~DebugOutputListener() { Stop(); }
    DebugOutputListener(const DebugOutputListener&) = delete;
    DebugOutputListener& operator=(const DebugOutputListener&) = delete;

    bool Start();
    void Stop();
    std::string Text() const;

private:
    void Listen();

    vp::win32::NamedMapping buffer_;
    HANDLE bufferReady_ = nullptr, dataReady_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string text_;
};

// Runs the game to its end; returns its exit code, or -1 when it did not end in time.
int RunGame(const std::string& exe, const std::string& args, DWORD timeoutMs = 30000,
            std::string* log = nullptr);

} // namespace e2e
