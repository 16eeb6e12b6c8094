"""The field tables and the byte layouts of the model are two separate
transcriptions; they must agree on every field, its kind and its version, or
one of them is mistyped."""

import unittest

import records_model as m


def archive_ops(which):
    """(key, kind, version) for every field the main archive holds."""
    if which == "w":
        yield from ((k, kind, 0) for k, kind in m.layout_fields(m.s(0)))
        for first, ops in m.W_GROUPS:
            yield from ((k, kind, first) for k, kind in m.layout_fields(ops))
        yield from ((k, kind, 30001) for k, kind in m.layout_fields(m.W_TAIL))
        yield from ((k, kind, 0) for k, kind in m.layout_fields(m.lst(8) + m.W_LISTS))
    else:
        yield from ((k, kind, 0) for k, kind in m.layout_fields(m.G_HEAD))
        for first, ops in m.G_STEPS:
            # the first body step is read from version 300 on, like the others
            yield from ((k, kind, first) for k, kind in m.layout_fields(ops))


class LayoutMatchesTable(unittest.TestCase):
    def test_every_archived_field_once_with_its_kind_and_version(self):
        for which in "wg":
            with self.subTest(record=which):
                table = m.FIELDS[which]
                seen = {}
                for key, kind, version in archive_ops(which):
                    self.assertIn(key, table, "layout names an unknown key")
                    self.assertNotIn(key, seen, "key %d stored twice" % key)
                    seen[key] = version
                    self.assertEqual(kind, table[key].kind, "kind of key %d" % key)
                expected = {k: f.archive_version() for k, f in table.items()
                            if f.archive_version() is not None}
                self.assertEqual(seen, expected)

    def test_marker_block_holds_the_marker_fields(self):
        marker = {k for k, _ in m.layout_fields(m.W_MARKER)}
        expected = {k for k, f in m.W_FIELDS.items() if m.MARK in f.places()}
        self.assertEqual(marker, expected)


if __name__ == "__main__":
    unittest.main()
