#!/usr/bin/env bash
# A close with the close box within 10 s of the start is deferred (no question asked); when the
# start-up phase ends the program saves its settings sections and closes.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup deferred_close
e2e_ini

# The close must come well inside the start-up phase; a start slowed down by the machine (the
# first program start of a fresh Wine prefix, say) cannot test that, so it is tried again.
for attempt in 1 2 3; do
    e2e_start_vextapro
    wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window did not appear"
    wintool close "$VEXTA_TITLE" || e2e_fail "could not post the close"
    closed_at=$(e2e_elapsed_ms)
    e2e_note "close posted at $closed_at ms"
    [ "$closed_at" -lt 8000 ] && break
    [ "$attempt" -lt 3 ] || e2e_fail "too slow a start to test the deferral ($closed_at ms), three times"
    e2e_note "too slow a start to test the deferral; again"
    e2e_wait_exit "$VEXTA_PID" 20 || kill "$VEXTA_PID" 2>/dev/null
    e2e_wait_exit "$VEXTA_PID" 10
    e2e_ini
done

sleep 1.5
kill -0 "$VEXTA_PID" 2>/dev/null || e2e_fail "the program closed at once"
wintool wait Confirm 0 && e2e_fail "the close box asked a question"
ini_has KeyMap KM1=301 && e2e_fail "the settings were saved before the deferred close"

# The deferred close saves the settings when the 10 s start-up phase ends.
e2e_wait_ini 20 KeyMap KM1=301 || e2e_fail "the settings were not saved after the start-up phase"
saved=$(e2e_elapsed_ms)
e2e_note "saved at $saved ms"
[ "$saved" -ge 9500 ] || e2e_fail "it closed after $saved ms, before the 10 s start-up phase ended"
[ "$saved" -le 14000 ] || e2e_fail "it closed only after $saved ms"
e2e_wait_exit "$VEXTA_PID" 15 || e2e_fail "the program did not end after saving"
for kv in "KeyMap KM1=301" "KeyMap KM21=255" "Console BMPTransperancy=170" "Console DebugState=1" \
    "Scanner ScanColor=1" "Setup MarketServer=US" "Setup InstallCode=abcdefghijklmnopqrstuv"; do
    ini_has $kv || e2e_fail "settings not saved: $kv"
done
echo "PASS"
