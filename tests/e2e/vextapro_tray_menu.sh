#!/usr/bin/env bash
# The tray icon and its menu items, driven by the messages the tray and the menu send: hide and
# show, About, Version History, "SL Auto Startup" without a stored game path (the path dialog),
# "VXT Auto Shutdown", and "Exit Vexta" with its question (No keeps the program, Yes closes it).
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup tray_menu
e2e_ini

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
wintool visible "$VEXTA_TITLE" yes 5000 || e2e_fail "the main window is not shown at start"

wintool command "$VEXTA_TITLE" Hide1
wintool visible "$VEXTA_TITLE" no 5000 || e2e_fail "Hide Vexta did not hide the window"
wintool tray "$VEXTA_TITLE" dblclick
wintool visible "$VEXTA_TITLE" yes 5000 || e2e_fail "a double click on the tray icon did not show the window"
wintool command "$VEXTA_TITLE" JvFormButtonHide
wintool visible "$VEXTA_TITLE" no 5000 || e2e_fail "the hide button did not hide the window"
wintool command "$VEXTA_TITLE" ConfigureVexta1
wintool visible "$VEXTA_TITLE" yes 5000 || e2e_fail "Configure Vexta did not show the window"

wintool tray "$VEXTA_TITLE" menu
wintool popup 5000 || e2e_fail "the tray menu did not open"
xdotool key Escape
vexta_dialog About1 "What about Vexta?" ok "About... (the About box)"
vexta_dialog Button2 "VextaPro Revision History" ok "Version History"
# No game path stored: the box unchecks itself again and the path dialog opens.
vexta_dialog SLAutoStart1 "Select Starlane path and executable file" cancel "SL Auto Startup's path dialog"

wintool command "$VEXTA_TITLE" VXTAutoExit1

vexta_dialog ExitVexta1 Confirm no "Exit Vexta's question"
sleep 0.5
kill -0 "$VEXTA_PID" 2>/dev/null || e2e_fail "No did not keep the program"

wintool command "$VEXTA_TITLE" ExitVexta1
wintool wait Confirm 10000 || e2e_fail "Exit Vexta did not ask again"
wintool answer Confirm yes
e2e_wait_exit "$VEXTA_PID" 20 || e2e_fail "Yes did not close the program"
ini_has Setup AutoExitVXT=1 || e2e_fail "VXT Auto Shutdown was not saved as on"
ini_has Setup AutoRunSL=0 || e2e_fail "SL Auto Startup was saved as on without a path"
echo "PASS"
