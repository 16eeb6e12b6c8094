"""A model of the two members of a project file: "settings.qb" (the two
settings records, the legacy block, the folder list and the item records)
and "settings.LZP" (the areas and the 'g' fields kept there).

The records' own archive form comes from records_model; this module adds
the item tree and the rest of the layout."""

import struct

import records_model as rm

QB = b"settings.qb"
LZP = b"settings.LZP"

# The deepest nesting below the root that a reader accepts.
MAX_DEPTH = 1000

LINK_KIND = 0x1001
STYLED = 0x1000
TAIL_EXTRA = 2
TAIL_NESTED = 1

# The six strings that follow a kind word with the STYLED bit, in file order.
STYLE_PROPERTIES = (b"TextColor", b"BgColor", b"PopupBgColor", b"PopupWidth",
                    b"StatusText", b"TextStyle")
PROPERTIES = (b"URL", b"Frame", b"LeftIcon", b"RightIcon", b"PopupBgColor", b"BgColor",
              b"TextColor", b"PopupWidth", b"StatusText", b"TextStyle")

# Fields of the 'g' record kept in "settings.LZP", in file order; None marks
# the two constant words (4, then 0) that readers skip.
LZP_FIELDS = (
    (b"s", 2980), (b"u", 2984), (b"s", 2988), (b"s", 2992), (b"u", 2996), (b"u", 3000),
    (b"u", 3032), (b"u", 3036), (b"u", 3040), (b"u", 3044), (b"u", 3048), (b"u", 3092),
    (b"s", 3096), (b"u", 3100), (b"u", 3104), (b"s", 3108), (b"s", 3112), (b"s", 3116),
    (b"u", 3140), (b"u", 3144), (b"u", 3148), (b"u", 3192), (b"u", 3204), (b"s", 3196),
    (b"u", 3208), (b"u", 3212), (b"u", 3216), (b"s", 3304), (b"u", 3308), (b"u", 3312),
    (b"u", 3316), (b"u", 3320), (b"u", 3324), (b"u", 3332), (b"u", 3336), (b"u", 3364),
    (b"c", 4), (b"c", 0), (b"u", 3360), (b"u", 3328),
)
AREA_LIMIT = 1000


class Malformed(Exception):
    """The archive's read error: the data ends early, holds a bad string or
    nests too deep."""


class Item:
    """One element: caption, properties (names compared ignoring case) and
    children. An empty caption is a placeholder."""

    def __init__(self, text, props=None, children=None):
        self.text = text
        self.props = {}
        for name, value in (props or {}).items():
            self.set(name, value)
        self.children = list(children or [])

    def set(self, name, value):
        for known in self.props:
            if known.lower() == name.lower():
                self.props[known] = value
                return
        self.props[name] = value

    def get(self, name):
        for known, value in self.props.items():
            if known.lower() == name.lower():
                return value
        return b""

    def shape(self):
        """Caption, non-empty properties by upper-case name, and the
        children's shapes: two items compare equal when they show alike."""
        props = tuple(sorted((n.upper(), v) for n, v in self.props.items() if v))
        return (self.text, props, tuple(c.shape() for c in self.children))

    def __repr__(self):
        return "Item(%r, %r, %r)" % (self.text, self.props, self.children)


def stored(items):
    """The tree a save keeps: placeholders dropped at every level."""
    return [Item(i.text, i.props, stored(i.children)) for i in items if i.text]


# ---------------------------------------------------------------- writing

def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def text(value):
    return rm.text_bytes(value)


def record_bytes(item):
    """One link record as the writer fills it, without its marker."""
    out = bytearray(u32(LINK_KIND))
    for name in STYLE_PROPERTIES:
        out += text(item.get(name))
    for value in (item.text, item.get(b"Frame"), item.get(b"LeftIcon"), item.get(b"RightIcon")):
        out += text(value)
    out += u32(1) + u32(0) + text(b"") + u32(1 if item.children else 0)
    out += text(item.get(b"URL")) + u32(TAIL_EXTRA) + text(b"")
    return bytes(out)


def level_bytes(items):
    out = bytearray()
    marker = 2
    for item in items:
        if not item.text:
            continue
        out += u32(marker) + record_bytes(item)
        marker = 1
        if any(child.text for child in item.children):
            out += level_bytes(item.children)
    return bytes(out + u32(0))


