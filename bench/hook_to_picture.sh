#!/usr/bin/env bash
# From the hook library's key message to the new console picture: vextapro.exe runs (with
# zephcomms.dll and SelHook.dll beside it, no game), and hook_latency.exe posts the Toggle
# Display key to its main window as the hook library does, timing until NewBitmap is set in the
# control block (compose, pack, copy), with the cost of the message alone measured beside it.
# Once with the debug output off and once on (its default). Target: at most 2 ms median.
# Run through scripts/bench (it builds win64 and starts Xvfb and Wine).
set -u
. "$(dirname "$0")/../scripts/lib.sh"
: "${WINE:?run through scripts/bench}"
bin=$VP_ROOT/build/win64/bin
work=$VP_ROOT/build/win64/bench/hook_to_picture
rounds=${ROUNDS:-200}
title="Vexta Pro 3.11.3 Beta"

for debug in 0 1; do
    rm -rf "$work"
    # A roid database in place: the start checks it in the background instead of opening the
    # download window (which waits for the pilot when the site cannot be reached).
    mkdir -p "$work/Data"
    : >"$work/Data/MySelvane.dat"
    cp "$bin/vextapro.exe" "$bin/zephcomms.dll" "$bin/SelHook.dll" "$VP_ROOT/data/crest.bmp" "$work/"
    printf '[Setup]\r\nInstallCode=abcdefghijklmnopqrstuv\r\n[Console]\r\nDebugState=%s\r\n' "$debug" >"$work/vextapro.ini"
    (cd "$work" && exec timeout -k 2 120 "$WINE" vextapro.exe </dev/null >/dev/null 2>&1) &
    pid=$!
    timeout 30 "$WINE" "$bin/wintool.exe" wait "$title" 20000 </dev/null || { echo "vextapro did not start"; kill $pid; exit 1; }
    sleep 1
    echo "debug output $([ "$debug" = 1 ] && echo on || echo off), normal console 256 x 256 (picture 513 x 257), $rounds rounds:"
    timeout 120 "$WINE" "$bin/hook_latency.exe" "$title" "$rounds" </dev/null | tr -d '\r' | sed 's/^/  /'
    timeout 30 "$WINE" "$bin/wintool.exe" close "$title" </dev/null
    wait $pid 2>/dev/null
done
echo "target: hook message -> NewBitmap at most 2 ms median"
