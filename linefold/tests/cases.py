#!/usr/bin/env python3
"""Runs linefold on a table of cases and compares every byte it writes: the output file,
standard output, standard error and the exit code.

    cases.py [launcher ...] program

The native build runs the program directly; the Windows build passes its Wine launcher first.
Both compare with the same expected bytes, so both builds must write exactly the same. Every
case runs in a fresh folder with relative file names."""

import os
import subprocess
import sys
import tempfile
import time

CRLF = b"\r\n"
LETTERS = "abcdefghijklmnopqrstuvwxyz"


def lines(*texts):
    return b"".join((t.encode("latin-1") if isinstance(t, str) else t) + CRLF for t in texts)


def word(n, offset=0):
    return "".join(LETTERS[(offset + i) % 26] for i in range(n))


def marker(width):
    return "." + " " * (width - 2) + "."


USAGE = lines(
    "Usage:",
    "linefold [-<chars per line>] <filein> [<fileout>]",
    "  -<chars per line>: characters per line (default 34).",
    "  <filein>: name of the file for input.",
    "  <fileout>: name of the file for output.",
    "",
    "Notes: ",
    "- Lines starting with '(' or '[' will not be wrapped for",
    "  ease of use with VXTPro data files.",
    "- For most aesthetical beauty, you should remove all unintended",
    "  CRLFs from the input file before processing.",
    "- Output is stdio, unless specified with <fileout>. This",
    "  output might be altered when parsed by cmd.exe so",
    "  use the <fileout> parameter whenever possible.",
)
DONE = lines("Processing complete.")


def word_dropped(line, times):
    return lines(f"Error *near* line {line}! ------", "A word was larger than the limit of 200 bytes.",
                 ": The word was not completely parsed.") * times


def title_warning(line, width):
    return lines(f"Warning *near* line {line}! ------", f"A menu title is longer than {width} chars.")


def line_cut(before):
    return lines(f"Error at line {before}! ------", "A line was larger than the limit of 50000 bytes.",
                 ": Extra crlf's may appear in output file.")


class Case:
    def __init__(self, name, args, files=None, expect_files=None, absent=(), stdout=b"", stderr=b"", code=0):
        self.name, self.args = name, args
        self.files = files or {}
        self.expect_files = expect_files or {}
        self.absent, self.stdout, self.stderr, self.code = absent, stdout, stderr, code


def fold(name, options, text, expected, stderr=b""):
    """in.dat holding `text` folded into out.dat."""
    return Case(name, options + ["in.dat", "out.dat"], {"in.dat": text}, {"out.dat": expected},
                stdout=DONE, stderr=stderr)


W40 = word(40)
W14 = word(14)
W15 = word(15)
W12 = word(12)
W203 = word(203)
W205 = word(205)
LONG_IN = "i" * 226 + ".dat"
LONG_OUT = "o" * 226 + ".dat"

