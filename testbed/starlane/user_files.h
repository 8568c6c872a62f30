// The game's own small files that the overlay reads: "user.bin", whose first 11 bytes are the
// pilot name (zero-padded), and "<pilot>.chn", whose first 4 bytes are the pilot's F5 channel
// (zero-padded). The stand-in writes them at start, in its working folder.
#pragma once

#include <string>

namespace starlane {

// False with a message in *error when a file cannot be written.
bool WriteUserFile(const std::string& folder, const std::string& pilot, std::string* error);
bool WriteChannelFile(const std::string& folder, const std::string& pilot, const std::string& channel,
                      std::string* error);

} // namespace starlane
