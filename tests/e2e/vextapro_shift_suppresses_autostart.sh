#!/usr/bin/env bash
# With "Auto Start " on, the game starts about a second after the program, from its own folder;
# holding Shift while the program starts suppresses that.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup shift_autostart
game_dir="$E2E_DIR/game"
mkdir -p "$game_dir"
cp "$VP_BIN_DIR/titled_window.exe" "$game_dir/game.exe"
e2e_ini AutoRunSL=1 LogEnabled=1 "AutoStart=$(winpath "$game_dir/game.exe")"
trap 'release_shift; e2e_cleanup' EXIT

hold_shift

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
sleep 3
release_shift
wintool gone Starlane 0 || e2e_fail "the game was started while Shift was held"
[ ! -e "$game_dir/started.txt" ] || e2e_fail "the game was started while Shift was held"
kill "$VEXTA_PID" "$KEYHOLDER_PID"
e2e_wait_exit "$VEXTA_PID" 10
wintool gone Vexta-Pro 10000 || e2e_fail "the first run did not end"

# Without Shift the game starts, in its own folder, and the start is logged.
e2e_start_vextapro
wintool wait Starlane 15000 || e2e_fail "the game was not started"
e2e_note "game started $(e2e_elapsed_ms) ms after the program"
[ -e "$game_dir/started.txt" ] || e2e_fail "no note from the game"
[ "$(cat "$game_dir/started.txt")" = "$(winpath "$game_dir")" ] || e2e_fail "started in $(cat "$game_dir/started.txt")"
tr -d '\r' <"$(ls "$E2E_DIR"/Log/*.log | tail -1)" | grep -q '; Starlane Auto Startup\.\.$' || e2e_fail "the start is not logged"
wintool close Starlane
echo "PASS"
