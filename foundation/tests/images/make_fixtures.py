#!/usr/bin/env python3
"""Writes the small image files the image tests load. PNG, GIF and BMP are
written here byte by byte; the JPEG comes from ImageMagick's convert.
Run from anywhere: python3 make_fixtures.py"""
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour_type, rows, palette=None, trns=None):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns:
        out += chunk(b"tRNS", bytes(trns))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    out += chunk(b"IDAT", zlib.compress(raw, 9))
    return out + chunk(b"IEND", b"")


# 6 x 4, straight alpha: opaque, clear, half, opaque, quarter, nearly opaque columns.
ALPHAS = [255, 0, 128, 255, 64, 200]


def rgba_pixel(x, y):
    return (40 * x + 10, 60 * y + 20, 200 - 30 * x, ALPHAS[x])


def rgba_png():
    rows = [[c for x in range(6) for c in rgba_pixel(x, y)] for y in range(4)]
    return png(6, 4, 6, rows)


def rgb_png():
    rows = [[c for x in range(5) for c in (50 * x, 80 * y, 255 - 50 * x)] for y in range(3)]
    return png(5, 3, 2, rows)


def quad_png():
    # red green / blue white, opaque
    rows = [[255, 0, 0, 255, 0, 255, 0, 255], [0, 0, 255, 255, 255, 255, 255, 255]]
    return png(2, 2, 6, rows)


# Four colours; index 0 fully transparent, index 1 half transparent.
PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
INDEXES = [[0, 1, 2, 3], [3, 2, 1, 0]]


def palette_png():
    return png(4, 2, 3, INDEXES, PALETTE, [0, 128])


def lzw_uncompressed(indexes):
    """GIF image data with 8-bit codes, a clear code before the table would
    need a tenth bit, so every pixel travels as its own literal."""
    clear, end = 256, 257
    codes = []
    for i, v in enumerate(indexes):
        if i % 250 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 255)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([8]) + blocks + b"\0"


def palette_gif():
    table = PALETTE + [(0, 0, 0)] * 252
    out = b"GIF89a" + struct.pack("<HHBBB", 4, 2, 0xF7, 0, 0)
    out += b"".join(bytes(c) for c in table)
    out += b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # graphic control: index 0 is transparent
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, 4, 2, 0)
    out += lzw_uncompressed([i for row in INDEXES for i in row])
    return out + b"\x3B"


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
