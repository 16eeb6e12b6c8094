#!/usr/bin/env python3
"""Writes the small image files the image tests load. PNG and GIF come from
the tree's writer (scripts/imagefiles.py), BMP is written here byte by byte;
the JPEG comes from ImageMagick's convert.
Run from anywhere: python3 make_fixtures.py"""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folders clean
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts"))

from imagefiles import PNG_INDEXED, PNG_RGB, PNG_RGBA, gif_bytes, png_bytes  # noqa: E402


# 6 x 4, straight alpha: opaque, clear, half, opaque, quarter, nearly opaque columns.
ALPHAS = [255, 0, 128, 255, 64, 200]


def rgba_pixel(x, y):
    return (40 * x + 10, 60 * y + 20, 200 - 30 * x, ALPHAS[x])


def rgba_png():
    rows = [[c for x in range(6) for c in rgba_pixel(x, y)] for y in range(4)]
    return png_bytes(6, 4, PNG_RGBA, rows)


def rgb_png():
    rows = [[c for x in range(5) for c in (50 * x, 80 * y, 255 - 50 * x)] for y in range(3)]
    return png_bytes(5, 3, PNG_RGB, rows)


def quad_png():
    # red green / blue white, opaque
    rows = [[255, 0, 0, 255, 0, 255, 0, 255], [0, 0, 255, 255, 255, 255, 255, 255]]
    return png_bytes(2, 2, PNG_RGBA, rows)


# Four colours; index 0 fully transparent, index 1 half transparent.
PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
INDEXES = [[0, 1, 2, 3], [3, 2, 1, 0]]


def palette_png():
    return png_bytes(4, 2, PNG_INDEXED, INDEXES, PALETTE, [0, 128])


def palette_gif():
    # A full 256-entry table: 8-bit codes, the widest a GIF has.
    return gif_bytes(INDEXES, PALETTE + [(0, 0, 0)] * 252, transparent=0)


def palette_bmp():
    width, height = 4, 2
    stride = 4  # 4 one-byte indexes per row, already a multiple of 4
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    pixels = b"".join(bytes(INDEXES[y]) for y in reversed(range(height)))  # bottom-up
    offset = 14 + 40 + len(table)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 4, 0)
    assert len(pixels) == stride * height
    return header + info + table + pixels


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    write("rgba.png", rgba_png())
    write("rgb.png", rgb_png())
    write("quad.png", quad_png())
    write("palette.png", palette_png())
    write("palette.gif", palette_gif())
    write("palette.bmp", palette_bmp())
    # 16 x 8 of two flat 8 x 8 blocks, so the JPEG keeps its colours closely.
    ppm = b"P6 16 8 255\n" + b"".join(
        bytes((200, 40, 40)) if x < 8 else bytes((40, 40, 200)) for y in range(8) for x in range(16))
    subprocess.run(["convert", "ppm:-", "-quality", "95", "-type", "TrueColor",
                    os.path.join(HERE, "photo.jpg")], input=ppm, check=True)


if __name__ == "__main__":
    main()
