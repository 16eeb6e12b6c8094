#!/usr/bin/env python3
"""Draws the program's own resource images as pixel art and writes them next to
this script: the property grid's toolbar bitmaps (categorized.bmp, sorted.bmp,
16 x 16, magenta transparent), its sizing cursors (divider.cur, splitter.cur)
and the program icon (lintaro.ico: 16, 24 and 32 pixels).
Run it again after changing a picture; the build embeds the files."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)


def bmp(pixels):
    """A 24-bit bottom-up BMP file of rows of (r, g, b)."""
    h, w = len(pixels), len(pixels[0])
    stride = (w * 3 + 3) & ~3
    body = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        body += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(body), 0, 0, 54) + info + body


def dib32(pixels):
    """An icon image: 32-bit BGRA rows bottom-up, then the AND mask (1 = transparent)."""
    h, w = len(pixels), len(pixels[0])
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    stride = ((w + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return info + colour + mask


def dib1(rows):
    """A monochrome cursor image from rows of '#' black, 'o' white, '.' transparent."""
    h, w = len(rows), len(rows[0])
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    stride = ((w + 31) // 32) * 4
    xor, mask = b"", b""
    for row in reversed(rows):
        x_bits, m_bits = bytearray(stride), bytearray(stride)
        for x, c in enumerate(row):
            if c == "o":
                x_bits[x // 8] |= 0x80 >> (x % 8)
            if c == ".":
                m_bits[x // 8] |= 0x80 >> (x % 8)
        xor += bytes(x_bits)
        mask += bytes(m_bits)
    return info + palette + xor + mask


def icon_file(images, cursor=False, hotspot=(0, 0)):
    """An .ico or .cur file of (width, height, dib) images."""
    head = struct.pack("<HHH", 0, 2 if cursor else 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for w, h, dib in images:
        a, b = (hotspot if cursor else (1, 32))
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, a, b, len(dib), offset + len(data))
        data += dib
    return head + entries + data


def grid(art, colours, background):
    return [[colours.get(c, background) for c in line] for line in art]


# Categorized view: two groups, each a heading box with two indented rows.
CATEGORIZED = [
    "................",
    ".kkkkk..........",
    ".k.k.k.kkkkkkk..",
    ".kkkkk..........",
    "................",
    "....bb.bbbbbbb..",
    "................",
    "....bb.bbbbbbb..",
    "................",
    ".kkkkk..........",
    ".k.k.k.kkkkkkk..",
    ".kkkkk..........",
    "................",
    "....bb.bbbbbbb..",
    "................",
    "................",
]

# Alphabetical view: A over Z with a downward arrow beside them.
SORTED = [
    "................",
    "..bbb.......k...",
    ".b...b......k...",
    ".bbbbb......k...",
    ".b...b......k...",
    ".b...b......k...",
    "............k...",
    "............k...",
    ".kkkkk......k...",
    ".....k......k...",
    "....k.....kkkkk.",
    "...k.......kkk..",
    "..k.........k...",
    ".kkkkk..........",
    "................",
    "................",
]

TOOLBAR = {"k": (0, 0, 0), "b": (0, 0, 160)}


def sizing_cursor(vertical):
    """A two-headed arrow across a double bar, 32 x 32, hot spot at the centre."""
    rows = [["."] * 32 for _ in range(32)]

    def put(x, y, c):
        if vertical:
            x, y = y, x
        if rows[y][x] != "#":
            rows[y][x] = c

    # The bars.
    for y in range(9, 24):
        for x in (14, 17):
            put(x, y, "#")
        for x in (13, 15, 16, 18):
            put(x, y, "o")
    # The arrows along the other axis.
    for x in range(6, 26):
        put(x, 16, "#")
        put(x, 15, "o")
        put(x, 17, "o")
    for i in range(1, 5):
        for d in range(-i, i + 1):
            put(5 + i, 16 + d, "#")
            put(26 - i, 16 + d, "#")
        put(5 + i, 16 - i - 1, "o")
        put(5 + i, 16 + i + 1, "o")
        put(26 - i, 16 - i - 1, "o")
        put(26 - i, 16 + i + 1, "o")
    return ["".join(r) for r in rows]


def app_icon(size):
    """A menu bar with an open pop-up: the program's subject."""
    clear, blue, dark, white, orange = (0, 0, 0, 0), (40, 90, 170, 255), (20, 40, 90, 255), (255, 255, 255, 255), (255, 128, 0, 255)
    px = [[clear] * size for _ in range(size)]
    s = size / 32.0

    def box(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1)):
            for x in range(int(x0 * s), max(int(x1 * s), int(x0 * s) + 1)):
                if 0 <= x < size and 0 <= y < size:
                    px[y][x] = c

    box(1, 3, 31, 12, dark)      # the bar
    box(2, 4, 30, 11, blue)
    for x in (4, 13, 22):        # three items
        box(x, 7, x + 6, 8, white)
    box(12, 12, 29, 30, dark)    # the pop-up under the second item
    box(13, 12, 28, 29, white)
    for y in (15, 20, 25):
        box(15, y, 26, y + 1, blue)
    box(13, 18, 28, 23, orange)  # the selected entry
    box(15, 20, 26, 21, white)
    return px


def main():
    files = {
        "categorized.bmp": bmp(grid(CATEGORIZED, TOOLBAR, MAGENTA)),
        "sorted.bmp": bmp(grid(SORTED, TOOLBAR, MAGENTA)),
        "divider.cur": icon_file([(32, 32, dib1(sizing_cursor(False)))], cursor=True, hotspot=(16, 16)),
        "splitter.cur": icon_file([(32, 32, dib1(sizing_cursor(True)))], cursor=True, hotspot=(16, 16)),
        "lintaro.ico": icon_file([(n, n, dib32(app_icon(n))) for n in (16, 24, 32)]),
    }
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
