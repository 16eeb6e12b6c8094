"""The corrections and special forms of the two records: K1720 and K2640 on
reading, the packed text of K2396 and K2400, the texts stored only while
their switch is set, and the 'w' marker block."""

import struct
import unittest

import records_model as m
from support import ToolTestCase, needs_tool


def u32(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def with_fields(which, **fields):
    rec = m.defaults(which)
    for key, value in fields.items():
        rec[int(key[1:])] = value
    return rec


@needs_tool
class GReadCorrections(ToolTestCase):
    def read_stored(self, key, stored):
        data = m.write("g", with_fields("g", **{"k%d" % key: stored}))
        run, _ = self.assertReadsLike("g", data, "(K%d stored as %d)" % (key, stored))
        return run.fields[key][1]

    def test_k1720_two_and_nine_read_as_one(self):
        for stored, expected in [(0, 0), (1, 1), (2, 1), (3, 3), (8, 8), (9, 1), (10, 10),
                                 (-1, -1)]:
            with self.subTest(stored=stored):
                self.assertEqual(self.read_stored(1720, stored), expected)

    def test_k2640_outside_100_to_102_reads_as_100(self):
        for stored, expected in [(7, 100), (99, 100), (100, 100), (101, 101), (102, 102),
                                 (103, 100), (-1, 100), (2 ** 31 - 1, 100), (-2 ** 31, 100)]:
            with self.subTest(stored=stored):
                self.assertEqual(self.read_stored(2640, stored), expected)

    def test_writer_stores_the_values_as_they_are(self):
        rec = with_fields("g", k1720=9, k2640=7)
        data = self.tool.write("g", rec)
        _, at = m.write_with_positions("g", rec)
        self.assertEqual(data[at[("u", 1720)]:][:4], u32(9))
        self.assertEqual(data[at[("u", 2640)]:][:4], u32(7))


PACKED = ("packed", 2396, 2400)


@needs_tool
class PackedText(ToolTestCase):
    def test_written_form(self):
        cases = [
            (b"a", b"", b"a; "),
            (b"a", b"b", b"a;b"),
            (b"", b"", b"; "),
            (b"", b"b", b";b"),
            (b"a b", b" c", b"a b; c"),
        ]
        for first, second, packed in cases:
            with self.subTest(k2396=first, k2400=second):
                rec = with_fields("g", k2396=first, k2400=second)
                data = self.tool.write("g", rec)
                at = m.write_with_positions("g", rec)[1][PACKED]
                self.assertEqual(data[at:at + 1 + len(packed)], m.text_bytes(packed))

    def test_split_on_reading(self):
        cases = [
            (b"a; ", b"a", b""),
            (b"a;b", b"a", b"b"),
            (b"ab", b"", b""),
            (b"a;", b"a", b"a"),
            (b";b", b"", b"b"),
            (b";", b"", b""),
            (b"", b"", b""),
            (b"; ", b"", b""),
            (b"a;\t b", b"a", b"b"),
            (b"a; b ", b"a", b"b "),
            (b"a;b;c", b"a", b"b;c"),
            (b"a;\x0b\x0c\rb", b"a", b"b"),
            (b"a;\xa0b", b"a", b"\xa0b"),   # 0xA0 is no white space to the C library
        ]
        base, at = m.write_with_positions("g", m.defaults("g"))
        at = at[PACKED]
        old = m.text_bytes(b"; ")
        self.assertEqual(base[at:at + len(old)], old)
        for packed, first, second in cases:
            with self.subTest(packed=packed):
                data = base[:at] + m.text_bytes(packed) + base[at + len(old):]
                run, _ = self.assertReadsLike("g", data, "(packed %r)" % packed)
                self.assertEqual((run.fields[2396][1], run.fields[2400][1]), (first, second))


@needs_tool
class ItemListCounts(ToolTestCase):
    def test_count_below_one_leaves_the_list_empty(self):
        rec = m.defaults("g")
        rec[2824] = []
        base, at = m.write_with_positions("g", rec)
        at = at[("b", 2824)]
        for count in (0, -1, -2 ** 31):
            with self.subTest(count=count):
                data = base[:at] + u32(count) + base[at + 4:]
                run, _ = self.assertReadsLike("g", data)
                self.assertEqual(run.fields[2824], ("b", []))
                self.assertEqual(run.consumed, len(data))


@needs_tool
class SwitchedTexts(ToolTestCase):
    def test_text_stored_only_while_its_switch_is_set(self):
        cases = [("g", 2556, 2684), ("w", 344, 372)]
        for which, key, switch in cases:
            for switch_value, stored in [(0, b""), (1, b"keep"), (-7, b"keep")]:
                with self.subTest(record=which, switch=switch_value):
                    rec = with_fields(which, **{"k%d" % key: b"keep", "k%d" % switch: switch_value})
                    data = self.tool.write(which, rec)
                    at = m.write_with_positions(which, rec)[1][("cond", key, switch)]
                    self.assertEqual(data[at:at + 1 + len(stored)], m.text_bytes(stored))
                    run, _ = self.assertReadsLike(which, data)
                    self.assertEqual(run.fields[key][1], stored)


@needs_tool
class WMarkerBlock(ToolTestCase):
    def test_marker_written_for_modes_one_to_three(self):
        for mode in (0, 1, 2, 3, 4, -1):
            with self.subTest(k320=mode):
                data = self.tool.write("w", with_fields("w", k320=mode, k0=b"zero"))
                marker = m.text_bytes(m.WOM) + u32(0, mode)
                self.assertEqual(data.startswith(marker), mode in (1, 2, 3))
                if mode not in (1, 2, 3):
                    self.assertTrue(data.startswith(b"\x04zero"))

    def test_first_text_decides_the_marker(self):
        marked = m.write("w", with_fields("w", k320=3, k176=b"t", k128=0, k0=b"zero"))
        plain = m.write("w", with_fields("w", k320=0, k0=b""))[1:]
        cases = [
            (b"...WOM...", True),
            (b"...wom...", True),
            (b"...WoM...", True),
            (b"..WOM...", False),
            (b"...WOM...x", False),
            (b"", False),
        ]
        for first, is_marker in cases:
            with self.subTest(first=first):
                if is_marker:
                    data = m.text_bytes(first) + marked[len(first) + 1:]
                else:
                    data = m.text_bytes(first) + plain
                run, _ = self.assertReadsLike("w", data)
                if is_marker:
                    self.assertEqual([run.fields[k][1] for k in (320, 176, 0)], [3, b"t", b"zero"])
                else:
                    self.assertEqual([run.fields[k][1] for k in (320, 0)], [0, first])

    def test_record_without_version(self):
        data = (b"\x01k" + u32(3) + b"\x01a\x01b\x01c" + u32(0) + u32(1) + b"\x01z"
                + u32(7) + u32(8))
        run = self.tool.read("w", data)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.consumed, len(data))
        expected = with_fields("w", k0=b"k", k8=[b"a", b"b", b"c"], k36=[], k64=[b"z"],
                               k120=7, k128=8, k320=0)
        self.assertRecord("w", run.fields, expected)


if __name__ == "__main__":
    unittest.main()
