#!/usr/bin/env bash
# With "Auto Start " on, the game starts about a second after the program, from its own folder;
# holding Shift while the program starts suppresses that.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup shift_autostart
game_dir="$E2E_DIR/game"
mkdir -p "$game_dir"
cp "$VP_BIN_DIR/titled_window.exe" "$game_dir/game.exe"
e2e_ini AutoRunSL=1 LogEnabled=1 "AutoStart=$(winpath "$game_dir/game.exe")"
release_shift() { xdotool keyup shift 2>/dev/null; }
trap 'release_shift; e2e_cleanup' EXIT

# Shift held down: a window of our own has the focus so that Wine sees the key.
cp "$VP_BIN_DIR/titled_window.exe" "$E2E_DIR/keyholder.exe"
e2e_start "$E2E_DIR/keyholder.exe" Keyholder 30000
holder=$E2E_LAST_PID
wintool wait Keyholder 20000 || e2e_fail "the key holder window did not appear"
wid=$(xdotool search --sync --name '^Keyholder$' | head -1)
xdotool windowfocus --sync "$wid" && xdotool keydown shift || e2e_fail "could not hold Shift"

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
sleep 3
release_shift
wintool gone Starlane 0 || e2e_fail "the game was started while Shift was held"
[ ! -e "$game_dir/started.txt" ] || e2e_fail "the game was started while Shift was held"
kill "$VEXTA_PID" "$holder"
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
