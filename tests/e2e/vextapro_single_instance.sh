#!/usr/bin/env bash
# A second vextapro.exe ends at once and silently while the first runs; the first shows its
# caption from the version resource.
. "$(dirname "$0")/e2e_lib.sh"
e2e_setup single_instance
e2e_ini

e2e_start_vextapro
first=$VEXTA_PID
wintool wait "$VEXTA_TITLE" 20000 || e2e_fail "the main window \"$VEXTA_TITLE\" did not appear"

start=$(date +%s%N)
(cd "$E2E_DIR" && timeout -k 2 20 "$WINE" "$E2E_DIR/vextapro.exe" </dev/null >/dev/null 2>&1)
rc=$?
took=$((($(date +%s%N) - start) / 1000000))
e2e_note "second copy ended with $rc after $took ms"
[ "$rc" -eq 0 ] || e2e_fail "the second copy ended with $rc"
[ "$took" -lt 8000 ] || e2e_fail "the second copy took $took ms (it waited for something)"
kill -0 "$first" 2>/dev/null || e2e_fail "the first copy is gone"
wintool visible "$VEXTA_TITLE" yes 2000 || e2e_fail "the first copy's window is not visible"
echo "PASS"
