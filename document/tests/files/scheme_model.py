"""A model of the scheme file: a writer of the 'g' record's look and a reader
with the stream rules (a failed stream reads nothing more; an over-long
string length empties that string only; a list count outside 0..100 stops
the blocks and the trailer, and then the bitmap part is not read)."""

import struct

import records_model as rm

VERSION_KEY = 1720
CURRENT_VERSION = 2
MAX_STRING = 0xFFFFF
MAX_LIST = 100
BLOCKS = 20

# The bitmap part, in file order: (is string, key).
BITMAP_FIELDS = tuple(
    (token.startswith("s"), int(token.lstrip("s")))
    for token in """1936 1916 1924 1944 1940 1956 1948 1928 1976 1980 1952 s1960 1984 1988 1996
    1964 1992 1968 1972 1932 2004 s2000 1920 1908 1912 2640 2660 2680 3000 2996 s2988 s2992
    2984 2976 2800 2792 2788 s2784 2780 s2776 2772 3032 3036 3040 3140 3144 3148 3320 s3096
    3100 3324 2760 2764 2768 3332 3336""".split())


def block_keys(i):
    """Keys of appearance block i, by role."""
    return {
        "switch": 4 * i,
        "fonts": 80 + 28 * i,
        "bold": 640 + 4 * i,
        "italic": 720 + 4 * i,
        "colours": tuple((800 + 12 * i + 4 * k, 1040 + 12 * i + 4 * k) for k in range(3)),
        "size": 1280 + 4 * i,
        "f": 1360 + 4 * i,
        "g": 1520 + 4 * i,
        "background": 1440 + 4 * i,
    }


def scheme_keys():
    """Every 'g' key the file carries."""
    keys = {VERSION_KEY, 1600, 1620, 1612, 1616, 1716, 1608}
    for i in range(BLOCKS):
        b = block_keys(i)
        keys |= {b["switch"], b["fonts"], b["bold"], b["italic"], b["size"], b["f"], b["g"],
                 b["background"]}
        for text_key, flag_key in b["colours"]:
            keys |= {text_key, flag_key}
    keys |= {key for _, key in BITMAP_FIELDS}
    return keys


# ---------------------------------------------------------------- writing

def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def string(value):
    return u32(len(value)) + value + b"\x00"


def write(g):
    out = bytearray(u32(g[VERSION_KEY]))
    for i in range(BLOCKS):
        b = block_keys(i)
        out += u32(g[b["switch"]]) + u32(len(g[b["fonts"]]))
        for name in g[b["fonts"]]:
            out += string(name)
        out += u32((1 if g[b["bold"]] else 0) | (2 if g[b["italic"]] else 0))
        for text_key, flag_key in b["colours"]:
            out += string(g[text_key]) + u32(g[flag_key])
        out += string(g[b["size"]]) + u32(g[b["f"]]) + u32(g[b["g"]]) + string(g[b["background"]])
    out += (u32(g[1600]) + u32(1002) + u32(g[1620]) + string(g[1612]) + u32(g[1616])
            + string(g[1716]) + string(g[1608]))
    if g[VERSION_KEY] == CURRENT_VERSION:
        for is_string, key in BITMAP_FIELDS:
            out += string(g[key]) if is_string else u32(g[key])
    return bytes(out)


# ---------------------------------------------------------------- reading

class Reader:
    def __init__(self, data, g):
        self.data, self.pos, self.g = data, 0, g
        self.failed = False
        self.refused = False

    def take(self, n):
        if self.failed:
            return None
        if n > len(self.data) - self.pos:
            self.failed = True
            self.pos = len(self.data)
            return None
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def word(self):
        raw = self.take(4)
        return None if raw is None else struct.unpack("<I", raw)[0]

    def string(self):
        """The string, or None when the stream failed (the target stays)."""
        length = self.word()
        if length is None:
            return None
        if length > MAX_STRING:
            return b""
        raw = self.take(length + 1)
        return None if raw is None else raw.split(b"\x00", 1)[0]

    def u(self, key):
        value = self.word()
        if value is not None:
            self.g[key] = rm.to_signed(value)

    def s(self, key):
        value = self.string()
        if value is not None:
            self.g[key] = value

    def block(self, i):
        b = block_keys(i)
        self.u(b["switch"])
        count = self.word()
        if count is None:
            return True
        if rm.to_signed(count) > MAX_LIST or rm.to_signed(count) < 0:
            self.refused = True
            return False
        names = self.g[b["fonts"]] = []
        for _ in range(count):
            name = self.string()
            if name is None:
                return True
            names.append(name)
        flags = self.word()
        if flags is not None:
            self.g[b["bold"]] = 1 if flags & 1 else 0
            self.g[b["italic"]] = 1 if flags & 2 else 0
        for text_key, flag_key in b["colours"]:
            self.s(text_key)
            self.u(flag_key)
        self.s(b["size"])
        self.u(b["f"])
        self.u(b["g"])
        self.s(b["background"])
        return True

    def scheme_part(self):
        self.u(VERSION_KEY)
        for i in range(BLOCKS):
            if not self.block(i):
                return
        self.u(1600)
        self.word()
        self.u(1620)
        self.s(1612)
        self.u(1616)
        self.s(1716)
        self.s(1608)

    def bitmap_part(self):
        for is_string, key in BITMAP_FIELDS:
            if is_string:
                self.s(key)
            else:
                self.u(key)


def read(data, g):
    """Reads a scheme into a copy of `g`; returns (record, reader)."""
    r = Reader(data, rm.copy_record(g))
    r.scheme_part()
    if not r.refused and r.g[VERSION_KEY] == CURRENT_VERSION:
        r.bitmap_part()
    return r.g, r
