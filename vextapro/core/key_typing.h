// Typing into the game: TypeKeys sends a text of byte codes as keystrokes to the window that has
// the focus, SendChatLine types a line into the game's chat. The program's only way of writing
// into the game; every feature that types (chat answers, stored commands, macros, the screen
// refresh of the console) goes through here.
//
// Byte codes of the text:
//   0 to 31     the virtual key with that number (8 Backspace, 9 Tab, 13 Enter, 18 Alt, 27 Esc)
//   32 to 227   the key and shift state the current keyboard layout gives for that character
//   228 to 239  F1 to F12, each followed by a pause of 100 ms
//   240 to 249  Home, End, Up, Down, Left, Right, Page Up, Page Down, Insert, Delete
//   250 / 251   Shift down / up;  252 / 253 Ctrl down / up;  254 / 255 Alt down / up
#pragma once

#include "chat_output.h"
#include "key_output.h"

#include <functional>
#include <string>
#include <string_view>

namespace vp {

// Codes of the text that stand for keys.
inline constexpr unsigned char kCodeF1 = 228;   // F1 ... F12 = 228 ... 239
inline constexpr unsigned char kCodeHome = 240; // the navigation keys 240 ... 249
inline constexpr unsigned char kCodeShiftDown = 250;
inline constexpr unsigned char kCodeShiftUp = 251;
inline constexpr unsigned char kCodeCtrlDown = 252;
inline constexpr unsigned char kCodeCtrlUp = 253;
inline constexpr unsigned char kCodeAltDown = 254;
inline constexpr unsigned char kCodeAltUp = 255;
// The channel key of chat channel c (1 to 5): Fc.
inline constexpr char ChannelKey(int channel) {
    return static_cast<char>(kCodeF1 + channel - 1);
}

inline constexpr unsigned kFunctionKeyPauseMs = 100;

class KeyTyper {
public:
    // `delay` waits the given milliseconds while processing messages (TForm1.Delay).
    KeyTyper(KeyOutput& keys, std::function<void(unsigned)> delay);

    // Types `text` into whatever window has the focus. Messages are processed after each key,
    // so the key handler sees every key before the next one is sent.
    void TypeKeys(std::string_view text);

    // While set, TypeKeys sends no key-up events for the keys it types (a key typed then stays
    // down); the explicit releases 251, 253 and 255 are still sent.
    bool HoldKeys = false;

private:
    void Press(int virtualKey, bool extended);

    KeyOutput& keys_;
    std::function<void(unsigned)> delay_;
};

// SendChatLine: clears the console menu's SelvanePending, empties the chat line first when asked
// (ClearLineText), then opens the chat on the channel and types the text on it. A channel outside
// 1 to 5 becomes 5. No Enter follows unless the text ends with a carriage return.
class ChatTyping final : public ChatOutput {
public:
    ChatTyping(KeyTyper& typer, bool& selvanePending) : typer_(typer), selvanePending_(selvanePending) {}
    void SendChatLine(std::string_view text, bool clearFirst, int channel) override;

    // What empties the game's chat line (the creation sequence makes it 60 Backspaces).
    std::string ClearLineText;

private:
    KeyTyper& typer_;
    bool& selvanePending_;
};

} // namespace vp
