#!/usr/bin/env bash
# The downloads' processing natively and under Wine, side by side in one run: the roid database
# conversion of a generated 100,000-record raw database (targets: at most 0.3 s natively, 0.5 s
# under Wine) with peak memory, and the market parse at full capacity, 15 types x 200 items x 40
# sectors (target: at most 50 ms). Processor times are printed beside the wall times: other load
# on the machine disturbs them less. Run through scripts/bench (it builds both and starts Wine).
set -u
. "$(dirname "$0")/../scripts/lib.sh"
: "${WINE:?run through scripts/bench}"
native=$VP_ROOT/build/native/bin/downloads_bench
windows=$VP_ROOT/build/win64/bin/downloads_bench.exe
[ -x "$native" ] && [ -f "$windows" ] || { echo "downloads_bench not built (scripts/bench builds it)"; exit 1; }

echo "native:"
"$native" | sed 's/^/  /'
echo "under Wine:"
timeout 300 "$WINE" "$windows" </dev/null 2>/dev/null | tr -d '\r' | sed 's/^/  /'
echo "targets: conversion at most 0.3 s natively and 0.5 s under Wine; market parse at most 50 ms"
