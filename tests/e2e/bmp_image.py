"""The pixels of a BMP file (24 or 32 bits a pixel, rows either way up), for the end-to-end
scripts: from bmp_image import load (the scripts put this folder on PYTHONPATH)."""
import struct


def load(path):
    """(width, height, at): at(x, y) is the (r, g, b) of the pixel x from the left, y from the top."""
    data = open(path, "rb").read()
    off, = struct.unpack_from("<I", data, 10)
    w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
    stride = (w * bpp + 31) // 32 * 4

    def at(x, y):
        row = y if h < 0 else abs(h) - 1 - y
        p = off + row * stride + x * bpp // 8
        return data[p + 2], data[p + 1], data[p]

    return w, abs(h), at


def channels(path):
    """The rows from the top, each as (red, green, blue): three byte strings, one byte a pixel."""
    data = open(path, "rb").read()
    off, = struct.unpack_from("<I", data, 10)
    w, h, _, bpp = struct.unpack_from("<iiHH", data, 18)
    stride = (w * bpp + 31) // 32 * 4
    step = bpp // 8
    rows = []
    for y in range(abs(h)):
        row = y if h < 0 else abs(h) - 1 - y
        line = data[off + row * stride:off + row * stride + w * step]
        rows.append((line[2::step], line[1::step], line[0::step]))
    return rows
