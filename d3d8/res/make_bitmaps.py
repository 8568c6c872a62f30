#!/usr/bin/env python3
"""Draws the proxy's splash bitmaps (200 x 100, 8 bits a pixel) into the folder given.

splash_start.bmp   (resource 109): night-blue sky, stars and a ringed planet; the version text is
                   drawn over its lower left at run time.
splash_missing.bmp (resource 128): the same sky in dark red with a broken ring: the system's
                   Direct3D 8 library could not be loaded.
"""
import math
import os
import random
import struct
import sys

W, H = 200, 100


def palette_for(base, accent):
    """256 entries: 0..191 a gradient from black to `base`, 192..255 a ramp from `base` to `accent`."""
    pal = []
    for i in range(192):
        t = i / 191
        pal.append(tuple(int(c * t) for c in base))
    for i in range(64):
        t = i / 63
        pal.append(tuple(int(b + (a - b) * t) for b, a in zip(base, accent)))
    return pal


def draw(kind):
    rnd = random.Random(109 if kind == "start" else 128)
    pix = [[0] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            pix[y][x] = 40 + int(110 * (1 - y / H) * (0.6 + 0.4 * x / W))
    for _ in range(70):  # stars
        x, y = rnd.randrange(W), rnd.randrange(H)
        pix[y][x] = 250 if rnd.random() < 0.3 else 230
    cx, cy, r = 150, 45, 26  # planet with a ring
    for y in range(H):
        for x in range(W):
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, dy)
            if d <= r:
                shade = max(0.0, (-dx - dy) / (1.5 * r) + 0.55)
                pix[y][x] = 192 + min(63, int(63 * shade))
            ring = math.hypot(dx, dy * 3.2)
            broken = kind == "missing" and 0 < dx < 22
            if 34 <= ring <= 40 and not (d <= r and dy < 0) and not broken:
                pix[y][x] = 245
    for y in range(66, 98):  # a darker band under the version text
        for x in range(6, 96):
            pix[y][x] = 20
    return pix


def write_bmp(path, pix, pal):
    stride = (W + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        data += bytes(pix[y]) + bytes(stride - W)
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in pal)
    off = 14 + len(header) + len(table)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off))
        f.write(header + table + data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "splash_start.bmp"), draw("start"), palette_for((60, 90, 200), (255, 240, 200)))
    write_bmp(os.path.join(out, "splash_missing.bmp"), draw("missing"), palette_for((170, 40, 40), (255, 220, 160)))


if __name__ == "__main__":
    main()
