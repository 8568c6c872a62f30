#!/usr/bin/env bash
# Two functions on one key both run: with Enable Scan also on Insert, Insert in the game with the
# console shown first hides it (Enable Scan) and then shows it again (Toggle Display), handing a
# new picture over; with Toggle Display alone it would stay hidden. Both keys reach the key
# configuration block.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup hook_two_functions
e2e_ini '[Console]' DebugState=0 '[KeyMap]' KM8=301

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_focus_window

game_keys Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "Insert did not show the console"
hex=$(zeph_peer named vxtkeymmf 12 | tr -d '\r')
[ "${hex:4:2},${hex:20:2}" = "2d,2d" ] || e2e_fail "Toggle Display and Enable Scan not both Insert: $hex"
zeph_peer clearnew
game_keys Insert
zeph_wait_byte $ZEPH_NEW 1 10 || e2e_fail "the second Insert did not hide and show the console again"
[ "$(zeph_byte $ZEPH_VISIBLE)" = 1 ] || e2e_fail "the console is not shown after the second Insert"
echo "PASS"
