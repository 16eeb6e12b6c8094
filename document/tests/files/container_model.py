"""A model of the container file: a writer of its bytes and a reader that
checks every entry against the file's length before it trusts it."""

import struct

MAGIC = b"VCOMPFILE\x00"
HEADER = len(MAGIC) + 4


class Damaged(Exception):
    """The container cannot be unpacked as a whole."""


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def empty():
    return MAGIC + u32(0)


def entry(name, data):
    """One entry: size, name length, the name with its NUL, the data."""
    name_field = name + b"\x00"
    return u32(8 + len(name_field) + len(data)) + u32(len(name_field)) + name_field + data


def append(container, name, data):
    """The container with one more entry at its end and the count raised."""
    count = struct.unpack_from("<I", container, len(MAGIC))[0]
    return container[:len(MAGIC)] + u32(count + 1) + container[HEADER:] + entry(name, data)


def build(entries):
    out = empty()
    for name, data in entries:
        out = append(out, name, data)
    return out


def is_container(data):
    return len(data) >= len(MAGIC) and data[:len(MAGIC)] == MAGIC


def entry_offset(data, index):
    """Where entry `index` starts: 14 plus the sizes of the entries before it."""
    offset = HEADER
    for _ in range(index):
        offset += struct.unpack_from("<I", data, offset)[0]
    return offset


def safe_name(name, container_name):
    """Whether extracting the name stays inside the folder and leaves the
    container (named `container_name`, letter case ignored) alone."""
    return (name not in (b"", b".", b"..") and name.lower() != container_name.lower()
            and not any(c in name for c in b"\\/:"))


def scan(data, container_name=b""):
    """The entries as (name, data), in index order, as far as they can be
    extracted, and the reason the walk stopped early (None when every
    counted entry is sound). An entry is refused when it does not fit inside
    the file, its name length is 0 or longer than its entry, or its name
    would leave the target folder or overwrite the container itself. Bytes
    after the last counted entry are never read."""
    if not is_container(data):
        return [], "not a container"
    if len(data) < HEADER:
        return [], "no count"
    count = struct.unpack_from("<I", data, len(MAGIC))[0]
    entries = []
    offset = HEADER
    for index in range(count):
        if offset + 8 > len(data):
            return entries, "entry %d: header past the end" % index
        size, name_length = struct.unpack_from("<II", data, offset)
        if name_length == 0 or name_length + 8 > size:
            return entries, "entry %d: name length %d in size %d" % (index, name_length, size)
        if offset + size > len(data):
            return entries, "entry %d: %d bytes past the end" % (index, offset + size - len(data))
        name = data[offset + 8:offset + 8 + name_length].split(b"\x00", 1)[0]
        if not safe_name(name, container_name):
            return entries, "entry %d: name %r refused" % (index, name)
        entries.append((name, data[offset + 8 + name_length:offset + size]))
        offset += size
    return entries, None


def read(data, container_name=b""):
    """Every entry; Damaged when any counted entry cannot be extracted."""
    entries, error = scan(data, container_name)
    if error:
        raise Damaged(error)
    return entries


def files(entries):
    """The folder an extraction leaves: a later entry of a name replaces an
    earlier one."""
    out = {}
    for name, data in entries:
        out[name] = data
    return out
