#!/usr/bin/env python3
"""Runs image_save_probe on the fixtures and reads each PNG it writes with a
decoder written here (zlib and struct only) and with pngcheck: the file must be
valid and hold the expected size and pixels.
usage: image_save_check.py <image_save_probe> <fixture folder>"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def decode_png(data):
    """(width, height, colour type, rows of (r, g, b, a)) of an 8-bit, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    pos, idat, palette, trns = 8, b"", [], b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) == crc, "bad CRC in " + kind.decode()
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0, "unexpected depth or interlace"
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw, stride, prior, rows = zlib.decompress(idat), width * channels, bytearray(width * channels), []
    for y in range(height):
        at = y * (stride + 1)
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = prior[i]
            upleft = prior[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else upleft
                row[i] = (row[i] + pred) & 255
        prior = row
        pixels = []
        for x in range(width):
            s = row[x * channels:(x + 1) * channels]
            if ctype == 6:
                pixels.append(tuple(s))
            elif ctype == 2:
                pixels.append((s[0], s[1], s[2], 255))
            elif ctype == 3:
                alpha = trns[s[0]] if s[0] < len(trns) else 255
                pixels.append(palette[s[0]] + (alpha,))
            elif ctype == 4:
                pixels.append((s[0], s[0], s[0], s[1]))
            else:
                pixels.append((s[0], s[0], s[0], 255))
        rows.append(pixels)
    return width, height, ctype, rows


def same_pixel(want, got):
    """Alpha exact; colour exact when opaque, within the rounding of
    premultiplied storage when partly transparent, ignored when clear."""
    if want[3] != got[3]:
        return False
    if want[3] == 0:
        return True
    slack = math.ceil(255 / (2 * want[3])) if want[3] < 255 else 0
    return all(abs(a - b) <= slack for a, b in zip(want[:3], got[:3]))


# fixture, crop rectangle or None, colour type Save must write
CASES = [
    ("rgba.png", None, 6),
    ("rgba.png", (1, 1, 100, 100), 6),   # clipped to the image: 5 x 3
    ("rgba.png", (-2, 0, 4, 2), 6),      # clipped at the left: 2 x 2
    ("rgb.png", None, 2),
    ("palette.png", None, 6),            # palette images become 32-bit with alpha
]


def main():
    probe, fixtures = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n, (name, crop, ctype) in enumerate(CASES):
            source = os.path.join(fixtures, name)
            out = os.path.join(tmp, "out%d.png" % n)
            args = [probe, source, out] + [str(v) for v in (crop or ())]
            subprocess.run(args, check=True)
            check = subprocess.run(["pngcheck", "-q", out], capture_output=True, text=True)
            with open(source, "rb") as f:
                sw, sh, _, srows = decode_png(f.read())
            with open(out, "rb") as f:
                w, h, got_ctype, rows = decode_png(f.read())
            x, y, cw, ch = crop or (0, 0, sw, sh)
            left, top = max(x, 0), max(y, 0)
            right, bottom = min(x + cw, sw), min(y + ch, sh)
            problems = []
            if check.returncode != 0:
                problems.append("pngcheck: " + check.stdout + check.stderr)
            if (w, h) != (right - left, bottom - top):
                problems.append("size %dx%d, expected %dx%d" % (w, h, right - left, bottom - top))
            if got_ctype != ctype:
                problems.append("colour type %d, expected %d" % (got_ctype, ctype))
            if not problems:
                for j in range(h):
                    for i in range(w):
                        want, got = srows[top + j][left + i], rows[j][i]
                        if not same_pixel(want, got):
                            problems.append("pixel %d,%d is %s, expected %s" % (i, j, got, want))
            status = "FAIL" if problems else "ok"
            print("%s %s crop=%s" % (status, name, crop))
            for p in problems:
                print("   ", p)
            failures += bool(problems)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
