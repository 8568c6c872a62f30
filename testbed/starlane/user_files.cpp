/*
 * Writes the two small files the overlay reads: user.bin holds the pilot name zero-padded to 11
 * bytes followed by fixed profile bytes, and "<pilot>.chn" holds the channel zero-padded to 4
 * bytes. Each file is written whole in binary mode through one shared helper, which reports the
 * path on failure.
 */
#include "user_files.h"

#include <cstdio>

namespace starlane {

namespace {

// Field widths of the name in user.bin and of the channel in the .chn file.
constexpr std::size_t kNameBytes = 11, kChannelBytes = 4;
// What else the game keeps in user.bin: settings the overlay never reads.
constexpr char kUserRest[] = "\x01\x00\x02\x00STANDIN-PROFILE\x00";

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A failed fclose also counts as a failed write, since buffered bytes may not have reached the
    // file.
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok)
        *error = "cannot write " + path;
    return ok;
}

// Pads up to size but never truncates, so "AB" with size 4 becomes "AB\0\0", and a longer text is
// written whole.
std::string Padded(const std::string& text, std::size_t size) {
    std::string bytes = text;
    if (bytes.size() < size)
        bytes.resize(size, '\0');
    return bytes;
}

} // namespace

bool WriteUserFile(const std::string& folder, const std::string& pilot, std::string* error) {
    return WriteFile(folder + "user.bin",
                     Padded(pilot, kNameBytes) + std::string(kUserRest, sizeof kUserRest - 1), error);
}

bool WriteChannelFile(const std::string& folder, const std::string& pilot, const std::string& channel,
                      std::string* error) {
    return WriteFile(folder + pilot + ".chn", Padded(channel, kChannelBytes), error);
}

} // namespace starlane
