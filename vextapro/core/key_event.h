// One key event as the program's features see it, already decoded from whatever message carried
// it (the hook library's report of a key in the game, or a key message of the program's own
// window): the virtual key, whether it went down, repeated or came up, and the extended flag.
#pragma once

namespace vp {

enum class KeyAction { Pressed, Repeat, Released };

struct KeyEvent {
    int virtualKey = 0; // 0 to 255
    KeyAction action = KeyAction::Pressed;
    bool extended = false;

    bool Pressed() const { return action == KeyAction::Pressed; }
    bool Released() const { return action == KeyAction::Released; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

} // namespace vp
