#!/usr/bin/env bash
# The stand-in game's radar, where the scanner looks for it (342, 520 to 459, 579 on the 800 x 600
# screen): no pixel of it falls in a target class but the blips', which appear, move and
# disappear as the command file says, and the docked screen has no radar.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup starlane_radar
COMMANDS="$E2E_DIR/game/radar.txt"
mkdir -p "$E2E_DIR/game"
commands() { printf '%s\n' "$@" >"$COMMANDS.part" && mv "$COMMANDS.part" "$COMMANDS"; }
commands "# nothing yet"
e2e_start_game --still --commands radar.txt

# radar <frame.bmp>: the target classes found in the radar rectangle, each with the bounding box
# of its pixels ("flux 395,544-400,549"), one a line; "none" when no pixel is in a class.
radar() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
off, = struct.unpack_from("<I", data, 10)
w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
stride = (w * bpp + 31) // 32 * 4
classes = {
    "flux": lambda r, g, b: b >= 121 and g <= 95 and r >= 121,
    "object": lambda r, g, b: b <= 95 and g >= 129 and r >= 129,
    "sol": lambda r, g, b: b >= 129 and g <= 95 and r <= 95,
    "oct": lambda r, g, b: b <= 95 and g <= 95 and r >= 129,
    "quan": lambda r, g, b: b <= 95 and g >= 129 and r <= 95,
}
found = {}
for y in range(520, 579):
    for x in range(342, 459):
        p = off + (h - 1 - y) * stride + x * bpp // 8
        b, g, r = data[p], data[p + 1], data[p + 2]
        for name, test in classes.items():
            if test(r, g, b):
                x0, y0, x1, y1 = found.get(name, (x, y, x, y))
                found[name] = (min(x0, x), min(y0, y), max(x1, x), max(y1, y))
for name, (x0, y0, x1, y1) in sorted(found.items()):
    print(f"{name} {x0},{y0}-{x1},{y1}")
if not found:
    print("none")
PY
}
# radar_until <expected> <what>: frames are taken until the radar shows the expected (10 s).
radar_until() {
    local limit=$(($(date +%s) + 10)) seen
    while :; do
        game_capture radar
        seen=$(radar "$E2E_DIR/radar.bmp")
        [ "$seen" = "$1" ] && return 0
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "$2: the radar shows \"$seen\", not \"$1\""
    done
}

radar_until none "an empty radar"
# A blip of 5 x 5 pixels: at 0.5, 0.5 its corner is at 342 + 0.5 * (117 - 5), 520 + 0.5 * (59 - 5).
commands "blip flux 0.5 0.5" "blip sol 0 1"
radar_until "flux 398,547-402,551
sol 342,574-346,578" "two blips"
commands "blip oct 0 0" "blip quan 1 1" "blip object 0.25 0.75"
radar_until "object 370,561-374,565
oct 342,520-346,524
quan 454,574-458,578" "three other blips"
commands "blip object 0.05 0.5 0.5 0"
game_capture moving1
game_capture moving2
first=$(radar "$E2E_DIR/moving1.bmp") second=$(radar "$E2E_DIR/moving2.bmp")
[ "${first%% *}" = object ] && [ "$first" != "$second" ] || e2e_fail "the blip did not move: $first / $second"
commands "docked"
radar_until none "the docked screen"
e2e_note "radar: two blips, three others, a moving one, none docked"
