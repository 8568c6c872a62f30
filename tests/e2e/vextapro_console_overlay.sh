#!/usr/bin/env bash
# The console from the tray program through zephcomms.dll to the blocks the overlay reads: the
# start publishes the version, the time display and (wide console on) position, opacity and
# console mode, but no picture; the Toggle Display key, reported as the hook library reports it,
# shows the console: opening speed and the picture (background, wide strip, key colour) reach
# the blocks; hidden, a redraw hands nothing over; shown again, the normal console's picture.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup console_overlay
e2e_ini '[Console]' PositionX=5 PositionY=9 BMPTransperancy=200 ConOpenSpeed=60 WideConsole=1

zeph_read() { timeout -k 2 30 "$WINE" "$VP_BIN_DIR/zeph_read.exe" "$@" </dev/null; }
# byte <offset>: one byte of the control block, in decimal (empty when the block is not there).
byte() {
    local hex
    hex=$(zeph_read control | tr -d '\r') || return 1
    echo $((16#${hex:$((2 * $1)):2}))
}
# wait_byte <offset> <value> <timeout_s>
wait_byte() {
    local limit=$(($(date +%s) + $3))
    until [ "$(byte "$1")" = "$2" ]; do
        [ "$(date +%s)" -lt "$limit" ] || return 1
        sleep 0.1
    done
}
# pixels <file.bmp> <x,y> ...: the RGB of each pixel (x from the left, y from the top) as rrggbb.
pixels() {
    python3 - "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
off, = struct.unpack_from("<I", data, 10)
w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
stride = (w * bpp + 31) // 32 * 4
out = []
for arg in sys.argv[2:]:
    x, y = map(int, arg.split(","))
    row = y if h < 0 else abs(h) - 1 - y
    p = off + row * stride + x * bpp // 8
    b, g, r = data[p], data[p + 1], data[p + 2]
    out.append("%02x%02x%02x" % (r, g, b))
print(w, abs(h), *out)
PY
}
INSERT=45
VISIBLE=0 NEW=1 SHOWTIME=2 ALPHA=3 SPEED=8 POSX=9 POSY=10 VERSION=11 ACTIVE=29 MODE=31

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
wait_byte $ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
wait_byte $MODE 1 10 || e2e_fail "the wide console's redraw at start did not set the console mode"
hex=$(zeph_read control | tr -d '\r')
[ "${hex:$((2 * VERSION)):8}" = "332e3131" ] || e2e_fail "version text: ${hex:$((2 * VERSION)):14}"
[ "$(byte $SHOWTIME)" = 1 ] || e2e_fail "the time display is not on"
[ "$(byte $POSX),$(byte $POSY),$(byte $ALPHA)" = "5,9,200" ] || e2e_fail "position and opacity not sent"
[ "$(byte $VISIBLE),$(byte $NEW)" = "0,0" ] || e2e_fail "the console is shown at start"
zeph_read picture "$(winpath "$E2E_DIR/early.bmp")"
[ $? -eq 3 ] || e2e_fail "a picture was handed over while the console is hidden"

e2e_note "Toggle Display: show"
wintool hookkey "$VEXTA_TITLE" $INSERT down ext
wait_byte $VISIBLE 1 10 || e2e_fail "the Toggle Display key did not show the console"
[ "$(byte $NEW)" = 1 ] || e2e_fail "no new picture with the show"
[ "$(byte $SPEED)" = 60 ] || e2e_fail "the opening speed was not handed over"
zeph_read picture "$(winpath "$E2E_DIR/wide.bmp")" || e2e_fail "the picture block holds no picture"
# Row 200: the background (left part, the strip repeated at 300 = 128 + 5 * 32 + 12 from column
# 108), the key colour in column 512 and row 256.
read -r w h left strip source key bottom < <(pixels "$E2E_DIR/wide.bmp" 20,200 300,200 108,200 512,100 40,256)
[ "$w x $h" = "513 x 257" ] || e2e_fail "picture size $w x $h"
[ "$key,$bottom" = "010101,010101" ] || e2e_fail "key colour missing in the wide console: $key $bottom"
[ "$left" != 010101 ] && [ "$strip" = "$source" ] || e2e_fail "background not in place: $left $strip $source"

e2e_note "hide, redraw hidden, show the normal console"
wintool hookkey "$VEXTA_TITLE" $INSERT up ext
wintool hookkey "$VEXTA_TITLE" $INSERT down ext
wait_byte $VISIBLE 0 10 || e2e_fail "the Toggle Display key did not hide the console"
zeph_read clearnew
wintool command "$VEXTA_TITLE" cbWideConsole
sleep 0.5
[ "$(byte $NEW)" = 0 ] || e2e_fail "a redraw while hidden handed a picture over"
wintool hookkey "$VEXTA_TITLE" $INSERT down ext
wait_byte $VISIBLE 1 10 || e2e_fail "the console did not show again"
wait_byte $NEW 1 10 || e2e_fail "no new picture with the second show"
zeph_read picture "$(winpath "$E2E_DIR/normal.bmp")" || e2e_fail "the picture block holds no picture"
read -r w h left right edge < <(pixels "$E2E_DIR/normal.bmp" 20,200 300,200 256,10)
[ "$right,$edge" = "010101,010101" ] || e2e_fail "the normal console's right half is not key colour: $right $edge"
[ "$left" != 010101 ] || e2e_fail "the normal console lost its background"
echo "PASS"
