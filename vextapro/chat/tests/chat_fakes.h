// The chat capture's fake keyboard layout: the characters of the core's fake keyboard (a US
// layout for the printable ASCII characters), so that a line the program types comes back as the
// same characters, and Enter, Tab and Esc as the system gives them; Caps Lock as a switch.
#pragma once

#include "chat/key_translation.h"
#include "core/tests/core_fakes.h"
#include "core/virtual_keys.h"

#include <map>
#include <string>
#include <utility>

namespace vp::testing {

class FakeKeyTranslation : public KeyTranslation {
public:
    FakeKeyTranslation() {
        FakeKeyOutput layout;
        for (int c = 32; c < 127; ++c)
            if (const auto key = layout.KeyForChar(static_cast<unsigned char>(c)))
                chars_[{key->virtualKey, key->shift}] = static_cast<char>(c);
    }

    std::string CharactersOf(int virtualKey, bool shiftHeld) override {
        ++calls;
        switch (virtualKey) {
        case kVkReturn:
            return "\r";
        case kVkTab:
            return "\t";
        case kVkEscape:
            return "\x1b";
        default:
            break;
        }
        // Caps Lock turns the letters' case over, as the layout does (with Shift: lower case).
        const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
        const auto c = chars_.find({virtualKey, letter && capsLock ? !shiftHeld : shiftHeld});
        return c == chars_.end() ? std::string() : std::string(1, c->second);
    }

    bool capsLock = false;
    int calls = 0;

private:
    std::map<std::pair<int, bool>, char> chars_;
};

} // namespace vp::testing
