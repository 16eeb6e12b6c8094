#!/usr/bin/env python3
"""Draws the pager's button faces and writes them as PNG files into base/.

Usage: make_pager_images.py [OUTPUT_FOLDER]   (default: base/ beside this script)

Standard library only: each face is a few triangles and bars, sampled 4 x 4
per pixel for smooth edges, and written by the tree's PNG writer
(scripts/imagefiles.py), so the shipped files can always be made again.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folders clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'scripts'))

from imagefiles import PNG_RGBA, png_bytes  # noqa: E402

SIZE = 16
ON = (0x2E, 0x4A, 0x70)
OFF = (0xA8, 0xB0, 0xBC)


def inside_triangle(x, y, a, b, c):
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    d1, d2, d3 = side(a, b, (x, y)), side(b, c, (x, y)), side(c, a, (x, y))
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def shapes(kind):
    """Triangles and bars (x0, y0, x1, y1) in a 16 x 16 box, for a face pointing right or left."""
    left = kind in ('first', 'previous')
    tris, bars = [], []
    if kind in ('previous', 'next'):
        tris.append(((5.0, 3.5), (11.5, 8.0), (5.0, 12.5)))
    else:
        tris.append(((3.5, 3.5), (10.0, 8.0), (3.5, 12.5)))
        bars.append((10.5, 3.5, 12.5, 12.5))
    if left:  # mirror
        tris = [tuple((SIZE - x, y) for x, y in t) for t in tris]
        bars = [(SIZE - x1, y0, SIZE - x0, y1) for x0, y0, x1, y1 in bars]
    return tris, bars


def face(kind, colour):
    tris, bars = shapes(kind)
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    x, y = px + (sx + 0.5) / 4, py + (sy + 0.5) / 4
                    if any(inside_triangle(x, y, *t) for t in tris) or \
                            any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in bars):
                        hits += 1
            row += bytes(colour) + bytes([hits * 255 // 16])
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    with open(path, 'wb') as out:
        out.write(png_bytes(SIZE, SIZE, PNG_RGBA, rows))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'base')
    os.makedirs(folder, exist_ok=True)
    for kind in ('first', 'previous', 'next', 'last'):
        write_png(os.path.join(folder, 'pager_%s.png' % kind), face(kind, ON))
        write_png(os.path.join(folder, 'pager_%s_off.png' % kind), face(kind, OFF))


if __name__ == '__main__':
    main()
