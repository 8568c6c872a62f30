#include "chat_line.h"

namespace starlane {

void ChatLine::ChannelKey(int channel) {
    if (channel < 1 || channel > 5)
        return;
    open_ = true;
    channel_ = channel;
}

void ChatLine::Character(unsigned char c) {
    if (open_ && c >= 32 && c != 127)
        text_.push_back(char(c));
}

void ChatLine::Backspace() {
    if (open_ && !text_.empty())
        text_.pop_back();
}

std::optional<SentLine> ChatLine::Enter() {
    if (!open_)
        return std::nullopt;
    SentLine sent{channel_, text_};
    Escape();
    return sent;
}

void ChatLine::Escape() {
    open_ = false;
    text_.clear();
}

std::string ChatLogLine(const SentLine& line) {
    return std::to_string(line.channel) + " " + line.text + "\n";
}

} // namespace starlane
