// The game's window ("Starlane") and what the player's keys ask for. Keys are turned into actions
// in one place, so a later chat line or other input only adds cases here.
#pragma once

#include <windows.h>

#include <vector>

namespace starlane {

enum class Action { Quit, ToggleDocked, Capture };

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // A non-resizable window whose client area is width x height.
    bool Create(int width, int height);
    HWND hwnd() const { return hwnd_; }
    // Handles waiting messages; false once the window is closed.
    bool PumpMessages();
    // The actions asked for since the last call.
    std::vector<Action> TakeActions();

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnKeyDown(WPARAM vk);

    HWND hwnd_ = nullptr;
    bool closed_ = false;
    std::vector<Action> actions_;
};

} // namespace starlane
