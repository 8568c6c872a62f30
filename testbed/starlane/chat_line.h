// The stand-in game's chat line: F1 to F5 open it on that channel (pressing the key of the open
// channel again keeps it open; another channel key switches the channel and keeps the text),
// printable characters are typed into it, Backspace deletes the last one, Enter sends the line
// and closes it, Esc closes it without sending. Keys while it is closed are the ship's, not the
// chat's.
#pragma once

#include <optional>
#include <string>

namespace starlane {

struct SentLine {
    int channel = 0;
    std::string text;
};

class ChatLine {
public:
    void ChannelKey(int channel); // 1 to 5
    void Character(unsigned char c);
    void Backspace();
    // The line sent, when the chat line was open (an empty line is sent too, as typed).
    std::optional<SentLine> Enter();
    void Escape();

    bool open() const { return open_; }
    int channel() const { return channel_; }
    const std::string& text() const { return text_; }

private:
    bool open_ = false;
    int channel_ = 0;
    std::string text_;
};

// The line of the chat log file: the channel, a space and the text.
std::string ChatLogLine(const SentLine& line);

} // namespace starlane
