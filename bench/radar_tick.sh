#!/usr/bin/env bash
# The scanner's radar tick under Wine: the stand-in game runs borderless over the whole screen
# with a fuchsia blip in its radar (as a pilot's game fills the screen), and radar_tick.exe times
# the copy of the radar's rectangle from the screen and its classification, beside the same for
# the whole screen. Target: the radar tick at most 1 ms median.
# Run through scripts/bench (it builds win64 and starts Xvfb and Wine).
set -u
. "$(dirname "$0")/../scripts/lib.sh"
: "${WINE:?run through scripts/bench}"
bin=$VP_ROOT/build/win64/bin
work=$VP_ROOT/build/win64/bench/radar_tick
rounds=${ROUNDS:-300}

rm -rf "$work"
mkdir -p "$work"
cp "$bin/starlane.exe" "$work/"
read -r sw sh < <(xdotool getdisplaygeometry)
(cd "$work" && exec timeout -k 2 300 "$WINE" starlane.exe --borderless --size "${sw}x${sh}" --events Starlane.bench \
    --blip flux,0.5,0.5 </dev/null >/dev/null 2>&1) &
game=$!
limit=$(($(date +%s) + 30))
until xdotool search --name '^Starlane$' >/dev/null 2>&1; do
    [ "$(date +%s)" -lt "$limit" ] || { echo "the stand-in game showed no window"; kill $game; exit 1; }
    sleep 0.2
done
# Its frames on the screen: the first saved one.
timeout 30 "$WINE" "$bin/wintool.exe" capture Starlane.bench 20000 </dev/null || echo "(no frame saved by the game)"
timeout 300 "$WINE" "$bin/radar_tick.exe" "$rounds" </dev/null | tr -d '\r' | sed 's/^/  /'
timeout 30 "$WINE" "$bin/wintool.exe" setevent Starlane.bench.quit </dev/null
wait $game 2>/dev/null
