#!/usr/bin/env bash
# Chat commands typed in the stand-in game (real X keystrokes; SelHook.dll reports them, vextapro
# keeps its own copy of the line and carries out the command at Enter):
#   "//dflr" is answered in the game's chat line with the reference ("//dflr 0 0 0" before any
#   "/selvane", the coordinates of "/selvane 1 2 3" after it), which the pilot then sends;
#   "//LOGON" in capitals starts the command log (Log\ holds the day's file with the lines entered
#   after it) and the lines are published to the add-ons; "//test" sends its line on channel 3.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup chat_commands
e2e_ini '[Console]' DebugState=0

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_game --still
day_at_start=$(date +%y%m%d)

band_now closed
CLOSED=$BAND

# wait_band <band> <what>: the game's frames until one shows that band (within 20 s).
wait_band() {
    local limit=$(($(date +%s) + 20))
    band_now answer
    until [ "$BAND" = "$1" ]; do
        [ "$(date +%s)" -lt "$limit" ] || e2e_fail "$2"
        band_now answer
    done
}
# dflr_answered <coordinates>: "//dflr" entered; vextapro types the answer into the chat line,
# which the pilot sends once it shows.
dflr_answered() {
    line_band "//dflr $1" # band_now, line_band: e2e_lib.sh
    game_keys F5 $(xkeys "//dflr") Return
    chat_wait "5 //dflr"
    wait_band "$LINE" "the chat line did not show the answer \"//dflr $1\""
    game_keys Return
    chat_wait "5 //dflr $1"
}

e2e_note "//dflr before any /selvane"
dflr_answered "0 0 0"
e2e_note "/selvane 1 2 3, then //dflr"
game_keys F5 $(xkeys "/selvane 1 2 3") Return
chat_wait "5 /selvane 1 2 3"
dflr_answered "1 2 3"

e2e_note "//test"
game_keys F4 $(xkeys "//test") Return
chat_wait "4 //test"
chat_wait "3 Testing Vexta Slash Command....."

e2e_note "//LOGON in capitals, then lines to log"
game_keys F5 $(xkeys "//LOGON") Return
chat_wait "5 //LOGON"
game_keys F1 $(xkeys "hello pilots") Return
chat_wait "1 hello pilots"
limit=$(($(date +%s) + 10))
until log=$(grep -l "; hello pilots" "$E2E_DIR"/Log/*.log 2>/dev/null); do
    [ "$(date +%s)" -lt "$limit" ] || e2e_fail "no log file with the entered line: $(ls "$E2E_DIR/Log" 2>&1)"
    sleep 0.1
done
name=$(basename "$log")
[[ "$name" =~ ^($day_at_start|$(date +%y%m%d))_[0-9]{4}\.log$ ]] || e2e_fail "the log file is not the day's: $name"
lines=$(tr -d '\r' <"$log")
e2e_note "$name: $(tr '\n' '|' <<<"$lines")"
head -1 <<<"$lines" | grep -q '^Log created .*; [0-9][0-9]:[0-9][0-9]:[0-9][0-9]$' || e2e_fail "no first line in the log"
grep -qx '[0-9][0-9]:[0-9][0-9]; hello pilots' <<<"$lines" || e2e_fail "the entered line is not in the log"
grep -q 'LOGON' <<<"$lines" && e2e_fail "the logging command itself was logged"

# The entered lines reach the add-ons: Input, and lastcommand for the last "/" line.
reg_value() {
    timeout -k 2 30 "$WINE" reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_SZ *//p"
}
[ "$(reg_value 'HKCU\Software\VextaPro\Interface' Input)" = "hello pilots" ] || e2e_fail "Input is not the last line"
[ "$(reg_value 'HKCU\Software\VextaPro\VextaScript' lastcommand)" = "//LOGON" ] ||
    e2e_fail "lastcommand is not the last command line"

# The box "Enable " was checked by the command: the close keeps logging on.
wintool close "$VEXTA_TITLE" || e2e_fail "could not post the close"
e2e_wait_exit "$VEXTA_PID" 25 || e2e_fail "the program did not close"
ini_has Setup LogEnabled=1 || e2e_fail "logging switched on from the chat was not saved"
echo "PASS"
