// Typing a line into the game's chat. The program's only way of writing into the game; the
// keystroke synthesis behind it is ChatTyping (key_typing.h).
#pragma once

#include <string_view>

namespace vp {

class ChatOutput {
public:
    virtual ~ChatOutput() = default;
    // Types `text` into the chat line on `channel` (1 to 5), first emptying the line when
    // `clearFirst` is set.
    virtual void SendChatLine(std::string_view text, bool clearFirst, int channel) = 0;
};

} // namespace vp
