// The stand-in game's radar: the area near the bottom centre of the screen where the tray
// program's scanner looks for it, and the coloured blips in it, set by a command file the tests
// write (see options.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starlane {

struct RadarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The radar's rectangle on a width x height screen, as the scanner computes it (nearest whole
// numbers, halves to the even neighbour): 800 x 600 gives (342, 520, 459, 579), 1024 x 768
// gives (437, 666, 587, 741).
RadarRect RadarRectFor(int width, int height);

// The scanner's target classes, each drawn in a pure colour of its class.
enum class BlipClass { Flux, Object, Sol, Oct, Quan };
std::uint32_t BlipColour(BlipClass c); // 0x00RRGGBB
std::optional<BlipClass> BlipClassNamed(std::string_view name);

// A blip: its place across the radar (0..1 each way) and its speed in radar sizes a second; it
// bounces off the radar's edges.
struct Blip {
    std::uint32_t colour = 0;
    float x = 0.5f, y = 0.5f;
    float vx = 0, vy = 0;
};
// "<class>,<x>,<y>[,<vx>,<vy>]" or the same separated by spaces; the class by name or #rrggbb.
std::optional<Blip> ParseBlip(std::string_view text, std::string* error);
void MoveBlips(std::vector<Blip>& blips, float seconds);

// What a command file asks for. Its blips replace those shown; docked and channel are changed
// only when the file names them.
struct Commands {
    std::vector<Blip> blips;
    std::optional<bool> docked;
    std::optional<std::string> channel;
};
// Lines: "blip <class> <x> <y> [<vx> <vy>]", "docked", "flight", "channel <name>"; blank lines
// and lines starting with '#' are skipped. A bad line is reported in *error (with its number) and
// the rest is still taken.
Commands ParseCommands(std::string_view text, std::string* error);

} // namespace starlane