def items_bytes(items):
    """Sections 3 to 6 of "settings.qb": legacy block, folder list, the
    levels from the top, the closing word."""
    return u32(0) + u32(0) + level_bytes(items) + u32(0)


def qb_bytes(w_rec, g_rec, items):
    return rm.write("w", w_rec) + rm.write("g", g_rec) + items_bytes(items)


def area_bytes(area):
    key, words, texts, pair_words, raw, pairs, ids = area
    out = bytearray(u32(key))
    for v in words:
        out += u32(v)
    for t in texts:
        out += text(t)
    for v in pair_words:
        out += u32(v)
    out += raw + u32(len(pairs))
    for first, second in pairs:
        out += text(first) + text(second)
    out += u32(len(ids))
    for v in ids:
        out += u32(v)
    return bytes(out)


def lzp_bytes(g_rec, areas=(), areas_name=b""):
    out = bytearray(u32(1) + text(areas_name) + u32(len(areas)))
    for area in areas:
        out += area_bytes(area)
    out += u32(1)
    for kind, key in LZP_FIELDS:
        if kind == b"s":
            out += text(g_rec[key])
        elif kind == b"u":
            out += u32(g_rec[key])
        else:
            out += u32(key)
    return bytes(out)


def add_placeholders(items):
    """Every level without an empty item gets one at its end; the levels
    below non-empty items are completed first."""
    out = []
    has_placeholder = False
    for item in items:
        if item.text:
            out.append(Item(item.text, item.props, add_placeholders(item.children)))
        else:
            has_placeholder = True
            out.append(item)
    if not has_placeholder:
        out.append(Item(b""))
    return out


class Raw:
    """A record in any form a file may hold, for reading tests: older kind
    words, file items, nested records, any tail flags."""

    def __init__(self, text, props=None, kind=LINK_KIND, flags=TAIL_EXTRA, extra=b"",
                 nested=None, file_name=b"", tail=(0, 0, 0), reserved=(1, 0),
                 has_children=None, children=(), marker=None, nested_marker=2):
        self.text, self.props = text, Item(b"", props)
        self.kind, self.flags, self.extra, self.nested = kind, flags, extra, nested
        self.file_name, self.tail, self.reserved = file_name, tail, reserved
        self.has_children, self.children, self.marker = has_children, children, marker
        self.nested_marker = nested_marker


def raw_record_bytes(raw):
    out = bytearray(u32(raw.kind))
    if raw.kind & STYLED:
        for name in STYLE_PROPERTIES:
            out += text(raw.props.get(name))
    for value in (raw.text, raw.props.get(b"Frame"), raw.props.get(b"LeftIcon"),
                  raw.props.get(b"RightIcon")):
        out += text(value)
    out += u32(raw.reserved[0]) + u32(raw.reserved[1]) + text(raw.file_name)
    out += u32(raw.has_children if raw.has_children is not None else int(bool(raw.children)))
    if raw.kind & ~STYLED == 0:
        for word in raw.tail:
            out += u32(word)
        return bytes(out)
    flags = raw.flags | (TAIL_NESTED if raw.nested else 0)
    out += text(raw.props.get(b"URL")) + u32(flags)
    if flags & TAIL_EXTRA:
        out += text(raw.extra)
    if raw.nested:
        out += u32(raw.nested_marker) + raw_record_bytes(raw.nested)
    return bytes(out)


def raw_level_bytes(raws):
    out = bytearray()
    for n, raw in enumerate(raws):
        marker = raw.marker if raw.marker is not None else (2 if n == 0 else 1)
        out += u32(marker) + raw_record_bytes(raw)
        if raw.children:
            out += raw_level_bytes(raw.children)
    return bytes(out + u32(0))


def raw_items_bytes(raws, legacy=(), folders=()):
    """Sections 3 to 6. `legacy`: groups (word, text, text, [(text, text, word)]);
    `folders`: (name, [file names])."""
    out = bytearray()
    for word, first, second, rows in legacy:
        out += u32(word) + text(first) + text(second) + u32(len(rows))
        for a, b, n in rows:
            out += text(a) + text(b) + u32(n)
    out += u32(0) + u32(len(folders))
    for name, names in folders:
        out += text(name) + u32(len(names))
        for file_name in names:
            out += text(file_name)
    return bytes(out + raw_level_bytes(raws) + u32(0))


# ---------------------------------------------------------------- reading

