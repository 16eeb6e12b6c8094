#!/usr/bin/env python3
"""Draws the fixture bitmap skin: its images, its ".qbb" file and, given the
file tool, its ".qbs" scheme file. Run from anywhere:

    make_fixture_skin.py [DOCUMENT_FILE_TOOL]

The outputs are committed; run it again only to change the skin."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folders clean
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts"))

from imagefiles import PNG_RGBA, gif_bytes, png_bytes  # noqa: E402

SKIN = "Fixture"
IMAGES = os.path.join(HERE, "graphics", "fixture")
SCHEMES = os.path.join(HERE, "schemes")


def bar_piece(width, height, fill, edge):
    """A rectangle with a one-pixel edge: index 1 edge, 2 fill, 3 mark."""
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            on_edge = x in (0, width - 1) or y in (0, height - 1)
            row.append(1 if on_edge else (3 if (x + y) % 7 == 0 else 2))
        pixels.append(row)
    # Index 0 is the transparent one.
    return gif_bytes(pixels, [(255, 255, 255), edge, fill, (255, 255, 255)], transparent=0)


# name: (width, height, fill, edge) -- top level 24 high, pop-ups 120 wide
PIECES = {
    "tl_open.gif": (6, 24, (40, 80, 160), (10, 20, 60)),
    "tl_item.gif": (16, 24, (60, 110, 200), (10, 20, 60)),
    "tl_sep.gif": (2, 24, (10, 20, 60), (10, 20, 60)),
    "tl_close.gif": (6, 24, (40, 80, 160), (10, 20, 60)),
    "tl_open_h.gif": (6, 24, (200, 120, 40), (90, 40, 10)),
    "tl_item_h.gif": (16, 24, (230, 160, 60), (90, 40, 10)),
    "tl_close_h.gif": (6, 24, (200, 120, 40), (90, 40, 10)),
    "tl_sepl_h.gif": (2, 24, (90, 40, 10), (90, 40, 10)),
    "tl_sepr_h.gif": (2, 24, (90, 40, 10), (90, 40, 10)),
    "pp_open.gif": (120, 6, (230, 235, 245), (60, 60, 60)),
    "pp_item.gif": (120, 20, (245, 245, 250), (60, 60, 60)),
    "pp_close.gif": (120, 6, (230, 235, 245), (60, 60, 60)),
}

QBB = """[BitmapSchemeFileSettings]
TopLevelItemWidth=16
TopLevelItemHeight=24
PopupItemWidth=120
TopLevelOpenWidth=6
TopLevelCloseWidth=6
TopLevelSepWidth=2
TopLevelVAlign=middle
TopLevelMenuTransparency=True
TopLevelMenuTrueColor=True
TopLevelMinHorizontalMarginLeft=4
TopLevelMinHorizontalMarginRight=4
TopLevelMinHorizontalMargin=2
Orientation=Horizontal
PopupBitmaps=True
PopupOpenHeight=6
PopupLeftPadding=8
PopupRightPadding=4
HoverType=Advanced

[BitmapPaths]
TopLevelOpen=fixture\\tl_open.gif
TopLevelItem=fixture\\tl_item.gif
TopLevelSeparator=fixture\\tl_sep.gif
TopLevelClose=fixture\\tl_close.gif
PopupOpen=fixture\\pp_open.gif
PopupItem=fixture\\pp_item.gif
PopupClose=fixture\\pp_close.gif
TopLevelOpenHover=fixture\\tl_open_h.gif
TopLevelCloseHover=fixture\\tl_close_h.gif
TopLevelItemHover=fixture\\tl_item_h.gif
TopLevelSeparatorLeftHover=fixture\\tl_sepl_h.gif
TopLevelSeparatorRightHover=fixture\\tl_sepr_h.gif
"""


def hexs(text):
    return text.encode("latin-1").hex() or "-"


# The scheme's 'g' fields: the skin name and its bitmap flag, scheme-file
# version 2 (so the bitmap part is written), a readable top-level look.
FIELDS = [
    "1720 i 2",
    "2000 s " + hexs(SKIN),
    "2004 i 1",
    "1944 i 0",
]


def main():
    os.makedirs(IMAGES, exist_ok=True)
    os.makedirs(SCHEMES, exist_ok=True)
    for name, (w, h, fill, edge) in PIECES.items():
        with open(os.path.join(IMAGES, name), "wb") as f:
            f.write(bar_piece(w, h, fill, edge))
    # A PNG beside them: the form the plug-in's converted pop-up backgrounds take.
    rows = [[c for x in range(120) for c in (245, 245, 250, 255 if x % 30 else 128)] for _ in range(20)]
    with open(os.path.join(IMAGES, "pp_item.png"), "wb") as f:
        f.write(png_bytes(120, 20, PNG_RGBA, rows))
    with open(os.path.join(SCHEMES, SKIN + ".qbb"), "w", newline="\r\n") as f:
        f.write(QBB)
    dump = os.path.join(HERE, "fields.dump")
    with open(dump, "w") as f:
        f.write("\n".join(FIELDS) + "\n")
    if len(sys.argv) > 1:
        out = os.path.join(SCHEMES, SKIN + ".qbs")
        subprocess.run([sys.argv[1], "--quiet", "write-scheme", dump, out], check=True)


if __name__ == "__main__":
    main()
