// A stand-in for a program's top-level window in the end-to-end tests: shows a window with the
// given title (default "Starlane") until it is closed or its lifetime ends, and notes where it
// was started in "started.txt" of its working directory.
//   titled_window.exe [title] [lifetime_ms]
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string title = argc > 1 ? argv[1] : "Starlane";
    const UINT lifetime = argc > 2 ? static_cast<UINT>(std::strtoul(argv[2], nullptr, 10)) : 20000;

    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    HANDLE note = CreateFileA("started.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (note != INVALID_HANDLE_VALUE) {
        DWORD n = 0;
        WriteFile(note, cwd, static_cast<DWORD>(lstrlenA(cwd)), &n, nullptr);
        CloseHandle(note);
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "VpTitledWindow";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700,
                                100, 320, 200, nullptr, nullptr, wc.hInstance, nullptr);
    SetTimer(hwnd, 1, lifetime, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
