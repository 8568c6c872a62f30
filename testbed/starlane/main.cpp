// starlane.exe: the stand-in game. See options.h for its command line; keys: Esc quits, F9
// switches between flight and docked, F11 saves the next frame. Prints one line per capture and
// a frame-time summary at the end.
#include <initguid.h> // defines the interface ids of d3d8.h here

#include "capture.h"
#include "game_window.h"
#include "options.h"
#include "scene.h"

#include <algorithm>
#include <cstdio>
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

int Run(const Options& options) {
    GameWindow window;
    if (!window.Create(options.width, options.height)) {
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
    if (FAILED(hr = scene.Create(device, options.width, options.height))) {
        std::fprintf(stderr, "starlane: scene could not be built (0x%08lx)\n",
                     static_cast<unsigned long>(hr));
        status = 3;
    }

    Events events(options.events);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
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
            if (a == Action::Quit)
                running = false;
            else if (a == Action::ToggleDocked)
                scene.SetDocked(!scene.docked());
            else if (a == Action::Capture)
                captureNext = true;
        }
        if (events.QuitAsked())
            running = false;
        if (events.CaptureAsked())
            captureNext = true;
        if (!running)
            break;

        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        scene.Render(frame + 1);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        QueryPerformanceCounter(&end);
        ++frame;
        times.push_back(Milliseconds(start, end, frequency));
        if (frame == options.warmup)
            cpuAtWarmUp = ProcessCpuMs();
        if (options.frameTimes)
            std::printf("starlane: frame %d: %.3f ms\n", frame, times.back());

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
        std::printf("starlane: frames %d, mean frame time %.4f ms over %zu frames (min %.3f, max %.3f), "
                    "processor time %.4f ms a frame\n",
                    frame, sum / measured, times.size() - skip, low, high,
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
