"""PNG and GIF files from rows of pixels, for the scripts that draw images.

Standard library only, so every drawn file in the tree can always be made
again. A script imports it with its folder on the path:

    sys.path.insert(0, os.path.join(<the tree>, "scripts"))
    from imagefiles import gif_bytes, png_bytes
"""
import struct
import zlib

# ---------------------------------------------------------------------- PNG

# The colour types the scripts use.
PNG_RGB, PNG_INDEXED, PNG_RGBA = 2, 3, 6


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bytes(width, height, colour_type, rows, palette=None, transparency=None):
    """An 8-bit PNG. rows: one sequence of sample bytes per row, laid out as
    the colour type says (PNG_RGBA: r, g, b, a for each pixel); palette:
    (r, g, b) entries for PNG_INDEXED; transparency: the tRNS bytes (a palette's alphas)."""
    out = b"\x89PNG\r\n\x1a\n"
    out += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if palette:
        out += _chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparency:
        out += _chunk(b"tRNS", bytes(transparency))
    raw = b"".join(b"\0" + bytes(row) for row in rows)  # filter "none" on every row
    out += _chunk(b"IDAT", zlib.compress(raw, 9))
    return out + _chunk(b"IEND", b"")


# ---------------------------------------------------------------------- GIF


def _lzw(indices, min_size):
    """LZW data of a GIF image. A clear code is sent often enough that the
    code width never grows, which keeps the encoder short and obviously
    correct; the images are tiny, so the size cost does not matter."""
    clear = 1 << min_size
    eoi = clear + 1
    width = min_size + 1
    # after a clear the decoder adds one entry per code from the second on;
    # stay below the point where it would widen its codes
    run = (1 << width) - (clear + 2) - 1
    codes = []
    for start in range(0, len(indices), run):
        codes.append(clear)
        codes.extend(indices[start:start + run])
    codes.append(eoi)
    out = bytearray()
    acc = 0
    bits = 0
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif_bytes(pixels, palette, transparent=None):
    """A GIF89a. pixels: rows of palette indices; palette: (r, g, b) entries,
    padded with black to a power of two; transparent: an index or None."""
    height = len(pixels)
    width = len(pixels[0])
    depth = 1
    while (1 << depth) < len(palette):
        depth += 1
    colours = list(palette) + [(0, 0, 0)] * ((1 << depth) - len(palette))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0)
    for r, g, b in colours:
        out += bytes((r, g, b))
    if transparent is not None:
        out += bytes((0x21, 0xF9, 4, 1, 0, 0, transparent, 0))
    out += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    min_size = max(2, depth)
    data = _lzw([i for row in pixels for i in row], min_size)
    out.append(min_size)
    for start in range(0, len(data), 255):
        block = data[start:start + 255]
        out.append(len(block))
        out += block
    out += b"\x00;"
    return bytes(out)
