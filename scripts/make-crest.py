#!/usr/bin/env python3
"""Draws the default console background data/crest.bmp: 256 x 256, 256 colours.

A dark vertical gradient framed by a steel-blue border, a line under the two header rows and a
small shield in the header's right corner. Columns 96 to 127 are plain gradient: the wide console
repeats them. No pixel is RGB(1,1,1), the colour the overlay shows as transparent.
Run from the repository root: scripts/make-crest.py
"""
import struct

W = H = 256
FRAME, INNER, RULE, SHIELD, SHIELD_EDGE, STAR = range(128, 134)

palette = []
for i in range(128):  # the gradient, top (0) to bottom (127)
    t = i / 127
    palette.append((round(20 - 12 * t), round(32 - 20 * t), round(60 - 34 * t)))
palette += [(78, 116, 168), (36, 54, 88), (96, 136, 190), (40, 64, 120), (150, 180, 220), (226, 200, 110)]
palette += [(0, 0, 0)] * (256 - len(palette))
assert (1, 1, 1) not in palette


def inside_shield(x, y):
    """A shield 30 wide and 26 high with its top-left at (216, 4)."""
    u, v = x - 216, y - 4
    if not (0 <= u < 30 and 0 <= v < 26):
        return False
    if v < 14:
        return True
    half = 15 * (26 - v) / 12  # the point at the bottom
    return abs(u + 0.5 - 15) <= half


def star(x, y):
    u, v = x - 231, y - 15
    return (abs(u) <= 1 and abs(v) <= 6) or (abs(v) <= 1 and abs(u) <= 6) or (abs(u) == abs(v) and abs(u) <= 3)


pixels = []
for y in range(H):
    row = []
    for x in range(W):
        c = y * 127 // (H - 1)
        if x < 2 or x > 253 or y < 2 or y > 253:
            c = FRAME
        elif x == 3 or x == 252 or y == 3 or y == 252:
            c = INNER
        elif y in (33, 34) and 6 <= x <= 249:
            c = RULE
        elif inside_shield(x, y):
            edge = not all(inside_shield(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            c = SHIELD_EDGE if edge else (STAR if star(x, y) else SHIELD)
        row.append(c)
    pixels.append(row)

for y in range(H):  # the wide console's strip must be plain
    assert len({pixels[y][x] for x in range(96, 128)}) == 1

table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
body = b"".join(bytes(pixels[y]) for y in reversed(range(H)))  # rows bottom-up
offset = 14 + 40 + len(table)
header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(body), 2835, 2835, 256, 0)
with open("data/crest.bmp", "wb") as f:
    f.write(header + info + table + body)
