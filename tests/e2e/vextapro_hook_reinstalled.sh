#!/usr/bin/env bash
# The hook library keeps reporting after the system removed its hook: SelHook.dll's thread is made
# to stall past the hook time-out (the test build of the library, selhook_stall/SelHook.dll, has
# the event "SelHook.stall"; its hook is then removed as the system removes a hook that timed
# out). It notices the stall and installs the hook again: Insert pressed in the game afterwards
# still shows the console.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup hook_reinstalled
cp "$VP_BIN_DIR/selhook_stall/SelHook.dll" "$E2E_DIR/"
e2e_ini '[Console]' DebugState=0

e2e_start_vextapro
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"
e2e_start_focus_window

wintool setevent SelHook.stall || e2e_fail "the hook library has no stall event"
game_keys a # reported; then the thread stalls and loses its hook
sleep 1
wintool eventset SelHook.stall && e2e_fail "the hook library did not stall"
game_keys Insert
zeph_wait_byte $ZEPH_VISIBLE 1 10 || e2e_fail "no report after the hook was removed"
echo "PASS"
