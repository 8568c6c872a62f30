#!/usr/bin/env bash
# The console from the tray program through zephcomms.dll to the blocks the overlay reads: the
# start publishes the version, the time display and (wide console on) position, opacity and
# console mode, but no picture; the Toggle Display key, reported as the hook library reports it,
# shows the console: opening speed and the picture (background, wide strip, key colour) reach
# the blocks; hidden, a redraw (seen by the position it sends) hands nothing over; shown again,
# the normal console's picture.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup console_overlay
e2e_ini '[Console]' PositionX=5 PositionY=9 BMPTransperancy=200 ConOpenSpeed=60 WideConsole=1

INSERT=45
SHOWTIME=2 ALPHA=3 SPEED=8 POSX=9 POSY=10 VERSION=11 MODE=31

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
zeph_wait_byte $MODE 1 10 || e2e_fail "the wide console's redraw at start did not set the console mode"
hex=$(zeph_peer dump | tr -d '\r')
[ "${hex:$((2 * VERSION)):8}" = "332e3131" ] || e2e_fail "version text: ${hex:$((2 * VERSION)):14}"
[ "$(zeph_byte $SHOWTIME)" = 1 ] || e2e_fail "the time display is not on"
[ "$(zeph_byte $POSX),$(zeph_byte $POSY),$(zeph_byte $ALPHA)" = "5,9,200" ] || e2e_fail "position and opacity not sent"
[ "$(zeph_byte $ZEPH_VISIBLE),$(zeph_byte $ZEPH_NEW)" = "0,0" ] || e2e_fail "the console is shown at start"
zeph_peer picture "$(winpath "$E2E_DIR/early.bmp")"
[ $? -eq 3 ] || e2e_fail "a picture was handed over while the console is hidden"

e2e_note "Toggle Display: show"
wintool hookkey "$VEXTA_TITLE" $INSERT down ext
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "the Toggle Display key did not show the console"
[ "$(zeph_byte $ZEPH_NEW)" = 1 ] || e2e_fail "no new picture with the show"
[ "$(zeph_byte $SPEED)" = 60 ] || e2e_fail "the opening speed was not handed over"
zeph_peer picture "$(winpath "$E2E_DIR/wide.bmp")" || e2e_fail "the picture block holds no picture"
# Row 200: the background (left part, the strip repeated at 300 = 128 + 5 * 32 + 12 from column
# 108), the key colour in column 512 and row 256.
read -r w h left strip source key bottom < <(bmp_pixels "$E2E_DIR/wide.bmp" 20,200 300,200 108,200 512,100 40,256)
[ "$w x $h" = "513 x 257" ] || e2e_fail "picture size $w x $h"
[ "$key,$bottom" = "010101,010101" ] || e2e_fail "key colour missing in the wide console: $key $bottom"
[ "$left" != 010101 ] && [ "$strip" = "$source" ] || e2e_fail "background not in place: $left $strip $source"

e2e_note "hide, redraw hidden, show the normal console"
wintool hookkey "$VEXTA_TITLE" $INSERT up ext
wintool hookkey "$VEXTA_TITLE" $INSERT down ext
zeph_wait_byte $ZEPH_VISIBLE 0 10 || e2e_fail "the Toggle Display key did not hide the console"
zeph_peer clearnew
# The redraw while hidden: a position typed first (a spin edit redraws nothing by itself) reaches
# the overlay only with the redraw, which shows that the redraw ran; "Display Time" switched after
# it goes off only when everything posted before it has been handled.
wintool type "$VEXTA_TITLE" seConsPosX 6
wintool command "$VEXTA_TITLE" cbWideConsole
wintool command "$VEXTA_TITLE" cbDisplayTime
zeph_wait_byte $SHOWTIME 0 10 || e2e_fail "the time display was not switched off"
[ "$(zeph_byte $POSX)" = 6 ] || e2e_fail "the redraw while hidden did not run (position $(zeph_byte $POSX))"
[ "$(zeph_byte $ZEPH_NEW)" = 0 ] || e2e_fail "a redraw while hidden handed a picture over"
wintool hookkey "$VEXTA_TITLE" $INSERT down ext
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "the console did not show again"
zeph_wait_byte $ZEPH_NEW 1 10 || e2e_fail "no new picture with the second show"
zeph_peer picture "$(winpath "$E2E_DIR/normal.bmp")" || e2e_fail "the picture block holds no picture"
read -r w h left right edge < <(bmp_pixels "$E2E_DIR/normal.bmp" 20,200 300,200 256,10)
[ "$right,$edge" = "010101,010101" ] || e2e_fail "the normal console's right half is not key colour: $right $edge"
[ "$left" != 010101 ] || e2e_fail "the normal console lost its background"
echo "PASS"
