"""Default records: the tool's defaults against the field tables, and the
bytes it stores for them against bytes written out independently."""

import struct
import unittest

import records_model as m
from support import ToolTestCase, needs_tool


def u32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def text(value):
    return bytes([len(value)]) + value


# One default appearance block, written out by hand from the block layout.
DEFAULT_BLOCK = (
    u32(1)
    + u32(3) + text(b"Verdana") + text(b"Arial") + text(b"Helvetica")
    + u32(0, 0, 1, 0, 0)
    + text(b"#003063") + text(b"") + text(b"")
    + u32(1) + text(b"12px") + text(b"White") + u32(1))


@needs_tool
class DefaultRecords(ToolTestCase):
    def test_defaults_match_the_field_tables(self):
        for which in "wg":
            with self.subTest(record=which):
                run = self.tool.defaults(which)
                self.assertRecord(which, run.fields, m.defaults(which), "(defaults)")

    def test_default_w_record_bytes(self):
        data = self.tool.write("w", m.defaults("w"))
        self.assertEqual(len(data), 297)
        # marker block first: "...WOM...", 0, K320 = 1
        self.assertEqual(data[:18], text(b"...WOM...") + u32(0, 1))
        self.assertEqual(data, m.write("w", m.defaults("w")))

    def test_default_g_record_bytes(self):
        data = self.tool.write("g", m.defaults("g"))
        self.assertEqual(len(DEFAULT_BLOCK), 81)
        self.assertEqual(data[:81 * 20], DEFAULT_BLOCK * 20)
        self.assertEqual(len(data), 3721 + len(m.XSL_SKELETON))
        self.assertEqual(data, m.write("g", m.defaults("g")))

    def test_default_records_read_back_unchanged(self):
        for which in "wg":
            with self.subTest(record=which):
                data = m.write(which, m.defaults(which))
                run = self.tool.read(which, data + b"\x7f" * 5)
                self.assertEqual(run.status, 0, run.stderr)
                self.assertEqual(run.consumed, len(data))
                self.assertRecord(which, run.fields, m.defaults(which))


if __name__ == "__main__":
    unittest.main()
