#!/usr/bin/env bash
# Frame time of the stand-in game (800 x 600) with the d3d8 proxy against the same game without
# it, measured side by side in one run: each round runs every kind below once, in an order that
# turns from round to round, so drift of the machine hits all alike; the medians of the rounds are
# compared. The game reports the median of its frame times (which a moment of other load on the
# machine moves less than the mean) and its processor time a frame (all its threads, Wine's
# renderer included).
#
#   plain          the game alone
#   no main        the proxy, no main program (the time string is drawn)
#   hidden         the proxy with a stand-in main program holding zephcomms, console hidden
#                  (the logo sign is drawn)
#   console        the same with the console shown, 512 wide
#   every overlay  the console, the time string, the turning cube and the headlight
#   heavy plain    the game alone on a heavier scene (--load N more starfields) that runs near 60
#                  frames a second, N found by a short calibration unless LOAD is given
#
# The console's cost near its limit: what it adds to the frame divided by what the same 512 x 256
# alpha-blended textured quad costs when the game draws it itself; target at most 1.25. Separate
# runs differ from each other by more than the millisecond in question under Wine's software
# renderer (the first version of this benchmark got ratios from 0.06 to 4.6 that way), so each
# cost is measured within one run, frames with and without in turn, on both scenes:
#
#   quad pair      the game draws its quad in every other block of 30 frames (--quad-blocks)
#   console pair   the stand-in main program hides and shows the console every 300 ms (--blink);
#                  the frames that start or end near a switch, and the two after it, are left out
# The heavy pairs run twice as many frames (fewer fit in a block).
#
# Then the counting build of the proxy reports its heap allocations and resource creations after
# its warm-up frames, with every overlay on: a steady frame makes neither. About 20 minutes on two
# cores. Run through scripts/bench (it builds win64 and starts Xvfb and Wine).
set -u
. "$(dirname "$0")/../scripts/lib.sh"
: "${WINE:?run through scripts/bench}"
bin=$VP_ROOT/build/win64/bin
comms=$bin/zephcomms.dll
work=$VP_ROOT/build/win64/bench/proxy_frames
frames=${FRAMES:-600}
warmup=${WARMUP:-60}
rounds=${ROUNDS:-8} # fewer let the spread between rounds swamp the 1 ms the console adds

rm -rf "$work"
mkdir -p "$work/plain" "$work/proxy" "$work/counting"
cp "$bin/starlane.exe" "$work/plain/"
cp "$bin/starlane.exe" "$bin/d3d8.dll" "$work/proxy/"
cp "$bin/starlane.exe" "$bin/counting/d3d8.dll" "$work/counting/"
export WINEDLLOVERRIDES="d3d8=n,b;mscoree,mshtml="
all_overlays=(--time-string --scan 2 --headlight)

# run <folder> <host: none|hidden|console|all> [game args...]: one run; prints "<median frame time>
# <processor time a frame>" in ms.
run() {
    local dir=$1 kind=$2 host=() out
    shift 2
    case $kind in
    hidden) host=("$bin/comms_host.exe" "--comms=$comms" --position 5,10 --colour 230,255,255,255 --hidden --) ;;
    console) host=("$bin/comms_host.exe" "--comms=$comms" --position 5,10 --colour 230,255,255,255 --) ;;
    all) host=("$bin/comms_host.exe" "--comms=$comms" --position 5,10 --colour 230,255,255,255 "${all_overlays[@]}" --) ;;
    blink) host=("$bin/comms_host.exe" "--comms=$comms" --position 5,10 --colour 230,255,255,255 --blink 300 --) ;;
    esac
    out=$(cd "$dir" && timeout 300 "$WINE" "${host[@]}" "$dir/starlane.exe" --frames "$frames" --warmup "$warmup" "$@" 2>/dev/null)
    case " $* " in
    *" --frame-times "*)
        python3 "$VP_ROOT/bench/paired_frames.py" "$warmup" "$(sed -n 's/.*--quad-blocks \([0-9]*\).*/\1/p' <<<"$*")" <<<"$out" ;;
    *) sed -n 's/.*median frame time \([0-9.]*\) ms.*processor time \([0-9.]*\) ms.*/\1 \2/p' <<<"$out" ;;
    esac
}

# The heavier scene: the smallest load whose median frame time reaches 1/60 s, from short runs.
if [ -z "${LOAD:-}" ]; then
    LOAD=0
    for n in 2 4 8 16 32 64 128; do
        t=$(frames=200 warmup=40 run "$work/plain" none --load "$n" | cut -d' ' -f1)
        echo "calibration: --load $n: ${t:-?} ms a frame"
        LOAD=$n
        awk -v t="${t:-0}" 'BEGIN { exit !(t >= 16.7) }' && break
    done
