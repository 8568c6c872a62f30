// Command line of the stand-in game.
//
//   starlane.exe [--size WxH] [--borderless] [--docked] [--frames N] [--capture-at N]... [--out PREFIX]
//                [--events NAME] [--warmup N] [--frame-times] [--reset-at N]
//                [--pilot NAME] [--channel NAME] [--commands FILE] [--blip BLIP]... [--chat-log FILE]
//                [--line-file FILE]
//                [--lit] [--quad] [--quad-blocks N] [--load N] [--still]
//
//   --size WxH       back buffer and window client size (default 800x600)
//   --borderless     a window without frame at the screen's top-left corner, so that its client
//                    area is where the screen is (the scanner reads the screen): with --size the
//                    screen's size, the radar is where the scanner looks for it
//   --docked         start docked (depth buffering on); F9 switches between docked and flight
//   --frames N       exit after N frames (default 0: run until the window closes or the quit event)
//   --capture-at N   save the back buffer after frame N as PREFIX_N.bmp (may be repeated)
//   --out PREFIX     path prefix of the captures (default "starlane")
//   --events NAME    prefix of the named events (default "Starlane"): NAME.capture (set it to save
//                    the next frame as PREFIX_eventK.bmp, K = 1, 2, ...), NAME.captured (set by the
//                    game when that file is written), NAME.quit (set it to end the game)
//   --warmup N       frames left out of the mean frame time (default 10)
//   --frame-times    print the time of every frame and when it started (milliseconds of the
//                    system's performance counter, which every process reads alike)
//   --reset-at N     reset the device after frame N (as a game does on a mode change)
//   --pilot NAME     the pilot (1 to 11 characters, default "Kestrel"); at start the game writes
//                    "user.bin" (the name zero-padded to 11 bytes, then other data) and
//                    "<pilot>.chn" (the F5 channel zero-padded to 4 bytes) in its working folder
//   --channel NAME   the pilot's F5 channel (1 to 4 characters, default "TRAD")
//   --commands FILE  a command file the game reads again whenever it changes (checked every
//                    100 ms; write it aside and rename it over, so no half file is read):
//                      blip <class> <x> <y> [<vx> <vy>]   a blip on the radar: class flux, object,
//                                    sol, oct, quan or #rrggbb; x, y from 0 to 1 across the radar;
//                                    speed in radar sizes a second, bouncing off its edges
//                      docked | flight                   switch to the docked or the flight screen
//                      channel <name>                    rewrite the pilot's channel file
//                    The file's blips replace those shown (an empty file clears the radar); lines
//                    starting with '#' are comments. A bad line is reported on the standard error
//                    and the rest still taken.
//   --blip BLIP      a blip from the start, "<class>,<x>,<y>[,<vx>,<vy>]" (may be repeated)
//   --chat-log FILE  where sent chat lines go (default "chat.log" beside the game): one line each,
//                    the channel, a space and the text as typed, ending in LF; appended
//   --line-file FILE where the open chat line goes (default "chatline.txt" beside the game): the
//                    channel, a space and the text as it stands, or nothing while the line is
//                    closed; rewritten (aside, then renamed over) after each frame's keys that
//                    changed it
//   --lit            in flight, also draw a panel lit only by the device's lights (the game sets
//                    none of its own): dark unless the overlay's headlight (light 10) is on
//   --quad           draw a 512 x 256 alpha-blended textured quad at (40, 80) every frame (the
//                    size of the overlay console, for the benchmark)
//   --quad-blocks N  with --quad, draw the quad only in every other block of N frames (frames 0 to
//                    N-1 without, N to 2N-1 with, ...): the benchmark compares the two in one run
//   --load N         a heavier scene: N more copies of the starfield drawn every frame
//   --still          draw the scene of the first frame every time (the radar's blips still move),
//                    so that captures taken at any time compare with one reference capture
//
// Keys: F1 to F5 open the chat line on that channel (see chat_line.h), Enter sends it, Esc closes
// it; F9 switches between flight and docked; F11 saves the next frame. Esc does not end the game
// (the tray program types Esc into the game to refresh its screen); close the window instead.
// The radar is drawn in flight only, opaque, in colours of no target class but the blips'; docked,
// a plain grey station panel stands in its place.
//
// Exit codes: 0 done, 2 bad arguments, 3 Direct3D failed, 4 the device was still referenced at the
// end (something leaked a reference), 5 the device Reset failed, 6 the device did not answer
// QueryInterface with itself, 7 the pilot's files could not be written.
#pragma once

#include "radar.h"

#include <optional>
#include <string>
#include <vector>

namespace starlane {

struct Options {
    int width = 800;
    int height = 600;
    bool borderless = false;
    bool docked = false;
    int frames = 0;
    std::vector<int> captureAt;
    std::string out = "starlane";
    std::string events = "Starlane";
    int warmup = 10;
    bool frameTimes = false;
    int resetAt = 0;
    std::string pilot = "Kestrel";
    std::string channel = "TRAD";
    std::string commands;
    std::vector<Blip> blips;
    std::string chatLog;
    std::string lineFile;
    bool lit = false;
    bool quad = false;
    int quadBlocks = 0;
    int load = 0;
    bool still = false;
};

// The options, or nothing with a message in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

} // namespace starlane
