#!/usr/bin/env python3
"""Writes the placeholder icon ICON_LINTARO as the two resources a group icon
consists of: the group (type 14) and its one 24 x 24, 24-bit image (type 3).

    make_icon.py GROUP_FILE IMAGE_FILE
"""
import struct
import sys

# A menu bar with its middle item opened: a drop-down under it.
ART = [
    "........................",
    "........................",
    "........................",
    "BBBBBBBBBBBBBBBBBBBBBBBB",
    "BBBBBBBOOOOOOOOOOOBBBBBB",
    "BWWWWBBOWWWWWWWWWOBWWWWB",
    "BBBBBBBOOOOOOOOOOOBBBBBB",
    "BBBBBBBOOOOOOOOOOOBBBBBB",
    ".......GGGGGGGGGGG......",
    ".......GLLLLLLLLLG......",
    ".......GLBBBBBBBLG......",
    ".......GLLLLLLLLLG......",
    ".......GLBBBBBLLLG......",
    ".......GLLLLLLLLLG......",
    ".......GLBBBBBBLLG......",
    ".......GLLLLLLLLLG......",
    ".......GLBBBBBBBLG......",
    ".......GLLLLLLLLLG......",
    ".......GLBBBBLLLLG......",
    ".......GLLLLLLLLLG......",
    ".......GGGGGGGGGGG......",
    "........................",
    "........................",
    "........................",
]
COLOURS = {  # red, green, blue
    "B": (0x1F, 0x4E, 0x99),
    "W": (0xFF, 0xFF, 0xFF),
    "O": (0xF3, 0x92, 0x00),
    "G": (0x80, 0x80, 0x80),
    "L": (0xEE, 0xF3, 0xFA),
}
SIZE = 24


def image():
    assert len(ART) == SIZE and all(len(row) == SIZE for row in ART)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 24, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    for row in reversed(ART):  # bottom-up, as bitmaps are stored
        for ch in row:
            red, green, blue = COLOURS.get(ch, (0, 0, 0))
            colour += bytes((blue, green, red))
        bits = 0
        for ch in row:
            bits = (bits << 1) | (1 if ch == "." else 0)
        mask += struct.pack(">I", bits << 8)  # 24 bits, padded to a 32-bit row
    return header + bytes(colour) + bytes(mask)


def group(image_size):
    # One entry: 24 x 24, no palette, 1 plane, 24 bits, its size, image id 1.
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", SIZE, SIZE, 0, 0, 1, 24, image_size, 1)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data = image()
    with open(sys.argv[1], "wb") as out:
        out.write(group(len(data)))
    with open(sys.argv[2], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
