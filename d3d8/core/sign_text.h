// The text of the time string and the pilot's F5 chat channel it shows, read from the game's own
// files: "user.bin" (the pilot name in its first 11 bytes, zero-padded when shorter) and the
// pilot's channel file "<pilot>.chn" (the channel's name in its first 4 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zeph {

inline constexpr std::size_t kTimeTextSize = 70;   // the text buffer, terminator included
inline constexpr std::size_t kChannelTextSize = 5; // up to 4 characters and a terminator
inline constexpr std::size_t kPilotNameLength = 11;
inline constexpr std::uint32_t kChannelRefreshMs = 30000;

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
};

// "VXTP <main>/ZEPH <proxy> hh:mm:ss F5:<channel>" while the main program is there (mainVersion
// not null), else "ZEPH <proxy> hh:mm:ss F5:<channel>"; cut to fit the buffer.
void FormatTimeString(char (&out)[kTimeTextSize], const char* mainVersion, const char* proxyVersion,
                      ClockTime time, const char* channel);

// What one read of the two files found, for the trace.
struct ChannelRead {
    bool userFileRead = false; // user.bin opened and its 11 bytes read
    bool nameRefused = false;  // the pilot name would reach outside the folder: no channel file opened
    char channelFile[kPilotNameLength + 5] = {}; // "<pilot>.chn"
    int nameLength = 0;
    bool channelRead = false; // the channel file opened and its 4 bytes read
};

// Reads the channel into `channel` (empty when either file is missing or short). `folder` is
// prefixed to the file names: empty for the working folder, else ending in a separator. A pilot
// name holding a path separator, ':' or ".." is refused: the channel file is only ever looked
// for beside user.bin.
ChannelRead ReadBoothChannel(const char* folder, char (&channel)[kChannelTextSize]);

// The channel text that lives across frames: read again when the main program asks for it or
// when the last read is more than 30 s old, never every frame. The first call only starts the
// clock.
class BoothChannel {
public:
    // True when the files were read in this call (*read then says what was found).
    bool Refresh(std::uint32_t nowMs, bool requested, const char* folder, ChannelRead* read);
    const char* text() const { return text_; }

private:
    bool started_ = false;
    std::uint32_t lastRead_ = 0;
    char text_[kChannelTextSize] = {};
};

} // namespace zeph
