// The game's window ("Starlane") and what the player's keys ask for. Keys are turned into actions
// in one place: the chat line's keys and characters, the docked/flight switch and the capture.
#pragma once

#include <windows.h>

#include <vector>

namespace starlane {

enum class ActionKind { ToggleDocked, Capture, ChannelKey, Character, Backspace, Enter, Escape };

struct Action {
    ActionKind kind;
    int value = 0; // the channel of a channel key, the character's code
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // A non-resizable window whose client area is width x height; borderless, at the screen's
    // top-left corner.
    bool Create(int width, int height, bool borderless);
    HWND hwnd() const { return hwnd_; }
    // Handles waiting messages; false once the window is closed.
    bool PumpMessages();
    // The actions asked for since the last call.
    std::vector<Action> TakeActions();

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnKeyDown(WPARAM vk);
    void OnChar(WPARAM code);

    HWND hwnd_ = nullptr;
    bool closed_ = false;
    std::vector<Action> actions_;
};

} // namespace starlane
