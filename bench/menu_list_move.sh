#!/usr/bin/env bash
# A list move on the console's items page, from the hook library's key message to the new
# console picture: vextapro.exe runs (with zephcomms.dll and SelHook.dll beside it, no game) with a
# Roid Position List of one section of 200 positions; the console is walked down to its items
# page (Insert, Right x3), and hook_latency.exe posts Down List as the hook library does, timing
# until NewBitmap is set in the control block, with the key message alone (a key no function
# uses, sent and answered) measured beside it; then console_redraw_bench times the same picture's
# redraw and hand-over inside one process (two rows, every row, the whole picture). Target: a
# list move at most 0.6 ms median. The list moves run twice: with the comms library's debug
# output as the start leaves it (on), and with it switched off.
# Run through scripts/bench (it builds win64 and starts Xvfb and Wine).
set -u
. "$(dirname "$0")/../scripts/lib.sh"
: "${WINE:?run through scripts/bench}"
bin=$VP_ROOT/build/win64/bin
work=$VP_ROOT/build/win64/bench/menu_list_move
rounds=${ROUNDS:-400}
title="Vexta Pro 3.11.3 Beta"

rm -rf "$work"
mkdir -p "$work/Data"
# A roid database in place: the start checks it in the background instead of opening the download
# window (which waits for the pilot when the site cannot be reached).
: >"$work/Data/MySelvane.dat"
cp "$bin/vextapro.exe" "$bin/zephcomms.dll" "$bin/SelHook.dll" "$VP_ROOT/data/crest.bmp" "$work/"
{
    printf '(Bench Sector)\r\n[Field]\r\n'
    for i in $(seq 1 200); do printf '%d.5 %d.0 -%d.25\r\n' "$i" $((i % 7)) $((i % 13)); done
} >"$work/Data/bench.sel"
printf '[Setup]\r\nInstallCode=abcdefghijklmnopqrstuv\r\n[Console]\r\nDebugState=0\r\n[DataList]\r\nRoidFiles=bench.sel;\r\n' \
    >"$work/vextapro.ini"
(cd "$work" && exec timeout -k 2 120 "$WINE" vextapro.exe </dev/null >/dev/null 2>&1) &
pid=$!
timeout 30 "$WINE" "$bin/wintool.exe" wait "$title" 20000 </dev/null || { echo "vextapro did not start"; kill $pid; exit 1; }
sleep 1
key() { timeout 30 "$WINE" "$bin/wintool.exe" hookkey "$title" "$1" down ext </dev/null &&
    timeout 30 "$WINE" "$bin/wintool.exe" hookkey "$title" "$1" up ext </dev/null; }
key 45 && key 39 && key 39 && key 39 && key 45 # shown, down to the items page, hidden
echo "items page of 200 positions, normal console, DebugOutput unticked (the comms library's debug output on, as the start leaves it), $rounds list moves:"
timeout 120 "$WINE" "$bin/hook_latency.exe" "$title" "$rounds" listmove </dev/null | tr -d '\r' | sed 's/^/  /'
# The start leaves the comms library's own debug output on (each of its calls writes a debugger
# line) until the DebugOutput box is ticked and unticked; the same list moves with it off:
timeout 30 "$WINE" "$bin/wintool.exe" command "$title" cbDebug </dev/null
timeout 30 "$WINE" "$bin/wintool.exe" command "$title" cbDebug </dev/null
key 45 # hidden again: the run shows it first
echo "the same, with the comms library's debug output switched off (DebugOutput ticked and unticked):"
timeout 120 "$WINE" "$bin/hook_latency.exe" "$title" "$rounds" listmove </dev/null | tr -d '\r' | sed 's/^/  /'
timeout 30 "$WINE" "$bin/wintool.exe" close "$title" </dev/null
wait $pid 2>/dev/null
echo "the same page inside one process (the console picture and zephcomms.dll, no key message):"
(cd "$work" && timeout 120 "$WINE" "$bin/console_redraw_bench.exe" . crest.bmp "$rounds" </dev/null) | tr -d '\r' |
    sed 's/^/  /'
echo "target: list move -> NewBitmap at most 0.6 ms median"
