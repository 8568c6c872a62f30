#!/usr/bin/env bash
# The radar scanner end to end: vextapro (with SelHook.dll and zephcomms.dll) and the stand-in
# game with the proxy, borderless over the whole screen, so that its radar lies where the scanner
# reads the screen. The target is chosen on the Scanner tab and the Enable Scan key (as the hook
# library reports it) switches scanning on: the scan-active indicator reaches the overlay. Beside a
# blip of another class, a fuchsia blip appears -> within two scanner periods the
# console pops up in the game titled "Targetable Object Found!" (the picture block against a
# picture drawn the program's way, the game's frame), scanning is off and the hit is in the
# command log. Docking makes the console opaque (the control block's opacity byte, the frame),
# flying on gives back the set opacity (the byte). The chosen target is saved at the close.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup scanner
# Logging on (the hit is logged); the console opens at once and shows at 150 of 255 in flight.
e2e_ini 'LogEnabled=1' '[Console]' BMPTransperancy=150 ConOpenSpeed=1 DebugState=0
ALPHA=3 SCANMODE=7 KEYPAD_MULTIPLY=106
read -r SW SH < <(xdotool getdisplaygeometry) || e2e_fail "no screen size"
# The console's place and scale on the SW x SH screen: PositionX 2, PositionY 14 in units of 8
# pixels of the 800 x 600 screen.
SX=$(awk "BEGIN { print $SW / 800 }") SY=$(awk "BEGIN { print $SH / 600 }")
X0=$(awk "BEGIN { print 16 * $SX }") Y0=$(awk "BEGIN { print 112 * $SY }")
COMMANDS="$E2E_DIR/game/radar.txt"
mkdir -p "$E2E_DIR/game"
commands() { printf '%s\n' "$@" >"$COMMANDS.part" && mv "$COMMANDS.part" "$COMMANDS"; }

