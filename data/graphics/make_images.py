#!/usr/bin/env python3
"""Draws the stock menu images and writes them as GIF files.

Usage: make_images.py [OUTPUT_FOLDER]   (default: the folder of this script)

Standard library only: the pictures are drawn on small pixel grids and
encoded by the tree's GIF writer (scripts/imagefiles.py), so the shipped
files can always be made again from this script.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folders clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))

from imagefiles import gif_bytes  # noqa: E402

# ------------------------------------------------------------------- drawing


class Canvas:
    """A grid of colours; None is transparent."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [[None] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def triangle(self, cx, cy, size, direction, colour):
        """A filled arrow head of `size` rows pointing right, down, up or left."""
        for i in range(size):
            for j in range(-(size - 1 - i), size - i):
                if direction == "right":
                    self.set(cx + i, cy + j, colour)
                elif direction == "left":
                    self.set(cx - i, cy + j, colour)
                elif direction == "down":
                    self.set(cx + j, cy + i, colour)
                else:
                    self.set(cx + j, cy - i, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    self.set(x, y, colour)

    def encode(self):
        palette = []
        index = {}
        transparent = None
        rows = []
        for row in self.px:
            out = []
            for colour in row:
                if colour not in index:
                    index[colour] = len(palette)
                    palette.append(colour)
                out.append(index[colour])
            rows.append(out)
        if None in index:
            transparent = index[None]
            palette[transparent] = (255, 255, 255)
        if len(palette) < 2:
            palette.append((0, 0, 0))
        return gif_bytes(rows, palette, transparent)


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
LIGHT = (224, 224, 224)
DARK = (64, 64, 64)

# the coloured arrow styles, in the order of the style list (expn1 .. expn11)
ARROW_COLOURS = [
    (0, 0, 255),      # blue
    (220, 0, 0),      # red
    (230, 200, 0),    # yellow
    (0, 150, 0),      # green
    (128, 0, 160),    # purple
    (255, 140, 0),    # orange
    (255, 105, 180),  # pink
    (120, 220, 120),  # light green
    (110, 170, 240),  # light blue
    (30, 80, 220),    # blue
    (0, 0, 128),      # navy blue
]


def arrow(large, down, colour):
    """Pop-up arrow: pointing right for vertical menus, down for bars.
    8x8 or 16x16, the sizes the engine's icon column expects."""
    side = 16 if large else 8
    size = 5 if large else 3
    c = Canvas(side, side)
    mid = side // 2 - 1
    if down:
        c.triangle(mid, mid - size // 2, size, "down", colour)
    else:
        c.triangle(mid - size // 2, mid, size, "right", colour)
    return c


def scroll_arrow(up):
    c = Canvas(16, 8)
    c.triangle(8, 6 if up else 1, 5, "up" if up else "down", BLACK)
    return c


def spacer():
    return Canvas(1, 1)


# tree expand/collapse pairs: style name -> function(expanded) -> Canvas
def _box(expanded, border, fill, sign, rounded=False):
    c = Canvas(9, 9)
    c.rect(0, 0, 8, 8, fill)
    c.frame(0, 0, 8, 8, border)
    if rounded:
        for x, y in ((0, 0), (8, 0), (0, 8), (8, 8)):
            c.set(x, y, None)
    c.rect(2, 4, 6, 4, sign)
    if not expanded:
        c.rect(4, 2, 4, 6, sign)
    return c


def _tri(expanded, colour, size=4):
    c = Canvas(9, 9)
    if expanded:
        c.triangle(4, 2, size, "down", colour)
    else:
        c.triangle(2, 4, size, "right", colour)
    return c


def _round(expanded, colour):
    c = Canvas(11, 11)
    c.disc(5, 5, 5, colour)
    c.rect(2, 5, 8, 5, WHITE)
    if not expanded:
        c.rect(5, 2, 5, 8, WHITE)
    return c


def _chevron(expanded, colour):
    c = Canvas(9, 9)
    for i in range(4):
        if expanded:
            c.set(1 + i, 2 + i, colour)
            c.set(7 - i, 2 + i, colour)
            c.set(1 + i, 3 + i, colour)
            c.set(7 - i, 3 + i, colour)
        else:
            c.set(2 + i, 1 + i, colour)
            c.set(2 + i, 7 - i, colour)
            c.set(3 + i, 1 + i, colour)
            c.set(3 + i, 7 - i, colour)
    return c


TREE_STYLES = {
    "1": lambda e: _box(e, BLACK, WHITE, BLACK),
    # the same picture as the large black pop-up arrow, which shares its name
    "2": lambda e: arrow(True, e, BLACK),
    "33": lambda e: _chevron(e, DARK),
    "5": lambda e: _box(e, GREY, WHITE, BLACK),
    "6": lambda e: _box(e, GREY, LIGHT, (0, 0, 160), rounded=True),
    "7": lambda e: _round(e, (0, 110, 0)),
    "8": lambda e: _tri(e, (0, 0, 160)),
    "11": lambda e: _round(e, (0, 70, 200)),
    "12": lambda e: _round(e, (200, 0, 0)),
    "13": lambda e: _tri(e, (200, 0, 0)),
    "14": lambda e: _box(e, (0, 0, 128), (200, 215, 255), (0, 0, 128)),
}


def folder(opened):
    c = Canvas(16, 16)
    edge = (150, 110, 0)
    body = (250, 210, 90)
    c.rect(1, 3, 6, 4, edge)          # tab
    c.rect(1, 4, 14, 13, body)
    c.frame(1, 4, 14, 13, edge)
    if opened:
        front = (255, 235, 150)
        for y in range(7, 14):
            shift = 13 - y
            c.rect(2 + shift // 2, y, 15 - (13 - y) // 3, y, front)
        for x in range(2, 16):
            c.set(x, 7, edge)
    return c


def page():
    c = Canvas(16, 16)
    edge = (90, 90, 90)
    c.rect(3, 1, 12, 14, WHITE)
    c.frame(3, 1, 12, 14, edge)
    for x, y in ((10, 1), (11, 1), (12, 1), (11, 2), (12, 2), (12, 3)):
        c.set(x, y, None)
    for i in range(3):
        c.set(10, 1 + i, edge)
        c.set(10 + i, 3, edge)
    c.set(11, 2, edge)
    c.set(12, 3, edge)
    for y in (5, 7, 9, 11):
        c.rect(5, y, 10, y, (120, 140, 200))
    return c


def arrow_sample(style):
    """The options panel's picture of arrow style `style` (0-14): the arrow
    the menus use for it on a tile, light, or dark for the inverted ones."""
    if style < 4:
        large, colour = style in (1, 3), (BLACK if style < 2 else WHITE)
    else:
        large, colour = False, ARROW_COLOURS[style - 4]
    a = arrow(large, False, colour)
    c = Canvas(24, 20)
    c.rect(0, 0, 23, 19, DARK if colour == WHITE else LIGHT)
    c.frame(0, 0, 23, 19, GREY)
    ox, oy = (24 - a.w) // 2, (20 - a.h) // 2
    for y in range(a.h):
        for x in range(a.w):
            if a.px[y][x] is not None:
                c.set(ox + x, oy + y, a.px[y][x])
    return c


def images():
    """file name -> Canvas, for every stock image the menus use."""
    out = {"empty.gif": spacer(),
           "scrollup.gif": scroll_arrow(True),
           "scrolldown.gif": scroll_arrow(False),
           "closed3.gif": folder(False),
           "open3.gif": folder(True),
           "file4.gif": page()}
    # styles 0-3: black / large black / inverted / large inverted
    for suffix, large, colour in (("sm", False, BLACK), ("", True, BLACK),
                                  ("smw", False, WHITE), ("w", True, WHITE)):
        out["exp2%s.gif" % suffix] = arrow(large, False, colour)
        out["exp2d%s.gif" % suffix] = arrow(large, True, colour)
    for n, colour in enumerate(ARROW_COLOURS, 1):
        out["expn%dsm.gif" % n] = arrow(False, False, colour)
        out["expn%ddsm.gif" % n] = arrow(False, True, colour)
    # the item panel's stock icons (with file4.gif) and the options panel's
    # arrow-style pictures (expandpopup<n> shows style n - 1)
    out["FILE1.GIF"] = folder(False)
    out["FILE2.GIF"] = folder(True)
    for style in range(4 + len(ARROW_COLOURS)):
        out["expandpopup%d.gif" % (style + 1)] = arrow_sample(style)
    for style, draw in TREE_STYLES.items():
        out["exp%s.gif" % style] = draw(False)
        out["col%s.gif" % style] = draw(True)
    return out


def main(argv):
    folder_out = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(folder_out, exist_ok=True)
    for name, canvas in sorted(images().items()):
        with open(os.path.join(folder_out, name), "wb") as f:
            f.write(canvas.encode())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
