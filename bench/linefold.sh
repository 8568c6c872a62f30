#!/usr/bin/env bash
# linefold against GNU `fold -s -w 34` on the same generated text, side by side in one run:
# wall time of each (best of 5, runs interleaved) and their ratio, and linefold's peak memory
# (max RSS) for a 6 MB and a 60 MB input. Targets: linefold at least 2x as fast as fold;
# peak memory the same for both inputs. Prints figures; never fails on them.
set -u
cd "$(dirname "$0")/.."
linefold=build/native/bin/linefold
[ -x "$linefold" ] || { echo "no $linefold: build native first (scripts/bench does)"; exit 1; }
command -v fold >/dev/null || { echo "GNU fold not found"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (package time)"; exit 1; }
work=build/bench/linefold
mkdir -p "$work"

exec python3 - "$linefold" "$work" <<'PY'
import os, random, subprocess, sys, time

linefold, work = sys.argv[1], sys.argv[2]
small, large = os.path.join(work, "text6.txt"), os.path.join(work, "text60.txt")

# Prose-like lines (CR LF) of 0 to 120 words, with group and section titles between them.
if not (os.path.exists(small) and os.path.getsize(small) >= 6_000_000):
    r = random.Random(7)
    vocab = ["".join(r.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(r.choice([1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 12])))
             for _ in range(5000)]
    out, size = [], 0
    while size < 6_000_000:
        k = r.random()
        if k < 0.05:
            line = "(" + " ".join(r.choices(vocab, k=2)) + ")"
        elif k < 0.1:
            line = "[" + " ".join(r.choices(vocab, k=2)) + "]"
        elif k < 0.15:
            line = ""
        else:
            line = " ".join(r.choices(vocab, k=r.randint(3, 120)))
        out.append(line)
        size += len(line) + 2
    data = ("\r\n".join(out) + "\r\n").encode()
    with open(small, "wb") as f:
        f.write(data)
    with open(large, "wb") as f:
        for _ in range(10):
            f.write(data)
    del data, out


def measure(argv, stdout_path):
    """Wall time in seconds and peak memory in KB of one run. The peak comes from /usr/bin/time:
    a child forked from this Python process would report Python's own size as its peak."""
    rss_file = os.path.join(work, "rss")
    if argv[-1].endswith(".out") and os.path.exists(argv[-1]):
        os.remove(argv[-1])  # dropping the old output is not part of the run (as for fold's)
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        p = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss_file] + argv, stdout=out,
                           stderr=subprocess.DEVNULL)
        took = time.perf_counter() - start
    if p.returncode != 0:
        sys.exit(f"{argv[0]} failed ({p.returncode})")
    with open(rss_file) as f:
        return took, int(f.read().split()[-1])


def run_linefold(src, to_file):
    if to_file:
        return measure([linefold, "-34", src, os.path.join(work, "linefold.out")], os.path.join(work, "linefold.log"))
    return measure([linefold, "-34", src], os.devnull)


def run_fold(src, to_file):
    return measure(["fold", "-s", "-w", "34", src], os.path.join(work, "fold.out") if to_file else os.devnull)


mb = os.path.getsize(large) / 1e6
best = {}
rss_large = 0
for to_file in (True, False):
    ours, theirs = [], []
    for _ in range(5):
        ours.append(run_linefold(large, to_file))
        theirs.append(run_fold(large, to_file))
    best[to_file] = (min(t for t, _ in ours), min(t for t, _ in theirs))
    rss_large = max([rss_large] + [rss for _, rss in ours])
print(f"input                      {mb:.1f} MB generated text, width 34; best of 5 interleaved runs")
print(f"                           {'output to a file':<22}output to /dev/null")
for name, k in (("linefold", 0), ("fold -s -w 34", 1)):
    print(f"{name:<27}" + "  ".join(f"{best[f][k]:.3f} s ({mb / best[f][k]:4.0f} MB/s)" for f in (True, False)))
print(f"{'ratio fold / linefold':<27}" + "".join(f"{best[f][1] / best[f][0]:<22.2f}" for f in (True, False))
      + "(target: at least 2)")
rss_small = max(run_linefold(small, True)[1] for _ in range(2))
print(f"linefold peak memory       {rss_small} KB for {os.path.getsize(small) / 1e6:.1f} MB, "
      f"{rss_large} KB for {mb:.1f} MB  (target: does not grow)")
PY
