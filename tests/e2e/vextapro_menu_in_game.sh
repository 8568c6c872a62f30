#!/usr/bin/env bash
# The pilot's loop in the game, with real X keys: vextapro with SelHook.dll and the stand-in game
# with the proxy. A waypoint file is the Roid Position List; Insert shows the console's mode page,
# Right walks down to the file's positions (the console in the game shows each page), and the
# fourth Right types the highlighted position into the game's chat line on channel 5, which
# Enter sends (the sent "/selvane" line is the distance reference from then on, and marks the
# position as used). The Next Selvane key (keypad minus), with the console hidden, types the next
# one with its distance from the first. A used position chosen again goes on channel 3.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup menu_in_game
mkdir -p "$E2E_DIR/Data"
printf 'SEND=NO\r\n12.5 3.0 -7.25\r\n\r\n13 3 -7\r\n' >"$E2E_DIR/Data/pos.sel"
e2e_ini '[Console]' BMPTransperancy=255 ConOpenSpeed=1 DebugState=0 '[DataList]' 'RoidFiles=pos.sel;'

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_game --still
CHAT_LOG="$GAME_DIR/chat.log"

page modes Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "Insert did not show the console"
page groups Right
page sections Right
page items Right

band_now closed
CLOSED=$BAND
e2e_note "Right on the first position: typed into the chat line on channel 5; Enter sends it"
typed_and_sent "/selvane 12.5 3.0 -7.25 WayPoint 1" Right
[ "$(zeph_byte $ZEPH_VISIBLE)" = 0 ] || e2e_fail "choosing the position did not hide the console"

e2e_note "Next Selvane: the next position, with the distance from the one sent"
typed_and_sent "/selvane 13 3 -7 WayPoint 2  (DFLR 0.6k)" KP_Subtract

e2e_note "Insert, Up to the first position, Right: used, so it goes on channel 3"
page items_marked Insert
CHANNEL=3
typed_and_sent "/selvane 12.5 3.0 -7.25 WayPoint 1" Up Right
e2e_note "chat log: $(tr '\n' '|' <"$CHAT_LOG")"
echo "PASS"
