#!/usr/bin/env python3
"""Draws the images of the starter bitmap skins and writes them as GIF files.

Usage: make_skin_images.py [OUTPUT_FOLDER]   (default: graphics/ beside this script)

The glass look: a light blue-grey bar with a glossy upper half, a thin
border and rounded ends; the hover images are a brighter blue. The bars
come in a horizontal set (hor_glass) and a vertical set (ver_glass); both
share the pop-up images. The canvas is that of the stock images
(../graphics/make_images.py) and the GIF writer the tree's
(scripts/imagefiles.py), so the files can always be made again.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folders clean
sys.path.insert(0, os.path.join(HERE, "..", "graphics"))

from make_images import Canvas  # noqa: E402

BORDER = (126, 152, 180)
SEPARATOR_DARK = (150, 172, 196)
SEPARATOR_LIGHT = (255, 255, 255)

# (top of the gloss, bottom of the gloss, top of the body, bottom of the body)
NORMAL = ((252, 253, 255), (228, 237, 247), (206, 221, 238), (224, 235, 247))
HOVER = ((240, 248, 255), (196, 224, 250), (148, 196, 240), (186, 218, 248))

BAR_HEIGHT = 28       # horizontal bar: the height of every bar image
CAP = 6               # the rounded ends
VERTICAL_WIDTH = 150  # vertical bar: the width of every bar image
POPUP_WIDTH = 160
POPUP_CAP = 5


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def glass(shades, position, length):
    """The colour at `position` (0 .. length - 1) across the bar: a glossy
    first half that ends in a soft edge, then the body."""
    gloss_top, gloss_bottom, body_top, body_bottom = shades
    half = length // 2
    if position < half:
        return mix(gloss_top, gloss_bottom, position / max(1, half - 1))
    return mix(body_top, body_bottom, (position - half) / max(1, length - half - 1))


def sheen(shades, position, length):
    """A smooth gradient from the gloss to the body, for images that repeat
    along the direction a glossy split would run in."""
    return mix(shades[0], shades[2], position / max(1, length - 1))


# ------------------------------------------------------ horizontal bar images


def h_strip(width, shades):
    """Bar background `width` pixels wide: gradient top to bottom between a
    border line at the top and at the bottom."""
    c = Canvas(width, BAR_HEIGHT)
    for y in range(BAR_HEIGHT):
        colour = BORDER if y in (0, BAR_HEIGHT - 1) else glass(shades, y - 1, BAR_HEIGHT - 2)
        c.rect(0, y, width - 1, y, colour)
    return c


def h_cap(shades, left):
    """A rounded end of the horizontal bar."""
    c = h_strip(CAP, shades)
    edge = 0 if left else CAP - 1
    inner = 1 if left else CAP - 2
    c.rect(edge, 0, edge, BAR_HEIGHT - 1, BORDER)
    # round the two corners on the outer side
    for y in (0, BAR_HEIGHT - 1):
        c.set(edge, y, None)
        c.set(inner, y, None)
    c.set(edge, 1, None)
    c.set(edge, BAR_HEIGHT - 2, None)
    c.set(inner, 1, BORDER)
    c.set(inner, BAR_HEIGHT - 2, BORDER)
    return c


def h_separator(left_shades, right_shades):
    """Two pixels between items: an engraved line over the bar background;
    each half takes the look of the item beside it."""
    c = Canvas(2, BAR_HEIGHT)
    for x, shades in ((0, left_shades), (1, right_shades)):
        strip = h_strip(1, shades)
        for y in range(BAR_HEIGHT):
            c.set(x, y, strip.px[y][0])
    for y in range(5, BAR_HEIGHT - 5):
        c.set(0, y, SEPARATOR_DARK)
        c.set(1, y, SEPARATOR_LIGHT)
    return c


# -------------------------------------------------------- vertical bar images


def v_strip(height, shades):
    """Bar background `height` pixels high: gradient left to right between
    a border line on each side."""
    c = Canvas(VERTICAL_WIDTH, height)
    for x in range(VERTICAL_WIDTH):
        edge = x in (0, VERTICAL_WIDTH - 1)
        colour = BORDER if edge else sheen(shades, x - 1, VERTICAL_WIDTH - 2)
        c.rect(x, 0, x, height - 1, colour)
    return c


def v_cap(shades, top):
    """A rounded end of the vertical bar."""
    c = v_strip(CAP, shades)
    edge = 0 if top else CAP - 1
    inner = 1 if top else CAP - 2
    c.rect(0, edge, VERTICAL_WIDTH - 1, edge, BORDER)
    for x in (0, VERTICAL_WIDTH - 1):
        c.set(x, edge, None)
        c.set(x, inner, None)
    c.set(1, edge, None)
    c.set(VERTICAL_WIDTH - 2, edge, None)
    c.set(1, inner, BORDER)
    c.set(VERTICAL_WIDTH - 2, inner, BORDER)
    return c


def v_separator(above_shades, below_shades):
    """Two rows between items, each taking the look of the item beside it."""
    c = Canvas(VERTICAL_WIDTH, 2)
    for y, shades in ((0, above_shades), (1, below_shades)):
        strip = v_strip(1, shades)
        for x in range(VERTICAL_WIDTH):
            c.set(x, y, strip.px[0][x])
    for x in range(6, VERTICAL_WIDTH - 6):
        c.set(x, 0, SEPARATOR_DARK)
        c.set(x, 1, SEPARATOR_LIGHT)
    return c


# ------------------------------------------------------------ pop-up images

POPUP = ((255, 255, 255), (244, 248, 252), (238, 244, 250), (246, 249, 253))


def popup_item():
    """Repeated down the pop-up: a faint gradient between two border lines."""
    c = Canvas(POPUP_WIDTH, 2)
    for x in range(POPUP_WIDTH):
        edge = x in (0, POPUP_WIDTH - 1)
        colour = BORDER if edge else sheen(POPUP, x - 1, POPUP_WIDTH - 2)
        c.rect(x, 0, x, 1, colour)
    return c


def popup_cap(top):
    c = Canvas(POPUP_WIDTH, POPUP_CAP)
    item = popup_item()
    for y in range(POPUP_CAP):
        for x in range(POPUP_WIDTH):
            c.set(x, y, item.px[0][x])
    edge = 0 if top else POPUP_CAP - 1
    c.rect(0, edge, POPUP_WIDTH - 1, edge, BORDER)
    for x in (0, POPUP_WIDTH - 1):
        c.set(x, edge, None)
    return c


def images():
    """file name -> Canvas, for every image a starter skin names."""
    out = {}
    for suffix, shades in (("", NORMAL), ("_over", HOVER)):
        out["glass_h_open%s.gif" % suffix] = h_cap(shades, True)
        out["glass_h_item%s.gif" % suffix] = h_strip(4, shades)
        out["glass_h_close%s.gif" % suffix] = h_cap(shades, False)
        out["glass_v_open%s.gif" % suffix] = v_cap(shades, True)
        out["glass_v_item%s.gif" % suffix] = v_strip(2, shades)
        out["glass_v_close%s.gif" % suffix] = v_cap(shades, False)
    out["glass_h_sep.gif"] = h_separator(NORMAL, NORMAL)
    out["glass_h_sepl_over.gif"] = h_separator(HOVER, NORMAL)
    out["glass_h_sepr_over.gif"] = h_separator(NORMAL, HOVER)
    out["glass_v_sep.gif"] = v_separator(NORMAL, NORMAL)
    out["glass_v_sepl_over.gif"] = v_separator(HOVER, NORMAL)
    out["glass_v_sepr_over.gif"] = v_separator(NORMAL, HOVER)
    out["glass_pop_open.gif"] = popup_cap(True)
    out["glass_pop_item.gif"] = popup_item()
    out["glass_pop_close.gif"] = popup_cap(False)
    return out


def main(argv):
    folder_out = argv[1] if len(argv) > 1 else os.path.join(HERE, "graphics")
    os.makedirs(folder_out, exist_ok=True)
    for name, canvas in sorted(images().items()):
        with open(os.path.join(folder_out, name), "wb") as f:
            f.write(canvas.encode())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
