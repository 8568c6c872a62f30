#!/usr/bin/env bash
# With "Auto Shutdown Vexta" on, the program closes about a second after the window titled
# "Starlane" disappears, saving its settings and logging the shutdown.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup auto_shutdown
e2e_ini AutoExitVXT=1 LogEnabled=1
mkdir -p "$E2E_DIR/game"
cp "$VP_BIN_DIR/titled_window.exe" "$E2E_DIR/game/"

e2e_start "$E2E_DIR/game/titled_window.exe" Starlane 6000
wintool wait Starlane 20000 || e2e_fail "the game window did not appear"
e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
kill -0 "$VEXTA_PID" 2>/dev/null || e2e_fail "the program ended while the game ran"

wintool gone Starlane 20000 || e2e_fail "the game window did not go"
gone_ns=$(date +%s%N)
# The close saves the settings: that moment is when the program decided to close.
e2e_wait_ini 10 KeyMap KM1=301 || e2e_fail "the program did not close after the game ended"
took=$((($(date +%s%N) - gone_ns) / 1000000))
e2e_note "closing began $took ms after the game window went"
[ "$took" -le 2500 ] || e2e_fail "closing began only after $took ms"
# (Under Wine without a window manager, removing the tray icon and the window takes seconds.)
e2e_wait_exit "$VEXTA_PID" 15 || e2e_fail "the program did not end"
ini_has Setup AutoExitVXT=1 || e2e_fail "settings not saved at the auto shutdown"
log=$(ls "$E2E_DIR"/Log/*.log 2>/dev/null | head -1)
[ -n "$log" ] || e2e_fail "no command log written"
[[ "$(basename "$log")" =~ ^[0-9]{6}_[0-9]{4}\.log$ ]] || e2e_fail "log file named $(basename "$log")"
tr -d '\r' <"$log" | head -1 | grep -q '^Log created .*; [0-9][0-9]:[0-9][0-9]:[0-9][0-9]$' || e2e_fail "log header: $(head -1 "$log")"
tr -d '\r' <"$log" | grep -qE '^[0-9]{2}:[0-9]{2}; Vexta Auto Shutdown\.\.$' || e2e_fail "no shutdown line in the log"
echo "PASS"