class Reader(rm.Reader):
    def take(self, n):
        try:
            return super().take(n)
        except rm.Truncated as e:
            raise Malformed(str(e))


def join_path(folder, name):
    """Folder and name joined with "/" unless one of them already has a
    separator at the joint."""
    if not folder:
        return name
    folder_sep = folder[-1:] in (b"\\", b"/")
    name_sep = name[:1] in (b"\\", b"/")
    if folder_sep and name_sep:
        return folder + name[1:]
    if folder_sep or name_sep:
        return folder + name
    return folder + b"/" + name


def skip_legacy(r):
    while r.u32() != 0:
        r.text()
        r.text()
        for _ in range(r.u32()):
            r.text()
            r.text()
            r.u32()


def read_folders(r):
    folders = []
    for _ in range(r.u32()):
        folders.append(r.text())
        for _ in range(r.u32()):
            r.text()
    return folders


def read_record(r, parent, folders, depth):
    if depth > MAX_DEPTH:
        raise Malformed("nested deeper than %d" % MAX_DEPTH)
    props = {}
    kind = r.u32()
    if kind & STYLED:
        kind &= ~STYLED
        for name in STYLE_PROPERTIES:
            props[name] = r.text()
    item_text = r.text()
    for name in (b"Frame", b"LeftIcon", b"RightIcon"):
        props[name] = r.text()
    r.u32()
    r.u32()
    file_name = r.text()
    r.u32()
    flags = 0
    if kind == 0:
        index = r.u32()
        r.u32()
        r.u32()
        folder = folders[index] if index < len(folders) else b""
        props[b"URL"] = join_path(folder, file_name)
    else:
        props[b"URL"] = r.text()
        flags = r.u32()
        if flags & TAIL_EXTRA:
            r.text()
    item = Item(item_text, props)
    parent.children.append(item)
    if kind != 0 and flags & TAIL_NESTED:
        r.u32()
        read_record(r, item, folders, depth + 1)
    return item


def read_level(r, parent, folders, marker, depth):
    while marker in (1, 2):
        item = read_record(r, parent, folders, depth)
        marker = r.u32()
        if marker == 2:
            marker = read_level(r, item, folders, marker, depth + 1)
    return r.u32()


def read_items(r):
    """Sections 3 to 6 from the reader's position; the top-level items."""
    skip_legacy(r)
    folders = read_folders(r)
    root = Item(b"")
    read_level(r, root, folders, r.u32(), 1)
    return root.children


def read_items_bytes(data):
    r = Reader(data, {})
    items = read_items(r)
    return items, r.pos


def read_qb(data):
    """(w record, g record as stored, items, bytes consumed)."""
    w = rm.read("w", data)
    if w.error:
        raise Malformed("w record: " + w.error)
    g = rm.read("g", data[w.consumed:])
    if g.error:
        raise Malformed("g record: " + g.error)
    start = w.consumed + g.consumed
    items, used = read_items_bytes(data[start:])
    return w.rec, g.rec, items, start + used


def read_area(r):
    key = r.int()
    words = tuple(r.int() for _ in range(3))
    texts = tuple(r.text() for _ in range(3))
    pair_words = tuple(r.int() for _ in range(2))
    raw = r.take(16)
    count = r.u32()
    if count > AREA_LIMIT:
        return None
    pairs = tuple((r.text(), r.text()) for _ in range(count))
    count = r.u32()
    if count > AREA_LIMIT:
        return None
    ids = tuple(r.int() for _ in range(count))
    return (key, words, texts, pair_words, raw, pairs, ids)


class LzpRead:
    def __init__(self):
        self.areas = []
        self.accepted = False
        self.fields = {}          # key -> value read from section 4


def read_lzp(data):
    """What "settings.LZP" gives. A cut or a bad string among the areas is
    the archive's read error (raised); over-large counts refuse the areas
    and stop; a cut in section 4 keeps the fields read before it."""
    out = LzpRead()
    r = Reader(data, {})
    r.u32()
    r.text()
    count = r.u32()
    if count > AREA_LIMIT:
        return out
    areas = []
    for _ in range(count):
        area = read_area(r)
        if area is None:
            return out
        areas.append(area)
    out.areas, out.accepted = areas, True
    try:
        r.u32()
        for kind, key in LZP_FIELDS:
            if kind == b"s":
                value = r.text()
            else:
                value = r.int()
            if kind != b"c":
                out.fields[key] = value
    except Malformed:
        pass
    return out
