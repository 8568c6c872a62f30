// Command line of the stand-in game.
//
//   starlane.exe [--size WxH] [--docked] [--frames N] [--capture-at N]... [--out PREFIX]
//                [--events NAME] [--warmup N] [--frame-times] [--reset-at N]
//
//   --size WxH       back buffer and window client size (default 800x600)
//   --docked         start docked (depth buffering on); F9 switches between docked and flight
//   --frames N       exit after N frames (default 0: run until Esc, the window closes or the quit event)
//   --capture-at N   save the back buffer after frame N as PREFIX_N.bmp (may be repeated)
//   --out PREFIX     path prefix of the captures (default "starlane")
//   --events NAME    prefix of the named events (default "Starlane"): NAME.capture (set it to save
//                    the next frame as PREFIX_eventK.bmp, K = 1, 2, ...), NAME.captured (set by the
//                    game when that file is written), NAME.quit (set it to end the game)
//   --warmup N       frames left out of the mean frame time (default 10)
//   --frame-times    print the time of every frame
//   --reset-at N     reset the device after frame N (as a game does on a mode change)
//
// Exit codes: 0 done, 2 bad arguments, 3 Direct3D failed, 4 the device was still referenced at the
// end (something leaked a reference), 5 the device Reset failed, 6 the device did not answer
// QueryInterface with itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace starlane {

struct Options {
    int width = 800;
    int height = 600;
    bool docked = false;
    int frames = 0;
    std::vector<int> captureAt;
    std::string out = "starlane";
    std::string events = "Starlane";
    int warmup = 10;
    bool frameTimes = false;
    int resetAt = 0;
};

// The options, or nothing with a message in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

} // namespace starlane