fi

heavy_frames=$((2 * frames))
kinds=("plain|plain|none|" "no main|proxy|none|" "hidden|proxy|hidden|" "console|proxy|console|"
    "every overlay|proxy|all|" "heavy plain|plain|none|--load $LOAD"
    "quad pair|plain|none|--quad --quad-blocks 30 --frame-times" "console pair|proxy|blink|--frame-times"
    "heavy quad pair|plain|none|--quad --quad-blocks 30 --load $LOAD --frame-times --frames $heavy_frames"
    "heavy console pair|proxy|blink|--load $LOAD --frame-times --frames $heavy_frames")
results=""
for ((r = 1; r <= rounds; r++)); do
    line=""
    # The order turns from round to round, so that no kind always runs first.
    for ((i = 0; i < ${#kinds[@]}; i++)); do
        k=$(((i + r) % ${#kinds[@]}))
        IFS='|' read -r label folder host args <<<"${kinds[$k]}"
        # shellcheck disable=SC2086 # the game's arguments are words
        results+="$label;$(run "$work/$folder" "$host" $args)"$'\n'
        line+="$label $(tail -1 <<<"${results%$'\n'}" | cut -d';' -f2) | "
    done
    echo "round $r (frame time, processor time in ms): ${line% | }"
done

python3 - "$frames" "$warmup" "$LOAD" "$results" <<'PY'
import statistics, sys
frames, warmup, load, text = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
runs = {}
for line in text.strip().splitlines():
    label, _, values = line.partition(";")
    parts = values.split()
    if len(parts) == 2:
        runs.setdefault(label, []).append([float(v) for v in parts])
def m(label, column):
    values = [v[column] for v in runs.get(label, [])]
    return statistics.median(values) if values else float("nan")
def ratio(a, b):
    return a / b if b > 0 else float("nan")
rounds = max((len(v) for v in runs.values()), default=0)
print(f"800x600, {frames - warmup} frames a run after {warmup} warm-up frames, median of {rounds} rounds side by side:")
for column, label in ((0, "median frame time"), (1, "processor time a frame (all threads of the game, the renderer's included)")):
    print(f"  {label}:")
    plain = m("plain", column)
    print(f"    without proxy                    {plain:8.3f} ms")
    for kind, text in (("no main", "proxy, no main program"), ("hidden", "proxy, console hidden"),
                       ("console", "proxy, console shown 512 wide"),
                       ("every overlay", "proxy, every overlay on")):
        print(f"    {text:32s} {m(kind, column):8.3f} ms   ratio {ratio(m(kind, column), plain):.3f}")
print("the console's cost near its limit, each cost paired within one run (median frame time of the frames with it")
print("minus those without; the median of the rounds, and the spread of the rounds):")
for prefix, scene in (("", "the stand-in scene"), ("heavy ", f"the heavier scene (--load {load})")):
    # The pair runs report "<with> <without>"; the difference of each run, then their median.
    def added(label):
        values = sorted(v[0] - v[1] for v in runs.get(label, []))
        return (statistics.median(values), values[0], values[-1]) if values else (float("nan"),) * 3
    quad, console = added(prefix + "quad pair"), added(prefix + "console pair")
    fps = 1000 / m(prefix + "plain", 0) if m(prefix + "plain", 0) > 0 else float("nan")
    print(f"  {scene}, {fps:.0f} frames a second without proxy: the game's own quad {quad[0]:.3f} ms "
          f"({quad[1]:.2f} to {quad[2]:.2f}), the console adds {console[0]:.3f} ms ({console[1]:.2f} to "
          f"{console[2]:.2f}): ratio {ratio(console[0], quad[0]):.2f} (target <= 1.25)")
PY

# Steady state: the counting build reports what the proxy allocated and created after its
# warm-up frames, every overlay being drawn in every one of them (and once more with the logo
# sign and the blinking scan picture in place of the time string and the cube).
for set in "${all_overlays[*]}" "--scan 1 --headlight"; do
    # shellcheck disable=SC2086 # the overlay options are words
    stats=$(cd "$work/counting" && WINEDEBUG=-all,warn+debugstr timeout 120 "$WINE" "$bin/comms_host.exe" \
        "--comms=$comms" --position 5,10 --colour 230,255,255,255 $set -- "$work/counting/starlane.exe" --frames 300 2>&1 |
        sed -n 's/.*"ZEPH:stats: \(.*\)\\r\\n".*/\1/p')
    echo "steady state, console shown, $set: ${stats:-no report from the counting proxy}"
done
