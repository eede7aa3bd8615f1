#!/usr/bin/env python3
"""Writes program.ico beside this script: the programs' icon, a body plan (a
hull's sections, the fore half on the right, the aft half on the left) with
its waterline on a light tile, at 16, 32 and 48 pixels as bitmaps and at 256
as a PNG (as Windows takes its large icons, for Explorer's large views and
high-DPI screens), drawn by this script alone so that the same script gives
the same bytes.

    python3 runtime/windows/resources/make_icon.py
"""

import os
import struct
import zlib

SIZES = (16, 32, 48)
PNG_SIZE = 256
SAMPLES = 4  # per pixel side, for smooth edges
TILE = (0xF4, 0xF7, 0xFB)
LINES = (0x1F, 0x3A, 0x6B)
WATER = (0x2E, 0x86, 0xC8)


def inside_tile(x, y):
    """The tile: a square from 0.04 to 0.96 with corners of radius 0.16."""
    r, lo, hi = 0.16, 0.04, 0.96
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return lo <= x <= hi and lo <= y <= hi and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def section(t, fullness):
    """The half-breadth of a section at height t (0 keel, 1 deck)."""
    return 0.36 * (1 - (1 - t) ** fullness)


def ink(x, y, width):
    """The colour at (x, y), 0..1 from the top left, or None for the tile."""
    keel, deck, middle = 0.82, 0.22, 0.5
    stroke = max(0.035, 1.2 / width)
    if abs(y - 0.42) < stroke / 2 and 0.12 < x < 0.88:
        return WATER
    if abs(x - middle) < stroke / 2 and deck < y < keel:
        return LINES
    if deck <= y <= keel:
        t = (keel - y) / (keel - deck)
        side = 1 if x > middle else -1
        for fullness in (2.0, 4.0, 9.0):
            # Finer sections for the aft half, fuller ones for the fore.
            f = fullness if side > 0 else fullness * 0.6
            edge = middle + side * section(t, f)
            if abs(x - edge) < stroke / 2:
                return LINES
    return None


def pixel(px, py, size):
    """Blended BGRA of one pixel."""
    red = green = blue = alpha = 0.0
    n = SAMPLES * SAMPLES
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / size
            y = (py + (sy + 0.5) / SAMPLES) / size
            if not inside_tile(x, y):
                continue
            colour = ink(x, y, size) or TILE
            red += colour[0]
            green += colour[1]
            blue += colour[2]
            alpha += 1
    if alpha == 0:
        return bytes(4)
    return bytes((round(blue / alpha), round(green / alpha), round(red / alpha), round(255 * alpha / n)))


def image(size):
    """One icon image: a 32-bit DIB, bottom row first, then the AND mask."""
    rows = [b"".join(pixel(px, py, size) for px in range(size)) for py in range(size)]
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = ((size + 31) // 32) * 4
    return header + b"".join(reversed(rows)) + bytes(mask_row * size)


def png(size):
    """One icon image as a PNG: 8-bit RGBA, rows unfiltered, at zlib's best."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b""
    for py in range(size):
        rows += b"\0"
        for px in range(size):
            blue, green, red, alpha = pixel(px, py, size)
            rows += bytes((red, green, blue, alpha))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    sizes = SIZES + (PNG_SIZE,)
    images = [image(size) for size in SIZES] + [png(PNG_SIZE)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        # A width or height of 256 is written as 0.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "program.ico"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
