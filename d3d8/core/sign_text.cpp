/*
 * Produces the time-string line and the F5 channel. ReadBoothChannel reads the pilot name from
 * user.bin, builds "<pilot>.chn" from it and reads that file's first four bytes. BoothChannel
 * holds the result across frames and limits how often it is read again. FormatTimeString combines
 * versions, clock and channel.
 */
#include "sign_text.h"

#include <cstdio>
#include <cstring>

namespace zeph {

namespace {

constexpr std::size_t kChannelBytes = kChannelTextSize - 1;

// Opens folder + name for reading; null when it cannot be opened or the path does not fit.
std::FILE* OpenIn(const char* folder, const char* name) {
    char path[512];
    // snprintf reports the length it needed, so 512 or more means the path was cut; nothing is
    // opened then.
    const int n = std::snprintf(path, sizeof path, "%s%s", folder, name);
    if (n < 0 || std::size_t(n) >= sizeof path)
        return nullptr;
    return std::fopen(path, "rb");
}

// Reads exactly `n` bytes from the start of the file; false when it is missing or shorter.
bool ReadStart(const char* folder, const char* name, char* out, std::size_t n) {
    std::FILE* f = OpenIn(folder, name);
    if (!f)
        return false;
    const std::size_t got = std::fread(out, 1, n, f);
    std::fclose(f);
    // A file shorter than n bytes counts as a failure even though some bytes were read.
    return got == n;
}

bool ReachesOutside(const char* name) {
    // Refuses '/', '\\', ':' and any "..".
    return std::strpbrk(name, "/\\:") != nullptr || std::strstr(name, "..") != nullptr;
}

} // namespace

void FormatTimeString(char (&out)[kTimeTextSize], const char* mainVersion, const char* proxyVersion,
                      ClockTime time, const char* channel) {
    if (mainVersion)
        std::snprintf(out, sizeof out, "VXTP %s/ZEPH %s %02d:%02d:%02d F5:%s", mainVersion, proxyVersion,
                      time.hour, time.minute, time.second, channel);
    else
        std::snprintf(out, sizeof out, "ZEPH %s %02d:%02d:%02d F5:%s", proxyVersion, time.hour, time.minute,
                      time.second, channel);
}

ChannelRead ReadBoothChannel(const char* folder, char (&channel)[kChannelTextSize]) {
    ChannelRead r;
    // Cleared first, so every early return leaves an empty channel.
    std::memset(channel, 0, sizeof channel);
    char name[16] = {};
    r.userFileRead = ReadStart(folder, "user.bin", name, kPilotNameLength);
    if (!r.userFileRead)
        return r;
    const void* end = std::memchr(name, 0, kPilotNameLength);
    // A name with no zero among its 11 bytes uses all 11. The 16-byte channelFile then holds 11
    // characters, ".chn" and the terminator.
    r.nameLength = end ? int(static_cast<const char*>(end) - name) : int(kPilotNameLength);
    std::snprintf(r.channelFile, sizeof r.channelFile, "%.*s.chn", r.nameLength, name);
    // name is zero-filled past its 11 bytes, so the search stops at the name's end.
    r.nameRefused = ReachesOutside(name);
    if (r.nameRefused)
        return r;
    // Read into a temporary, so a short channel file leaves `channel` empty rather than partly
    // filled.
    char read[kChannelBytes] = {};
    r.channelRead = ReadStart(folder, r.channelFile, read, kChannelBytes);
    if (r.channelRead)
        std::memcpy(channel, read, kChannelBytes);
    return r;
}

bool BoothChannel::Refresh(std::uint32_t nowMs, bool requested, const char* folder, ChannelRead* read) {
    if (!started_) {
        started_ = true;
        lastRead_ = nowMs;
    }
    // The terminator is written again on every call, so text() always ends within its 5 bytes.
    text_[kChannelTextSize - 1] = 0;
    // With the first call's clock start, nothing is read until 30 s pass or a request comes. The
    // unsigned difference survives clock wrap.
    if (!requested && nowMs - lastRead_ <= kChannelRefreshMs)
        return false;
    lastRead_ = nowMs;
    *read = ReadBoothChannel(folder, text_);
    return true;
}

} // namespace zeph
