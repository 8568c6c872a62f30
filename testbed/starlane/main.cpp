// starlane.exe: the stand-in game. See options.h for its command line, keys and command file.
// Prints one line per capture and a frame-time summary at the end.
#include <initguid.h> // defines the interface ids of d3d8.h here

#include "capture.h"
#include "chat_line.h"
#include "game_window.h"
#include "options.h"
#include "scene.h"
#include "user_files.h"

#include <common/paths.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace starlane {

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Processor time of the whole process (every thread, the renderer's included) in ms.
double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ms = [](FILETIME t) {
        return double(ULONGLONG(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

class Events {
public:
    explicit Events(const std::string& prefix)
        : capture_(CreateEventA(nullptr, FALSE, FALSE, (prefix + ".capture").c_str())),
          captured_(CreateEventA(nullptr, FALSE, FALSE, (prefix + ".captured").c_str())),
          quit_(CreateEventA(nullptr, TRUE, FALSE, (prefix + ".quit").c_str())) {}
    ~Events() {
        for (HANDLE h : {capture_, captured_, quit_})
            if (h)
                CloseHandle(h);
    }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    bool CaptureAsked() const { return Signalled(capture_); }
    bool QuitAsked() const { return Signalled(quit_); }
    void Captured() const {
        if (captured_)
            SetEvent(captured_);
    }

private:
    static bool Signalled(HANDLE h) { return h && WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }
    HANDLE capture_, captured_, quit_;
};

// The command file, read again when its time or size changes (looked at every 100 ms).
class CommandFile {
public:
    explicit CommandFile(std::string path) : path_(std::move(path)) {}

    // The file's commands when it changed since the last look.
    std::optional<Commands> Changed() {
        if (path_.empty() || GetTickCount() - lookedAt_ < 100)
            return std::nullopt;
        lookedAt_ = GetTickCount();
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data))
            return std::nullopt;
        const ULONGLONG stamp =
            ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
        if (seen_ && stamp == stamp_ && data.nFileSizeLow == size_)
            return std::nullopt;
        std::string text;
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        if (!f)
            return std::nullopt;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
        seen_ = true;
        stamp_ = stamp;
        size_ = data.nFileSizeLow;
        std::string error;
        Commands c = ParseCommands(text, &error);
        if (!error.empty())
            std::fprintf(stderr, "starlane: %s: %s\n", path_.c_str(), error.c_str());
        return c;
    }

private:
    std::string path_;
    DWORD lookedAt_ = 0;
    bool seen_ = false;
    ULONGLONG stamp_ = 0;
    DWORD size_ = 0;
};

// Sent chat lines, appended to the log file as they are sent.
void LogChatLine(const std::string& path, const SentLine& line) {
    const std::string text = ChatLogLine(line);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size())
        std::fprintf(stderr, "starlane: cannot write %s\n", path.c_str());
    if (f)
        std::fclose(f);
}

// The open chat line as it stands, written aside and renamed over the file.
void WriteOpenLine(const std::string& path, const std::string& text) {
    const std::string aside = path + ".new";
    std::FILE* f = std::fopen(aside.c_str(), "wb");
    const bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f)
        std::fclose(f);
    if (!written || !MoveFileExA(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        std::fprintf(stderr, "starlane: cannot write %s\n", path.c_str());
}

// A file beside the game unless the option names one.
std::string FilePath(const std::string& option, const char* name) {
    if (!option.empty())
        return option;
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH - 1);
    return vp::DirectoryOf(exe) + name;
}

int Run(const Options& options) {
    std::string error;
    if (!WriteUserFile("", options.pilot, &error) ||
        !WriteChannelFile("", options.pilot, options.channel, &error)) {
        std::fprintf(stderr, "starlane: %s\n", error.c_str());
        return 7;
    }
    GameWindow window;
    if (!window.Create(options.width, options.height, options.borderless)) {
        std::fprintf(stderr, "starlane: cannot create the window\n");
        return 3;
    }
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d) {
        std::fprintf(stderr, "starlane: Direct3DCreate8 failed\n");
        return 3;
    }
    D3DDISPLAYMODE mode;
    d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = UINT(options.width);
    pp.BackBufferHeight = UINT(options.height);
    pp.BackBufferFormat = mode.Format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.hDeviceWindow = window.hwnd();
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    IDirect3DDevice8* device = nullptr;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.hwnd(),
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device);
    if (FAILED(hr)) {
        std::fprintf(stderr, "starlane: CreateDevice failed (0x%08lx)\n", static_cast<unsigned long>(hr));
        d3d->Release();
        return 3;
    }
    // The device answers QueryInterface for its own interface with itself (a proxy's wrapper too).
    void* same = nullptr;
    if (FAILED(device->QueryInterface(IID_IDirect3DDevice8, &same)) || same != device) {
        std::fprintf(stderr, "starlane: QueryInterface did not give the device back\n");
        return 6;
    }
    device->Release();
    std::printf("starlane: %dx%d, format %d, %s\n", options.width, options.height, int(mode.Format),
                options.docked ? "docked" : "flight");
    std::fflush(stdout);

    Scene scene;
    scene.SetDocked(options.docked);
    int status = 0;
    if (FAILED(hr = scene.Create(device, options.width, options.height,
                                 {options.lit, options.quad, options.load}))) {
        std::fprintf(stderr, "starlane: scene could not be built (0x%08lx)\n",
                     static_cast<unsigned long>(hr));
        status = 3;
    }

    Events events(options.events);
    CommandFile commands(options.commands);
    std::vector<Blip> blips = options.blips;
    ChatLine chat;
    const std::string chatLog = FilePath(options.chatLog, "chat.log");
    const std::string lineFile = FilePath(options.lineFile, "chatline.txt");
    std::string shownLine = "-"; // what the line file holds (nothing written yet)
    LARGE_INTEGER frequency, lastFrame;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&lastFrame);
    std::vector<double> times;
    double cpuAtWarmUp = ProcessCpuMs();
    int frame = 0, eventCaptures = 0;
    bool captureNext = false, running = status == 0;
    auto save = [&](const std::string& path) {
        std::string error;
        if (SaveBackBuffer(device, path, &error))
            std::printf("starlane: captured %s\n", path.c_str());
        else
            std::fprintf(stderr, "starlane: capture failed: %s\n", error.c_str());
        std::fflush(stdout);
    };
    while (running && window.PumpMessages()) {
        for (Action a : window.TakeActions()) {
            switch (a.kind) {
            case ActionKind::ToggleDocked:
                scene.SetDocked(!scene.docked());
                break;
            case ActionKind::Capture:
                captureNext = true;
                break;
            case ActionKind::ChannelKey:
                chat.ChannelKey(a.value);
                break;
            case ActionKind::Character:
                chat.Character(static_cast<unsigned char>(a.value));
                break;
            case ActionKind::Backspace:
                chat.Backspace();
                break;
            case ActionKind::Enter:
                if (const auto sent = chat.Enter())
                    LogChatLine(chatLog, *sent);
                break;
            case ActionKind::Escape:
                chat.Escape();
                break;
            }
        }
        if (const std::string line = chat.open() ? ChatLogLine({chat.channel(), chat.text()}) : "";
            line != shownLine) {
            WriteOpenLine(lineFile, line);
            shownLine = line;
        }
        if (auto c = commands.Changed()) {
            blips = std::move(c->blips);
            if (c->docked)
                scene.SetDocked(*c->docked);
            if (c->channel && !WriteChannelFile("", options.pilot, *c->channel, &error))
                std::fprintf(stderr, "starlane: %s\n", error.c_str());
        }
        if (events.QuitAsked())
            running = false;
        if (events.CaptureAsked())
            captureNext = true;
        if (!running)
            break;

        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        MoveBlips(blips, float(Milliseconds(lastFrame, start, frequency) / 1000.0));
        lastFrame = start;
        Hud hud;
        hud.blips = &blips;
        hud.chatOpen = chat.open();
        hud.chatChannel = chat.channel();
        hud.chatText = &chat.text();
        hud.quad = options.quadBlocks == 0 || frame / options.quadBlocks % 2 == 1;
        scene.Render(options.still ? 1 : frame + 1, hud);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        QueryPerformanceCounter(&end);
        ++frame;
        times.push_back(Milliseconds(start, end, frequency));
        if (frame == options.warmup)
            cpuAtWarmUp = ProcessCpuMs();
        if (options.frameTimes) {
            std::printf("starlane: frame %d at %.3f ms: %.3f ms\n", frame,
                        double(start.QuadPart) * 1000.0 / double(frequency.QuadPart), times.back());
            std::fflush(stdout); // whole lines, between those of others writing to the same output
        }

        if (std::find(options.captureAt.begin(), options.captureAt.end(), frame) != options.captureAt.end())
            save(options.out + "_" + std::to_string(frame) + ".bmp");
        if (captureNext) {
            captureNext = false;
            save(options.out + "_event" + std::to_string(++eventCaptures) + ".bmp");
            events.Captured();
        }
        if (frame == options.resetAt) {
            if (FAILED(hr = device->Reset(&pp))) {
                std::fprintf(stderr, "starlane: Reset failed (0x%08lx)\n", static_cast<unsigned long>(hr));
                status = 5;
                running = false;
            }
            scene.ApplyState();
        }
        if (options.frames > 0 && frame >= options.frames)
            running = false;
    }

    const std::size_t skip = std::min(times.size(), std::size_t(options.warmup));
    if (times.size() > skip) {
        double sum = 0, low = times[skip], high = times[skip];
        for (std::size_t i = skip; i < times.size(); ++i) {
            sum += times[i];
            low = std::min(low, times[i]);
            high = std::max(high, times[i]);
        }
        const double measured = double(times.size() - skip);
        // The median, which a moment of other load on the machine moves less than the mean.
        std::vector<double> sorted(times.begin() + std::ptrdiff_t(skip), times.end());
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
        std::printf("starlane: frames %d, mean frame time %.4f ms over %zu frames (min %.3f, max %.3f), "
                    "median frame time %.4f ms, processor time %.4f ms a frame\n",
                    frame, sum / measured, times.size() - skip, low, high, sorted[sorted.size() / 2],
                    (ProcessCpuMs() - cpuAtWarmUp) / measured);
    } else {
        std::printf("starlane: frames %d\n", frame);
    }
    std::fflush(stdout);
    scene.Release();
    // Whatever still holds the device now (an overlay included) is a leak: the run fails.
    const ULONG left = device->Release();
    d3d->Release();
    if (left != 0) {
        std::fprintf(stderr, "starlane: the device still had %lu references at the end\n", left);
        return 4;
    }
    return status;
}

} // namespace

} // namespace starlane

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = starlane::ParseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "starlane: %s\n", error.c_str());
        return 2;
    }
    return starlane::Run(*options);
}
