#!/usr/bin/env python3
"""Draws the proxy's bitmap resources into the folder given. Our own pictures, made here.

splash_start.bmp   (109) 200 x 100, 8 bits: night-blue sky, stars and a ringed planet; the version
                         text is drawn over its lower left at run time.
splash_missing.bmp (128) the same sky in dark red with a broken ring: the system's Direct3D 8
                         library could not be loaded.
sign_copy.bmp      (119) 64 x 256, 8 bits: five vertical signs, one per screen size, for the
                         fail-safe copy to the left screen edge. White is the colour key (copied
                         as black).
sign_strip.bmp     (120) 128 x 128, 8 bits: five horizontal signs, one per screen size, for the
                         sprite at the top of the screen. White is transparent.
scan_active.bmp    (121) 128 x 64, 8 bits: a radar sweep and "SCAN ACTIVE". Black is transparent.
cube.bmp           (125) 32 x 32, 24 bits: a face of the turning scan cube.
bulb.bmp           (126) 65 x 65, 24 bits: the headlight bulb's glow. Black is transparent.

The sign rectangles below are the places the proxy takes its signs from; change them together.
"""
import math
import os
import random
import struct
import sys

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

# Where the proxy takes each sign from: (left, top, right, bottom), right and bottom exclusive.
SIGN_STRIP_RECTS = [(0, 0, 64, 8), (0, 9, 128, 25), (0, 26, 128, 42), (0, 43, 128, 59), (0, 60, 128, 76)]
SIGN_COPY_RECTS = [(0, 134, 8, 255), (7, 102, 17, 255), (16, 83, 27, 255), (26, 36, 39, 255), (38, 4, 54, 255)]

# A 3 x 5 pixel font for the few letters the pictures use.
FONT = {
    "A": ["010", "101", "111", "101", "101"],
    "C": ["011", "100", "100", "100", "011"],
    "E": ["111", "100", "110", "100", "111"],
    "I": ["111", "010", "010", "010", "111"],
    "N": ["101", "111", "111", "111", "101"],
    "O": ["010", "101", "101", "101", "010"],
    "P": ["110", "101", "110", "100", "100"],
    "R": ["110", "101", "110", "101", "101"],
    "S": ["011", "100", "010", "001", "110"],
    "T": ["111", "010", "010", "010", "010"],
    "V": ["101", "101", "101", "101", "010"],
    "X": ["101", "101", "010", "101", "101"],
}


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, l, t, r, b, c):
        for y in range(t, b):
            for x in range(l, r):
                self.put(x, y, c)

    def text(self, x, y, s, c, scale=1, vertical=False):
        """Letters of FONT with their top-left at (x, y), side by side or stacked."""
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c)
            if vertical:
                y += 6 * scale
            else:
                x += 4 * scale


def shade(c, t):
    return tuple(max(0, min(254, round(v * t))) for v in c)


def write_bmp8(path, canvas, palette=None):
    """An 8-bit BMP; without a palette, one is made of the colours used (at most 256)."""
    if palette is None:
        palette = sorted({c for row in canvas.px for c in row})
    assert len(palette) <= 256, (path, len(palette))
    index = {c: i for i, c in enumerate(palette)}
    table = palette + [BLACK] * (256 - len(palette))
    stride = (canvas.w + 3) & ~3
    data = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = canvas.px[y]
        data += bytes(row[x] if isinstance(row[x], int) else index[row[x]] for x in range(canvas.w))
        data += bytes(stride - canvas.w)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in table)
    off = 14 + len(header) + len(colours)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off))
        f.write(header + colours + data)


def write_bmp24(path, canvas):
    stride = (canvas.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        for (r, g, b) in canvas.px[y]:
            data += bytes((b, g, r))
        data += bytes(stride - canvas.w * 3)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    off = 14 + len(header)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off))
        f.write(header + data)


# ---- splashes (109, 128) ---------------------------------------------------------------------

SPLASH_W, SPLASH_H = 200, 100


def splash_palette(base, accent):
    """256 entries: 0..191 a gradient from black to `base`, 192..255 a ramp from `base` to `accent`."""
    pal = []
    for i in range(192):
        t = i / 191
        pal.append(tuple(int(c * t) for c in base))
    for i in range(64):
        t = i / 63
        pal.append(tuple(int(b + (a - b) * t) for b, a in zip(base, accent)))
    return pal


def draw_splash(kind):
    rnd = random.Random(109 if kind == "start" else 128)
    c = Canvas(SPLASH_W, SPLASH_H, 0)
    for y in range(SPLASH_H):
        for x in range(SPLASH_W):
            c.px[y][x] = 40 + int(110 * (1 - y / SPLASH_H) * (0.6 + 0.4 * x / SPLASH_W))
    for _ in range(70):  # stars
        x, y = rnd.randrange(SPLASH_W), rnd.randrange(SPLASH_H)
        c.px[y][x] = 250 if rnd.random() < 0.3 else 230
    cx, cy, r = 150, 45, 26  # planet with a ring
    for y in range(SPLASH_H):
        for x in range(SPLASH_W):
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, dy)
            if d <= r:
                light = max(0.0, (-dx - dy) / (1.5 * r) + 0.55)
                c.px[y][x] = 192 + min(63, int(63 * light))
            ring = math.hypot(dx, dy * 3.2)
            broken = kind == "missing" and 0 < dx < 22
            if 34 <= ring <= 40 and not (d <= r and dy < 0) and not broken:
                c.px[y][x] = 245
    c.rect(6, 66, 96, 98, 20)  # a darker band under the version text
    return c


