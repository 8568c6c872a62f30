#include "key_typing.h"

#include "virtual_keys.h"

#include <array>
#include <utility>

namespace vp {

namespace {
// The keys of the codes 240 to 249: the navigation block, which the keyboard reports as
// extended keys.
constexpr std::array<int, 10> kNavigationKeys = {kVkHome,  kVkEnd,   kVkUp,   kVkDown,   kVkLeft,
                                                 kVkRight, kVkPrior, kVkNext, kVkInsert, kVkDelete};
// The scan code of the automatic Shift: the left Shift key.
constexpr int kLeftShiftScanCode = 42;
} // namespace

KeyTyper::KeyTyper(KeyOutput& keys, std::function<void(unsigned)> delay)
    : keys_(keys), delay_(std::move(delay)) {}

void KeyTyper::Press(int virtualKey, bool extended) {
    const int scan = keys_.ScanCode(virtualKey);
    keys_.KeyDown(virtualKey, scan, extended);
    if (!HoldKeys)
        keys_.KeyUp(virtualKey, scan, extended);
}

void KeyTyper::TypeKeys(std::string_view text) {
    // The modifiers the text itself holds down (codes 250 to 255).
    bool shiftHeld = false, ctrlHeld = false, altHeld = false;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        unsigned pause = 0;
        if (code >= kCodeShiftDown) {
            const int vk = code < kCodeCtrlDown ? kVkShift : (code < kCodeAltDown ? kVkControl : kVkMenu);
            const bool down = code % 2 == 0;
            (vk == kVkShift ? shiftHeld : vk == kVkControl ? ctrlHeld : altHeld) = down;
            const int scan = keys_.ScanCode(vk);
            if (down)
                keys_.KeyDown(vk, scan, false);
            else
                keys_.KeyUp(vk, scan, false);
        } else if (code >= kCodeHome) {
            Press(kNavigationKeys[code - kCodeHome], true);
        } else if (code >= kCodeF1) {
            Press(kVkF1 + (code - kCodeF1), false);
            pause = kFunctionKeyPauseMs;
        } else if (code < 32) {
            Press(code, false);
        } else {
            const auto key = keys_.KeyForChar(code);
            if (!key)
                continue; // the layout has no key for it: nothing is typed
            const bool autoShift = key->shift && !shiftHeld && !ctrlHeld && !altHeld;
            if (autoShift)
                keys_.KeyDown(kVkShift, kLeftShiftScanCode, false);
            Press(key->virtualKey, false);
            if (autoShift)
                keys_.KeyUp(kVkShift, kLeftShiftScanCode, false);
        }
        keys_.Pump();
        if (pause != 0)
            delay_(pause);
    }
}

void ChatTyping::SendChatLine(std::string_view text, bool clearFirst, int channel) {
    selvanePending_ = false;
    if (clearFirst)
        typer_.TypeKeys(ClearLineText);
    if (channel < 1 || channel > 5)
        channel = 5;
    const char key = ChannelKey(channel);
    typer_.TypeKeys(std::string(1, key));
    std::string line(1, key);
    line.append(text);
    typer_.TypeKeys(line);
}

} // namespace vp
