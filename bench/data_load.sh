#!/usr/bin/env bash
# LoadDataList of a 100,000-line waypoint file natively, with its throughput (target: at most
# 150 ms). Run through scripts/bench (it builds native).
set -u
. "$(dirname "$0")/../scripts/lib.sh"
native=$VP_ROOT/build/native/bin/data_load_bench
[ -x "$native" ] || { echo "data_load_bench not built (scripts/bench builds it)"; exit 1; }
work=$VP_ROOT/build/native/bench
mkdir -p "$work"
(cd "$work" && "$native" 100000 7) | sed 's/^/  /'
echo "target: LoadDataList of 100,000 lines at most 150 ms natively"