# ---- signs (119, 120) ------------------------------------------------------------------------

SIGN_BLUE = (28, 58, 128)
SIGN_RIM = (96, 150, 220)
SIGN_GOLD = (236, 204, 112)
SIGN_LETTERS = (250, 250, 244)  # the sprite tints red down to 70 %: near white shows pale cyan


def sign_band(c, l, t, r, b, word, scale):
    """A capsule of night blue with a light rim, a small gold planet at its left and the word."""
    h = b - t
    for y in range(t, b):
        for x in range(l, r):
            # Rounded ends: the corners stay background.
            ex = min(x - l, r - 1 - x)
            ey = min(y - t, b - 1 - y)
            if ex < 2 and ey < 2 - ex:
                continue
            rim = ex == 0 or ey == 0
            c.put(x, y, SIGN_RIM if rim else shade(SIGN_BLUE, 1.25 - 0.5 * (y - t) / h))
    cy = t + h // 2
    radius = max(1, h // 2 - 2)
    cx = l + 3 + radius
    for y in range(t + 1, b - 1):
        for x in range(l + 1, cx + radius + 2):
            d = math.hypot(x - cx, y - cy)
            if d <= radius:
                c.put(x, y, shade(SIGN_GOLD, 0.6 + 0.4 * (cx - x + cy - y) / (2 * radius + 1)))
    c.text(cx + radius + 3, t + (h - 5 * scale) // 2, word, SIGN_LETTERS, scale)


def draw_sign_strip():
    c = Canvas(128, 128, WHITE)
    for i, (l, t, r, b) in enumerate(SIGN_STRIP_RECTS):
        sign_band(c, l, t, r, b, "VXTP" if i == 0 else "VEXTA PRO".replace(" ", ""), 1 if i == 0 else 2)
    return c


def draw_sign_copy():
    c = Canvas(64, 256, WHITE)
    for i, (l, t, r, b) in enumerate(SIGN_COPY_RECTS):
        w = r - l
        for y in range(t, b):
            for x in range(l, r):
                edge = x in (l, r - 1)
                c.put(x, y, SIGN_RIM if edge else shade(SIGN_BLUE, 0.8 + 0.5 * (y - t) / (b - t)))
        scale = 1 if w < 12 else 2
        lx = l + (w - 3 * scale) // 2
        c.text(lx, t + 3, "VEXTA", SIGN_GOLD, scale, vertical=True)
        c.rect(l + 1, b - 4, r - 1, b - 2, SIGN_GOLD)  # a gold foot
    return c


# ---- scan picture (121) ----------------------------------------------------------------------

def draw_scan_active():
    c = Canvas(128, 64, BLACK)
    green, dim = (80, 236, 120), (24, 110, 52)
    cx, cy, r = 30, 32, 26
    for y in range(64):
        for x in range(64):
            d = math.hypot(x - cx, y - cy)
            angle = math.atan2(cy - y, x - cx)
            if abs(d - r) < 1.2 or abs(d - r * 0.55) < 0.8:
                c.put(x, y, dim)
            elif d < r and 0.0 <= angle <= 0.9:  # the sweep
                c.put(x, y, shade(green, 0.45 + 0.5 * angle / 0.9))
    c.rect(cx - 1, cy - 1, cx + 2, cy + 2, green)
    c.text(64, 12, "SCAN", green, 3)
    c.text(64, 36, "ACTIVE", dim, 2)
    return c


# ---- cube face (125) and bulb (126) ----------------------------------------------------------

def draw_cube_face():
    c = Canvas(32, 32, (0, 0, 0))
    for y in range(32):
        for x in range(32):
            edge = min(x, y, 31 - x, 31 - y)
            if edge < 2:
                c.px[y][x] = (220, 176, 64)
            else:
                c.px[y][x] = (20, 110 + 3 * y, 130 + 2 * x)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 15.5, y - 15.5)
            if 6 <= d <= 9:
                c.px[y][x] = (250, 236, 160)
    return c


def draw_bulb():
    c = Canvas(65, 65, BLACK)
    for y in range(65):
        for x in range(65):
            d = math.hypot(x - 32, y - 32)
            if d <= 30:
                t = (1 - d / 30) ** 0.6
                c.px[y][x] = tuple(max(1, round(v * t)) for v in (255, 246, 200))
    return c


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp8(os.path.join(out, "splash_start.bmp"), draw_splash("start"), splash_palette((60, 90, 200), (255, 240, 200)))
    write_bmp8(os.path.join(out, "splash_missing.bmp"), draw_splash("missing"), splash_palette((170, 40, 40), (255, 220, 160)))
    write_bmp8(os.path.join(out, "sign_copy.bmp"), draw_sign_copy())
    write_bmp8(os.path.join(out, "sign_strip.bmp"), draw_sign_strip())
    write_bmp8(os.path.join(out, "scan_active.bmp"), draw_scan_active())
    write_bmp24(os.path.join(out, "cube.bmp"), draw_cube_face())
    write_bmp24(os.path.join(out, "bulb.bmp"), draw_bulb())


if __name__ == "__main__":
    main()
