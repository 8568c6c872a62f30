#!/usr/bin/env bash
# A start without the hook library SelHook.dll, as a pilot who has not put it in place yet: the
# error box says so, and the program carries on with the rest of its start ("Display Time",
# "Wide Console", "AntiAlias Safe", "DebugOutput" set from the settings), so that the close writes
# back the settings the pilot had instead of the boxes' design states.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup start_without_hook
rm "$E2E_DIR/SelHook.dll"
e2e_ini '[Console]' DebugState=1 WideConsole=1 AASafe=1

e2e_start_vextapro
wintool childtext dialog:Vexta-Pro "Can not load DLL" 20000 || e2e_fail "no error box for the missing SelHook.dll"
wintool answer dialog:Vexta-Pro ok
wintool gone dialog:Vexta-Pro 5000 || e2e_fail "the error box did not close"
wintool visible "$VEXTA_TITLE" yes 20000 || e2e_fail "the main window did not show after the error"
zeph_wait_byte $ZEPH_ACTIVE 1 10 || e2e_fail "the comms library did not announce the program"

wintool close "$VEXTA_TITLE" || e2e_fail "could not post the close"
e2e_wait_exit "$VEXTA_PID" 25 || e2e_fail "the program did not close"
for kv in "Console DebugState=1" "Console WideConsole=1" "Console AASafe=1" "KeyMap KM1=301"; do
    ini_has $kv || e2e_fail "the close lost a setting: $kv; the file holds: $(tr -d '\r' <"$E2E_INI" | tr '\n' ' ')"
done
echo "PASS"
