#!/usr/bin/env python3
"""Draws the skin grid's favourite star, on and off, as PNG files into base/.

Usage: make_grid_images.py [OUTPUT_FOLDER]   (default: base/ beside this script)

Standard library only, like the pager's faces (make_pager_images.py), so the
shipped files can always be made again.
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source folders clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_pager_images import SIZE, inside_triangle, write_png  # noqa: E402

ON = (0xF2, 0xB1, 0x1A)
OFF = (0xFF, 0xFF, 0xFF)
EDGE = (0x6A, 0x58, 0x20)


def star_triangles(scale):
    """The star as a fan of triangles around the centre of the 16 x 16 box."""
    cx, cy = SIZE / 2, SIZE / 2 + 0.5
    points = []
    for i in range(10):
        radius = (7.5 if i % 2 == 0 else 3.1) * scale
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return [((cx, cy), points[i], points[(i + 1) % 10]) for i in range(10)]


def star(fill, fill_alpha):
    outer, inner = star_triangles(1.0), star_triangles(0.72)
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            edge = body = 0
            for sy in range(4):
                for sx in range(4):
                    x, y = px + (sx + 0.5) / 4, py + (sy + 0.5) / 4
                    if any(inside_triangle(x, y, *t) for t in inner):
                        body += 1
                    elif any(inside_triangle(x, y, *t) for t in outer):
                        edge += 1
            alpha = (edge * 255 + body * fill_alpha) // 16
            colour = fill if body >= edge else EDGE
            row += bytes(colour) + bytes([alpha])
        rows.append(bytes(row))
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'base')
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, 'favorite_on.png'), star(ON, 255))
    write_png(os.path.join(folder, 'favorite_off.png'), star(OFF, 200))


if __name__ == '__main__':
    main()