CASES = [
    # --- folding ---------------------------------------------------------------------------
    fold("a 40-letter word at width 34 splits into 33 letters and '-', then 7", ["-34"],
         (W40 + "\r\n").encode(), lines(W40[:33] + "-", W40[33:])),
    fold("the split fills the started line to exactly the width", ["-10"],
         ("ab " + W14 + "\r\n").encode(), lines("ab " + W14[:6] + "-", W14[6:])),
    fold("a word that does not fit starts the next line; the first keeps its space", ["-10"],
         b"abcdef ghijk\r\n", lines("abcdef ", "ghijk")),
    fold("a word that just fits keeps its space (width + 1) and the next word moves on", ["-10"],
         b"abcdefghij klm\r\n", lines("abcdefghij ", "klm")),
    fold("a trailing space after a word that just fits gives an empty line", ["-10"],
         b"abcdefghij \r\n", lines("abcdefghij ", "")),
    fold("fewer than two free places: the line is written first, the split starts anew", ["-10"],
         ("abcdefgh " + W15 + "\r\n").encode(), lines("abcdefgh ", W15[:9] + "-", W15[9:])),
    fold("two free places: one letter and '-' end the line", ["-10"],
         ("abcdefg " + W12 + "\r\n").encode(), lines("abcdefg " + W12[0] + "-", W12[1:10] + "-", W12[10:])),
    fold("an empty line becomes the empty-line marker (default width)", [],
         b"one\r\n\r\ntwo\r\n", lines("one", marker(34), "two")),
    fold("width 2 splits into single letters and '-'", ["-2"], b"abc\r\n", lines("a-", "bc")),
    fold("width 998 is the widest; its marker is 998 characters", ["-998"], b"\r\n", lines(marker(998))),
    fold("a line of spaces wraps after width + 1 spaces", ["-4"], b"       \r\n", lines("     ", "  ")),
    # --- titles ----------------------------------------------------------------------------
    fold("titles are copied unchanged; one longer than the width is reported by its line number", [],
         ("intro line\r\n(" + "G" * 49 + "\r\n[" + "S" * 33 + "\r\n  (not a title " + W40 + "\r\n").encode(),
         lines("intro line", "(" + "G" * 49, "[" + "S" * 33, "  (not a title " + W40[:18] + "-", W40[18:]),
         stderr=title_warning(2, 34)),
    # --- line ends and the end of the input ------------------------------------------------
    fold("LF alone ends a line like CR LF; a lone CR is text", [], b"a\rb c\nd\r\n", lines("a\rb c", "d")),
    fold("input ending with a line break: no empty-line marker after the last line", [],
         b"abc\r\n", lines("abc")),
    fold("input ending without a line break: the last line still comes out", [], b"abc", lines("abc")),
    fold("an empty line at the end stays a marker", [], b"abc\r\n\r\n", lines("abc", marker(34))),
    fold("an empty input gives an empty output", [], b"", b""),
    # --- limits ----------------------------------------------------------------------------
    fold("a line of 50000 bytes is read whole", [], b"(" + b"x" * 49999 + b"\r\n", lines("(" + "x" * 49999),
         stderr=title_warning(1, 34)),
    fold("a longer line is cut after 50000 bytes; its rest is the next line", [],
         b"first\r\n(" + b"x" * 50001 + b"\r\n", lines("first", "(" + "x" * 49999, "xx"),
         stderr=line_cut(1) + title_warning(2, 34)),
    fold("characters beyond 200 in a word are dropped, each reported", [],
         (W203 + " end\r\n").encode(),
         lines(*[W203[i:i + 33] + "-" for i in range(0, 198, 33)], W203[198:200] + " end"),
         stderr=word_dropped(1, 3)),
    fold("a full word also drops its space and runs into the next word", ["-500"],
         ("one\r\n" + W205 + " next\r\n").encode(), lines("one", W205[:200] + "next"),
         stderr=word_dropped(2, 6)),
    # --- command line ----------------------------------------------------------------------
    Case("no arguments: usage, exit 0", [], stdout=USAGE, code=0),
    Case("only a width: usage, exit 0", ["-20"], stdout=USAGE, code=0),
    Case("'-4x' is a bad option: usage, exit 1, nothing written", ["-4x", "in.dat", "out.dat"],
         {"in.dat": b"text\r\n"}, absent=["out.dat"], stdout=USAGE, code=1),
    *[Case(f"width '{w}' is refused: usage, exit 1", [w, "in.dat", "out.dat"], {"in.dat": b"text\r\n"},
           absent=["out.dat"], stdout=USAGE, code=1)
      for w in ["-", "-0", "-1", "-999", "-123456789012345678901234567890"]],
    Case("'-40' anywhere sets the width; a later width wins", ["-10", "in.dat", "-40", "out.dat"],
         {"in.dat": (W40 + " z\r\n").encode()}, {"out.dat": lines(W40 + " ", "z")}, stdout=DONE),
    Case("the last output name wins", ["in.dat", "one.dat", "two.dat"], {"in.dat": b"abc\r\n"},
         {"two.dat": lines("abc")}, absent=["one.dat"], stdout=DONE),
    Case("without an output file the text goes to standard output", ["-10", "in.dat"],
         {"in.dat": b"abcdef ghijk\r\n(" + b"T" * 12 + b"\r\n"}, stdout=lines("abcdef ", "ghijk", "(" + "T" * 12),
         stderr=title_warning(2, 10)),
    Case("file names longer than 207 characters work", [LONG_IN, LONG_OUT], {LONG_IN: b"abc\r\n"},
         {LONG_OUT: lines("abc")}, stdout=DONE),
    # --- files that cannot be used -----------------------------------------------------------
    Case("a missing input is reported; no output file is made", ["missing.dat", "out.dat"],
         absent=["out.dat"], stdout=lines("Couldn't open file for reading. (missing.dat)"), code=1),
    Case("a folder as input is reported like a missing file", ["adir", "out.dat"], {"adir/x.dat": b"x"},
         absent=["out.dat"], stdout=lines("Couldn't open file for reading. (adir)"), code=1),
    Case("an output that cannot be created is reported", ["in.dat", "nodir/out.dat"], {"in.dat": b"abc\r\n"},
         stdout=lines("Couldn't open file for writing. (nodir/out.dat)"), code=1),
    Case("the input named as output is refused and stays as it was", ["in.dat", "./in.dat"],
         {"in.dat": b"some text\r\n"}, {"in.dat": b"some text\r\n"},
         stdout=lines("Couldn't open file for writing. (./in.dat)"), code=1),
    Case("an output that fails while writing is reported, not completed", ["in.dat", "/dev/full"],
         {"in.dat": b"abc\r\n" * 40000}, stdout=lines("Couldn't write file. (/dev/full)"), code=1),
]


