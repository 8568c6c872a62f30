#!/usr/bin/env python3
"""Draws the inventory add-on's icon depot_stock/app/depot_stock.ico: a supply crate.

Sizes 16, 32 and 48, 32 bits with alpha. A wooden crate with darker planks and a steel-blue
band across it, on a transparent ground.
Run from the repository root: scripts/make-depot-icon.py
"""
import struct

WOOD, PLANK, EDGE, BAND = (196, 140, 72), (160, 108, 52), (92, 58, 24), (78, 116, 168)


def pixel(x, y, n):
    """The colour (r, g, b, a) of pixel (x, y) of an n x n icon, y from the top."""
    m = max(1, n // 16)  # margin and line width
    if not (m <= x < n - m and 2 * m <= y < n - m):
        return (0, 0, 0, 0)
    if x in (m, n - m - 1) or y in (2 * m, n - m - 1):
        return EDGE + (255,)
    if abs(y - n // 2) < max(1, n // 12):
        return BAND + (255,)
    if (x - m) % max(3, n // 4) < m:
        return PLANK + (255,)
    return WOOD + (255,)


def image(n):
    rows = []
    for y in reversed(range(n)):  # bottom-up
        rows.append(b"".join(struct.pack("<BBBB", b, g, r, a) for r, g, b, a in (pixel(x, y, n) for x in range(n))))
    mask_stride = ((n + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(n)):
        row = bytearray(mask_stride)
        for x in range(n):
            if pixel(x, y, n)[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + bytes(mask)


sizes = [16, 32, 48]
images = [image(n) for n in sizes]
out = struct.pack("<HHH", 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
for n, data in zip(sizes, images):
    out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out += b"".join(images)
with open("depot_stock/app/depot_stock.ico", "wb") as f:
    f.write(out)
