#!/usr/bin/env bash
# The first road end to end: the pilot presses Insert in the stand-in game (real X keystrokes);
# the hook library SelHook.dll reports it to vextapro, which shows the console; the proxy in the
# game draws it: the game's back buffer shows the picture vextapro handed over, at its place.
# Insert again hides it; the keypad's Insert (not extended) toggles it too.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup hook_console_in_game
# Opaque and opened at once, so that the frame shows the picture's own colours.
e2e_ini '[Console]' BMPTransperancy=255 ConOpenSpeed=1 DebugState=0
X0=16 Y0=112 # PositionX 2 and PositionY 14, in units of 8 pixels of the 800 x 600 screen

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
hex=$(zeph_peer named SelHookMMF 4 | tr -d '\r') || e2e_fail "no window-handle block SelHookMMF"
[ "$hex" != 00000000 ] || e2e_fail "SelHookMMF holds no window handle"
e2e_start_game
game_capture before

# shown <expected: yes|no> <name>: the console picture is (not) in the game's frame.
shown() {
    game_capture "$2"
    local match
    match=$(console_match "$E2E_DIR/$2.bmp" "$E2E_DIR/picture.bmp" $X0 $Y0)
    e2e_note "$2: $match% of the console picture in the frame"
    if [ "$1" = yes ]; then
        [ "$match" -ge 95 ] || e2e_fail "$2: the console is not in the game ($match%)"
    else
        [ "$match" -le 20 ] || e2e_fail "$2: the console is still in the game ($match%)"
    fi
}

e2e_note "Insert: show"
game_keys Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "Insert in the game did not show the console"
zeph_peer picture "$(winpath "$E2E_DIR/picture.bmp")" || e2e_fail "no picture handed over"
[ "$(console_match "$E2E_DIR/before.bmp" "$E2E_DIR/picture.bmp" $X0 $Y0)" -le 20 ] ||
    e2e_fail "the scene looks like the console before it was shown"
shown yes shown
hex=$(zeph_peer named vxtkeymmf 12 | tr -d '\r')
[ "$hex" = 00012d2527262813916d6a00 ] || e2e_fail "key configuration block: $hex"

e2e_note "Insert again: hide"
game_keys Insert
zeph_wait_byte $ZEPH_VISIBLE 0 10 || e2e_fail "Insert in the game did not hide the console"
shown no hidden

e2e_note "the keypad's Insert: show"
game_keys KP_Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "the keypad's Insert did not show the console"
shown yes keypad
echo "PASS"
