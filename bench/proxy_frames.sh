#!/usr/bin/env bash
# Frame time of the stand-in game (800 x 600) with the d3d8 proxy against the same game without
# it, measured side by side in one run: each round runs plain, proxy with no main program, and
# proxy with the console shown (a stand-in main program holding zephcomms), in an order that
# turns from round to round, so drift of the machine hits all three alike; the medians of the
# rounds are compared. Besides the mean frame time the game reports its processor time a frame
# (all its threads, Wine's renderer included), which other load on the machine disturbs less. Then the counting build of the proxy reports its heap
# allocations and resource creations after its warm-up frames, to confirm a steady frame makes
# neither. Run through scripts/bench (it builds win64 and starts Xvfb and Wine).
set -u
. "$(dirname "$0")/../scripts/lib.sh"
: "${WINE:?run through scripts/bench}"
bin=$VP_ROOT/build/win64/bin
comms=$bin/zephcomms.dll
work=$VP_ROOT/build/win64/bench/proxy_frames
frames=${FRAMES:-600}
warmup=${WARMUP:-60}
rounds=${ROUNDS:-5}

rm -rf "$work"
mkdir -p "$work/plain" "$work/proxy" "$work/counting"
cp "$bin/starlane.exe" "$work/plain/"
cp "$bin/starlane.exe" "$bin/d3d8.dll" "$work/proxy/"
cp "$bin/starlane.exe" "$bin/counting/d3d8.dll" "$work/counting/"
export WINEDLLOVERRIDES="d3d8=n,b;mscoree,mshtml="

# run <folder> [comms]: one run; prints "<mean frame time> <processor time a frame>" in ms.
run() {
    local dir=$1 host=() out
    [ "${2:-}" = comms ] && host=("$bin/comms_host.exe" "--comms=$comms" --position 5,10 --colour 230,255,255,255 --)
    out=$(cd "$dir" && timeout 120 "$WINE" "${host[@]}" "$dir/starlane.exe" --frames "$frames" --warmup "$warmup" 2>/dev/null)
    sed -n 's/.*mean frame time \([0-9.]*\) ms.*processor time \([0-9.]*\) ms.*/\1 \2/p' <<<"$out"
}

results=""
for ((r = 1; r <= rounds; r++)); do
    # The order turns from round to round, so that no kind always runs first.
    for k in $(seq 0 2 | awk -v r="$r" '{print ($1 + r) % 3}'); do
        case $k in
        0) a=$(run "$work/plain") ;;
        1) b=$(run "$work/proxy") ;;
        2) c=$(run "$work/proxy" comms) ;;
        esac
    done
    printf 'round %d (frame time, processor time in ms): plain %s | proxy, no main program %s | proxy, console %s\n' \
        "$r" "$a" "$b" "$c"
    results+="$a;$b;$c"$'\n'
done

python3 - "$frames" "$warmup" "$results" <<'PY'
import sys
frames, warmup, text = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
runs = [[[float(x) for x in part.split()] for part in line.split(";")] for line in text.strip().splitlines()]
import statistics
def median(kind, column):
    values = [r[kind][column] for r in runs if len(r) == 3 and len(r[kind]) == 2]
    return statistics.median(values) if values else float("nan")
print(f"800x600, {frames - warmup} frames a run after {warmup} warm-up frames, median of {len(runs)} rounds side by side:")
for column, label in ((0, "mean frame time"), (1, "processor time a frame (all threads of the game, the renderer's included)")):
    plain, nomain, console = (median(k, column) for k in range(3))
    print(f"  {label}:")
    print(f"    without proxy                    {plain:8.3f} ms")
    print(f"    proxy, no main program           {nomain:8.3f} ms   ratio {nomain / plain:.3f} (target <= 1.01)")
    print(f"    proxy, console shown 512 wide    {console:8.3f} ms   ratio {console / plain:.3f} (target <= 1.05)")
PY

# Steady state: the counting build reports what the proxy allocated and created after its
# warm-up frames (the console being drawn in every one of them).
stats=$(cd "$work/counting" && WINEDEBUG=-all,warn+debugstr timeout 120 "$WINE" "$bin/comms_host.exe" \
    "--comms=$comms" --position 5,10 --colour 230,255,255,255 -- "$work/counting/starlane.exe" --frames 300 2>&1 |
    sed -n 's/.*"ZEPH:stats: \(.*\)\\r\\n".*/\1/p')
echo "steady state, console shown: ${stats:-no report from the counting proxy}"