# scaled_match <frame.bmp> <picture.bmp> [<scene.bmp> <opacity>]: the percentage of the console
# picture's visible pixels (every 6th each way, those whose neighbours have their colour, the key
# colour left out) that the frame shows where the proxy scales them to: as they are, each channel
# within 4, or blended over the scene with the opacity, within 8.
scaled_match() {
    e2e_python - "$X0" "$Y0" "$SX" "$SY" "$@" <<'PY'
import sys
from bmp_image import load

x0, y0, sx, sy = map(float, sys.argv[1:5])
frame, picture = load(sys.argv[5])[2], load(sys.argv[6])[2]
scene, alpha = (load(sys.argv[7])[2], int(sys.argv[8])) if len(sys.argv) > 8 else (None, 255)
total = matched = 0
for py in range(1, 255, 6):
    for px in range(1, 255, 6):
        want = picture(px, py)
        if want == (1, 1, 1) or any(picture(px + dx, py + dy) != want for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            continue
        total += 1
        fx, fy = int(x0 + (px + 0.5) * sx), int(y0 + (py + 0.5) * sy)
        got = frame(fx, fy)
        if scene:
            want = [(alpha * a + (255 - alpha) * b) / 255 for a, b in zip(want, scene(fx, fy))]
        matched += all(abs(a - b) <= (8 if scene else 4) for a, b in zip(want, got))
print(100 * matched // max(total, 1))
PY
}
# title_diff <a.bmp> <b.bmp>: the number of pixels that differ below the status line (rows 16
# to 255 of the visible 256 x 256).
title_diff() {
    e2e_python - "$@" <<'PY'
import sys
from bmp_image import channels

a, b = channels(sys.argv[1]), channels(sys.argv[2])
differ = 0
for y in range(16, 256):
    ra, rb = [c[:256] for c in a[y]], [c[:256] for c in b[y]]
    if ra != rb:
        differ += sum(pa != pb for pa, pb in zip(zip(*ra), zip(*rb)))
print(differ)
PY
}
# radar_has <frame.bmp> <r> <g> <b>: the scanner's rectangle of the frame holds that colour.
radar_has() {
    e2e_python - "$SW" "$SH" "$@" <<'PY'
import sys
from bmp_image import load
sw, sh = int(sys.argv[1]), int(sys.argv[2])
at = load(sys.argv[3])[2]
want = tuple(map(int, sys.argv[4:7]))

def nearest(x):
    n = int(x // 1)
    return n + 1 if x - n > 0.5 or (x - n == 0.5 and n % 2) else n

rw, rh = nearest(sw / 1024 * 150), nearest(sh / 768 * 75)
left, top = nearest(sw / 2 - rw / 2), nearest(sh / 2 - rh / 2 + sh / 480 * 200)
for y in range(top, top + rh):
    for x in range(left, left + rw):
        if at(x, y) == want:
            sys.exit(0)
sys.exit(1)
PY
}

commands "blip sol 0.3 0.5"
e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_game --borderless --size "${SW}x${SH}" --still --commands radar.txt
game_capture scene
radar_has "$E2E_DIR/scene.bmp" 0 0 255 || e2e_fail "the sol blip is not in the radar where the scanner looks"

e2e_note "Flux chosen on the Scanner tab, scanning on with the Enable Scan key"
wintool command "$VEXTA_TITLE" rbTargetFlux
wintool hookkey "$VEXTA_TITLE" $KEYPAD_MULTIPLY down
zeph_wait_byte $SCANMODE 1 10 || e2e_fail "the Enable Scan key did not switch the scan-active indicator on"

e2e_note "a fuchsia blip appears"
commands "blip sol 0.3 0.5" "blip flux 0.6 0.5"
start=$(date +%s%N)
# Two periods of 2 s, the game's look at its command file every 100 ms, and the looks at the
# control block on a busy machine.
zeph_wait_byte $ZEPH_VISIBLE 1 6 || e2e_fail "no pop-up within two scanner periods of the blip"
e2e_note "the console popped up $((($(date +%s%N) - start) / 1000000)) ms after the blip was asked for"
zeph_wait_byte $SCANMODE 0 10 || e2e_fail "scanning was not switched off by the hit"
grep -q "Targetable Object Detected" "$E2E_DIR"/Log/*.log || e2e_fail "the hit is not in the command log"
grep -q "Radar Scanning Disabled" "$E2E_DIR"/Log/*.log || e2e_fail "scanning off is not in the command log"

# The picture handed over is the page titled "Targetable Object Found!" with no lines, as the
# program draws it; another title would differ.
zeph_peer picture "$(winpath "$E2E_DIR/picture.bmp")" || e2e_fail "no picture handed over"
render() { timeout -k 2 30 "$WINE" "$VP_BIN_DIR/console_picture.exe" "$(winpath "$1")" "$(winpath "$E2E_DIR/crest.bmp")" "$2" </dev/null; }
render "$E2E_DIR/found.bmp" "Targetable Object Found!" || e2e_fail "cannot draw the reference picture"
render "$E2E_DIR/other.bmp" "Targetable Object Found?" || e2e_fail "cannot draw the other picture"
diff=$(title_diff "$E2E_DIR/picture.bmp" "$E2E_DIR/found.bmp")
[ "$diff" = 0 ] || e2e_fail "the pop-up is not the page titled \"Targetable Object Found!\" ($diff pixels differ)"
[ "$(title_diff "$E2E_DIR/picture.bmp" "$E2E_DIR/other.bmp")" -gt 0 ] || e2e_fail "the title comparison sees no title"

# console_in <name> <what> [<scene.bmp> <opacity>]: the game's next frame ($E2E_DIR/<name>.bmp)
# shows the pop-up's picture, as it is or blended over the scene, for at least 90 % of it.
console_in() {
    local name=$1 what=$2 match
    shift 2
    game_capture "$name"
    match=$(scaled_match "$E2E_DIR/$name.bmp" "$E2E_DIR/picture.bmp" "$@")
    e2e_note "$what: $match% of the pop-up in the frame"
    [ "$match" -ge 90 ] || e2e_fail "$what: the frame does not show the console so ($match%)"
}
console_in popup "in flight, opacity 150" "$E2E_DIR/scene.bmp" 150
radar_has "$E2E_DIR/popup.bmp" 255 0 255 || e2e_fail "the fuchsia blip is not in the game's radar"

commands "blip sol 0.3 0.5" "blip flux 0.6 0.5" docked
zeph_wait_byte $ALPHA 255 10 || e2e_fail "docking did not make the console opaque"
console_in docked "docked, opaque"
commands "blip sol 0.3 0.5" "blip flux 0.6 0.5" flight
zeph_wait_byte $ALPHA 150 10 || e2e_fail "back in flight the console did not take its opacity 150 again"

wintool close "$VEXTA_TITLE"
e2e_wait_exit "$VEXTA_PID" 20 || e2e_fail "vextapro did not close"
ini_has Scanner ScanColor=0 || e2e_fail "the target chosen on the Scanner tab was not saved"
grep -q "Docked(Non-Flight Scrn)" "$E2E_DIR"/Log/*.log && grep -q "In Flight" "$E2E_DIR"/Log/*.log ||
    e2e_fail "docking and flying on are not in the command log"
echo "PASS"