def show(data, limit=600):
    text = repr(data)
    return text if len(text) <= limit else text[:limit] + f"... ({len(data)} bytes)"


def run_case(command, case, launched):
    problems = []
    with tempfile.TemporaryDirectory(prefix="linefold-") as folder:
        for name, data in case.files.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        env = dict(os.environ, WINE_TIMEOUT="30")
        for attempt in range(3):
            try:
                result = subprocess.run(command + case.args, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                        capture_output=True, timeout=45)
            except subprocess.TimeoutExpired:
                # A Wine process start can hang under load as it can fail (below); a hang of the
                # program itself hangs every attempt.
                if attempt == 2:
                    return ["did not end within 45 s, three times"]
                print(f"     (no end within 45 s; attempt {attempt + 2})")
                continue
            # Now and then Wine fails to set up a new process ("failed to map the shared user
            # data", silent with WINEDEBUG=-all) and ends with 1 before the program runs.
            # linefold itself never ends with 1 without a message on standard output.
            if not (launched and result.returncode == 1 and not result.stdout and not result.stderr):
                break
            print(f"     (Wine did not start the program; attempt {attempt + 2})")
        for what, got, want in [("exit code", result.returncode, case.code),
                                ("standard output", result.stdout, case.stdout),
                                ("standard error", result.stderr, case.stderr)]:
            if got != want:
                problems.append(f"{what}: got {show(got)}, expected {show(want)}")
        for name, want in case.expect_files.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                problems.append(f"{name} was not written")
                continue
            with open(path, "rb") as f:
                got = f.read()
            if got != want:
                problems.append(f"{name}: got {show(got)}, expected {show(want)}")
        for name in case.absent:
            if os.path.exists(os.path.join(folder, name)):
                problems.append(f"{name} should not exist")
    return problems


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    command = [os.path.abspath(a) if os.path.exists(a) else a for a in sys.argv[1:]]
    failed = 0
    start = time.time()
    for case in CASES:
        began = time.time()
        problems = run_case(command, case, launched=len(command) > 1)
        print(("FAIL " if problems else "ok   ") + f"{time.time() - began:5.2f} s  " + case.name)
        for p in problems:
            print("     " + p)
        failed += bool(problems)
    print(f"{len(CASES) - failed} of {len(CASES)} cases passed in {time.time() - start:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
