#!/usr/bin/env bash
# A key remapped on the KeyMap tab takes effect at once and is saved when the tab is left: the
# pilot opens the window, moves to the KeyMap tab with Ctrl+Tab, clicks the Toggle Display panel
# and presses F8 (real X keystrokes); F8 in the game then shows the console and Insert no longer
# toggles it; leaving the tab writes KM1=119.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup hook_keymap_remap
# With the debug output on, the window does not hide itself while the game is active.
e2e_ini '[Console]' DebugState=1
KEYMAP_TAB=7

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_game

# The pilot opens the window from the tray (which also makes it the active window).
vexta_focus() {
    wintool tray "$VEXTA_TITLE" dblclick
    wintool visible "$VEXTA_TITLE" yes 10000 || e2e_fail "the window did not show"
    vexta_wid=$(xdotool search --name "^${VEXTA_TITLE}\$" | head -1)
    [ -n "$vexta_wid" ] || e2e_fail "no X window for the main window"
    xdotool windowfocus --sync "$vexta_wid" || e2e_fail "the main window cannot take the focus"
}

# ctrl_tab_to <tab>: Ctrl+Tab moves the window from the tab before <tab> to <tab>, one tab a key.
# A key that reaches the window before Wine has given it the keyboard focus is dropped (seen under
# load): while the window still shows the tab before, the key is sent once more.
ctrl_tab_to() {
    local attempt
    for attempt in 1 2; do
        xdotool key --window "$vexta_wid" ctrl+Tab
        wintool tab "$VEXTA_TITLE" "$1" 5000 && return 0
        wintool tab "$VEXTA_TITLE" $(($1 - 1)) 0 || return 1
        e2e_note "Ctrl+Tab to tab $1 was not taken: once more"
    done
    return 1
}

e2e_note "the KeyMap tab"
vexta_focus
wintool tab "$VEXTA_TITLE" 1 5000 || e2e_fail "the window did not open on the Console tab"
for ((t = 2; t <= KEYMAP_TAB; t++)); do
    ctrl_tab_to $t || e2e_fail "Ctrl+Tab did not reach the KeyMap tab (it stopped before tab $t)"
done
wintool childtext "$VEXTA_TITLE" "Insert" 2000 || e2e_fail "the Toggle Display panel does not name Insert"

e2e_note "Toggle Display := F8"
wintool command "$VEXTA_TITLE" pnlKMDisplay
wintool childtext "$VEXTA_TITLE" "Type key to use..." 5000 || e2e_fail "the key capture did not start"
xdotool key --window "$vexta_wid" F8
wintool childtext "$VEXTA_TITLE" "Click below to map key to function..." 5000 || e2e_fail "the key was not taken"
wintool childtext "$VEXTA_TITLE" "F8" 2000 || e2e_fail "the panel does not name F8"
ini_has KeyMap KM1=119 && e2e_fail "the key map was saved before the tab was left"

e2e_note "at once: F8 in the game toggles the console, Insert does not"
game_keys F8
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "F8 in the game did not show the console"
game_keys Insert
sleep 1
[ "$(zeph_byte $ZEPH_VISIBLE)" = 1 ] || e2e_fail "Insert still toggles the console"

e2e_note "leaving the tab saves the key map"
vexta_focus
ctrl_tab_to $((KEYMAP_TAB + 1)) || e2e_fail "Ctrl+Tab did not leave the KeyMap tab"
e2e_wait_ini 5 KeyMap KM1=119 || e2e_fail "the new key was not saved"
ini_has KeyMap KM2=293 || e2e_fail "the other keys were not saved as they were"
echo "PASS"
