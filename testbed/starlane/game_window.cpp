#include "game_window.h"

namespace starlane {

namespace {

constexpr char kClassName[] = "StarlaneStandIn";
constexpr char kTitle[] = "Starlane";

} // namespace

GameWindow::~GameWindow() {
    if (hwnd_)
        DestroyWindow(hwnd_);
}

bool GameWindow::Create(int width, int height, bool borderless) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    const DWORD style = borderless ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, style, FALSE);
    hwnd_ = CreateWindowA(kClassName, kTitle, style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                          nullptr, wc.hInstance, this);
    if (!hwnd_)
        return false;
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    return true;
}

bool GameWindow::PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return !closed_;
}

std::vector<Action> GameWindow::TakeActions() {
    std::vector<Action> taken;
    taken.swap(actions_);
    return taken;
}

void GameWindow::OnKeyDown(WPARAM vk) {
    switch (vk) {
    case VK_F1:
    case VK_F2:
    case VK_F3:
    case VK_F4:
    case VK_F5:
        actions_.push_back({ActionKind::ChannelKey, int(vk - VK_F1 + 1)});
        break;
    case VK_BACK:
        actions_.push_back({ActionKind::Backspace});
        break;
    case VK_RETURN:
        actions_.push_back({ActionKind::Enter});
        break;
    case VK_ESCAPE:
        actions_.push_back({ActionKind::Escape});
        break;
    case VK_F9:
        actions_.push_back({ActionKind::ToggleDocked});
        break;
    case VK_F11:
        actions_.push_back({ActionKind::Capture});
        break;
    default:
        break;
    }
}

// Characters as the keyboard layout made them (Backspace, Enter and Esc come as keys).
void GameWindow::OnChar(WPARAM code) {
    if (code >= 32 && code != 127 && code <= 255)
        actions_.push_back({ActionKind::Character, int(code)});
}

LRESULT CALLBACK GameWindow::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<GameWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_KEYDOWN:
        if (self)
            self->OnKeyDown(wp);
        return 0;
    case WM_CHAR:
        if (self)
            self->OnChar(wp);
        return 0;
    case WM_CLOSE:
        if (self)
            self->closed_ = true;
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace starlane
