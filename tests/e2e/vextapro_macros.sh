#!/usr/bin/env bash
# Macros and the command list in the stand-in game (real X keystrokes; SelHook.dll reports them,
# vextapro types back): Scroll Lock + F2 types macro 2 on its channel and sends it (its Return
# set), Scroll Lock + F4 types macro 4 and leaves it for the pilot to send; Pause three times
# types items 1, 2 and 3 of the pilot's list; a macro defined in the game (Scroll Lock held,
# "3:defined/r" typed, Shift + F7) is sent at once, saved, and played again after a restart.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup macros
e2e_ini '[Console]' DebugState=0 \
    '[Macros]' F2Channel=3 'F2String=hello squad' F2Return=1 F4Channel=1 'F4String=wait here' F4Return=0 \
    '[Commands]' 'CmdList=/cargo;/exp;/gms;'

start_vexta() {
    e2e_start_vextapro
    wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
    zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
}
start_vexta
e2e_start_game --still
trap 'xdotool keyup Scroll_Lock shift 2>/dev/null; e2e_cleanup' EXIT

e2e_note "Scroll Lock + F2: sent on channel 3"
game_keys Scroll_Lock+F2
chat_wait "3 hello squad"

e2e_note "Scroll Lock + F4: typed on channel 1, not sent"
game_keys Scroll_Lock+F4
line_wait "1 wait here"
grep -q "wait here" "$GAME_DIR/chat.log" && e2e_fail "macro 4 was sent without its Return"
game_keys Return
chat_wait "1 wait here"

e2e_note "Pause three times: items 1, 2 and 3"
for item in /cargo /exp /gms; do
    game_keys Pause
    line_wait "5 $item"
done
game_keys Return
chat_wait "5 /gms"

e2e_note "In-game definition: Scroll Lock held, 3:defined/r, Shift + F7"
game_keys F5
line_wait "5 "
game_focus
xdotool keydown Scroll_Lock
xdotool key --window "$GAME_WID" $(xkeys "3:defined/r") shift+F7
xdotool keyup Scroll_Lock
chat_wait "3 defined"
ini_has Macros F7Channel=3 && ini_has Macros F7String=defined && ini_has Macros F7Return=1 ||
    e2e_fail "macro 7 was not saved: $(tr -d '\r' <"$E2E_INI")"

e2e_note "vextapro started again: Scroll Lock + F7"
wintool close "$VEXTA_TITLE" || e2e_fail "could not post the close"
e2e_wait_exit "$VEXTA_PID" 25 || e2e_fail "the program did not close"
start_vexta
# Its hook is on once Insert in the game shows the console (a key before that is not reported).
limit=$(($(date +%s) + 20))
until game_keys Insert && zeph_wait_byte $ZEPH_VISIBLE 1 2; do
    [ "$(date +%s)" -lt "$limit" ] || e2e_fail "the console did not show after the restart"
done
game_keys Insert
zeph_wait_byte $ZEPH_VISIBLE 0 10 || e2e_fail "the console did not hide"
game_keys Scroll_Lock+F7
limit=$(($(date +%s) + 10))
until [ "$(tr -d '\r' <"$GAME_DIR/chat.log" | grep -cxF "3 defined")" -ge 2 ]; do
    [ "$(date +%s)" -lt "$limit" ] || e2e_fail "macro 7 was not played after the restart: $(cat "$GAME_DIR/chat.log")"
    sleep 0.1
done
echo "PASS"
