"""Archive strings and lists: the prefix forms written and read, the
Unicode-tagged form on reading, and lengths and counts that overrun the data.
A 'w' record whose K320 is 0 has no marker block, so its first text, K0,
starts at byte 0."""

import struct
import unittest

import records_model as m
from support import ToolTestCase, needs_tool


def body(n):
    return bytes(i % 255 + 1 for i in range(n))


def u32(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def plain_w(**fields):
    rec = m.defaults("w")
    rec[320] = 0
    for key, value in fields.items():
        rec[int(key[1:])] = value
    return rec


def w_after_k0():
    """The bytes of a default 'w' record without marker block, after K0."""
    data = m.write("w", plain_w(k0=b""))
    assert data[0] == 0
    return data[1:]


@needs_tool
class StringPrefixes(ToolTestCase):
    def test_writer_prefix_at_each_boundary(self):
        cases = [
            (0, b"\x00"),
            (1, b"\x01"),
            (254, b"\xfe"),
            (255, b"\xff\xff\x00"),
            (0xFFFD, b"\xff\xfd\xff"),
            (0xFFFE, b"\xff\xff\xff\xfe\xff\x00\x00"),
            (0xFFFF, b"\xff\xff\xff\xff\xff\x00\x00"),
            (0x10000, b"\xff\xff\xff\x00\x00\x01\x00"),
        ]
        for length, prefix in cases:
            with self.subTest(length=length):
                rec = plain_w(k0=body(length))
                data = self.tool.write("w", rec, keys=[0, 320])
                self.assertEqual(data[:len(prefix) + length], prefix + body(length))
                self.assertEqual(data, m.write("w", rec))
                run = self.tool.read("w", data)
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.fields[0], ("s", body(length)))
                self.assertEqual(run.consumed, len(data))

    def test_reader_accepts_every_prefix_form(self):
        cases = [
            ("one byte", b"\x05hello", b"hello"),
            ("u16 length", b"\xff\x05\x00hello", b"hello"),
            ("u32 length", b"\xff\xff\xff\x05\x00\x00\x00hello", b"hello"),
            ("tagged ASCII", b"\xff\xfe\xff\x03" + "abc".encode("utf-16-le"), b"abc"),
            ("tagged code-page letters", b"\xff\xfe\xff\x03" + "é€ß".encode("utf-16-le"),
             b"\xe9\x80\xdf"),
            ("tagged empty", b"\xff\xfe\xff\x00", b""),
            ("tagged u32 length", b"\xff\xfe\xff\xff\xff\xff\x03\x00\x00\x00"
             + "a;b".encode("utf-16-le"), b"a;b"),
            ("tagged u16 length", b"\xff\xfe\xff\xff\x2c\x01" + ("é" * 300).encode("utf-16-le"),
             b"\xe9" * 300),
        ]
        rest = w_after_k0()
        for name, encoded, expected in cases:
            with self.subTest(name):
                run, _ = self.assertReadsLike("w", encoded + rest, name)
                self.assertEqual(run.fields[0], ("s", expected))
                self.assertEqual(run.consumed, len(encoded) + len(rest))

    def test_reader_refuses_tagged_text_the_code_page_cannot_hold(self):
        # A "?" for each character would lose them unseen.
        run, model = self.assertReadsLike("w", b"\xff\xfe\xff\x02" + "日本".encode("utf-16-le") + w_after_k0())
        self.assertIsNotNone(model.error)
        self.assertIn("cannot hold", run.stderr)


@needs_tool
class Lists(ToolTestCase):
    def test_lists_and_pairs_written(self):
        # the record ends with K4, pair list K136, lists K8, K36, K64, K120, K128
        rec = plain_w(k4=b"", k136=[(b"", b"xy")], k8=[], k36=[b"a"], k64=[],
                      k120=5, k128=-1)
        tail = (b"\x00" + u32(1) + b"\x00\x02xy" + u32(0) + u32(1) + b"\x01a" + u32(0)
                + u32(5) + u32(-1))
        data = self.tool.write("w", rec)
        self.assertEqual(data[-len(tail):], tail)
        self.assertEqual(data, m.write("w", rec))
        run = self.tool.read("w", data)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertRecord("w", run.fields, m.read("w", data).rec)
        self.assertEqual(run.fields[136], ("p", [(b"", b"xy")]))


@needs_tool
class Overruns(ToolTestCase):
    """Lengths and counts beyond the data end the read with the end-of-file
    error at once, before anything that size is set aside."""

    def test_lengths_and_counts_beyond_the_data(self):
        g_bytes, g_at = m.write_with_positions("g", m.defaults("g"))
        items_at = g_at[("b", 2824)]
        cases = [
            ("w", "u32 text length", b"\xff\xff\xff\xf0\xff\xff\x7f" + b"x" * 10),
            ("w", "u32 text length, all ones but one", b"\xff\xff\xff\xfe\xff\xff\xff" + b"x" * 10),
            ("w", "tagged u32 length", b"\xff\xfe\xff\xff\xff\xff\xf0\xff\xff\x7f" + b"x" * 10),
            ("w", "tagged, odd byte count", b"\xff\xfe\xff\x03abcde"),
            ("w", "u16 length", b"\xff\x00\x10" + b"x" * 100),
            ("w", "list count", b"\x00" + u32(0) + u32(0xFFFFFFF0) + b"\x01a"),
            ("g", "item count", g_bytes[:items_at] + u32(0x7FFFFFFF) + u32(1) + b"\x00\x00"),
        ]
        for which, name, data in cases:
            with self.subTest(name):
                self.assertReadsLike(which, data, name)


if __name__ == "__main__":
    unittest.main()
