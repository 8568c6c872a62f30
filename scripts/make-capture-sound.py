#!/usr/bin/env python3
"""Makes the screen capture's shutter sound vextapro/app/capture.wav: 8-bit mono, 11025 Hz, 0.12 s.

Two short clicks of decaying noise (the shutter opening and closing), from a fixed seed, so that
every run gives the same file. Run from the repository root: scripts/make-capture-sound.py
"""
import random
import struct

RATE = 11025
rng = random.Random(1955)
samples = []
for start, length, loud in ((0.0, 0.035, 1.0), (0.06, 0.05, 0.7)):
    begin = int(start * RATE)
    while len(samples) < begin:
        samples.append(0.0)
    n = int(length * RATE)
    for i in range(n):
        samples.append(loud * (1 - i / n) ** 3 * rng.uniform(-1, 1))
samples += [0.0] * int(0.01 * RATE)
data = bytes(max(0, min(255, round(128 + 110 * s))) for s in samples)
header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
with open("vextapro/app/capture.wav", "wb") as f:
    f.write(header + fmt + b"data" + struct.pack("<I", len(data)) + data)
