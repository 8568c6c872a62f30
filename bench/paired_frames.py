#!/usr/bin/env python3
"""One run of the stand-in game split into the frames with and without what is measured.

Reads on standard input the game's --frame-times lines ("starlane: frame N at T ms: D ms") and the
stand-in main program's lines ("comms_host: console shown|hidden at T ms", T on the same clock)
when it switched the console during the run; prints "<median frame time with> <median without>"
in milliseconds, or nothing when one side has no frames.

  paired_frames.py <warm-up frames> [<quad block frames>]

With switch lines, a frame counts as with the console when it was shown at the frame's start; a
frame during which a switch came, and the two frames after a switch, are left out (the overlay
reads the switch at the frame's end and may still be settling). Without them the game drew its
quad in every other block of frames (--quad-blocks): the frames of odd blocks are with it, and
the first two frames of each block are left out.
"""
import bisect
import re
import statistics
import sys

warmup = int(sys.argv[1])
block = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else 0
frames, switches = [], []
for line in sys.stdin:
    if m := re.match(r"starlane: frame (\d+) at ([0-9.]+) ms: ([0-9.]+) ms", line):
        frames.append((int(m[1]), float(m[2]), float(m[3])))
    elif m := re.match(r"comms_host: console (shown|hidden) at ([0-9.]+) ms", line):
        switches.append((float(m[2]), m[1] == "shown"))
switches.sort()
times = [t for t, _ in switches]
with_it, without = [], []
since = {}  # frames started since each switch
for number, start, took in frames:
    if number < warmup:
        continue
    if switches:
        k = bisect.bisect_right(times, start) - 1
        shown = switches[k][1] if k >= 0 else True  # the stand-in shows the console at first
        since[k] = since.get(k, 0) + 1
        if (k >= 0 and since[k] <= 2) or (k + 1 < len(times) and times[k + 1] <= start + took + 1):
            continue
    else:
        if block <= 0 or number % block < 2:
            continue
        shown = number // block % 2 == 1
    (with_it if shown else without).append(took)
if with_it and without:
    print(f"{statistics.median(with_it):.4f} {statistics.median(without):.4f}")
