"""Records written at every earlier version, by the model's writer of that
version, read by the tool: the fields the version holds take the stored
values, every later field keeps its default, and the tool stops where the
version's form ends."""

import unittest

import records_model as m
from support import ToolTestCase, needs_tool, random_record, rng_for

TRAILER = b"\xa5" * 9   # bytes after the record, which the reader must leave

# 'w': 0 stands for the form without a version number; above 30010 reads as 30010.
W_VERSIONS = [0] + list(range(30000, 30011)) + [30011, 65535]
# 'g': outside 300 to 999 only the part that every version has is read.
G_VERSIONS = [0, 299] + list(range(300, 324)) + [500, 999, 1000, 0xFFFFFFFF]


def unread_fields(which, version, rec):
    """Fields a record of `version` does not hold: they must keep their defaults."""
    if which == "w":
        effective = 0 if version < 30000 else min(version, m.W_VERSION)
    else:
        effective = version if m.g_reads_body(version) else 0
    keys = []
    for key, f in m.FIELDS[which].items():
        v = f.archive_version()
        if which == "w" and m.MARK in f.places() and m.marker_mode(rec):
            continue
        if v is None or v > effective:
            keys.append(key)
    return keys


@needs_tool
class OlderVersions(ToolTestCase):
    def check(self, which, version, rec, data):
        msg = "(version %d)" % version
        run, model = self.assertReadsLike(which, data + TRAILER, msg)
        self.assertIsNone(model.error)
        self.assertEqual(run.consumed, len(data), msg)
        defaults = m.defaults(which)
        for key in unread_fields(which, version, rec):
            if which == "w" and key == 320:
                continue   # becomes 0 without the marker block
            self.assertEqual(run.fields[key][1], defaults[key], "%s key %d %s" % (which, key, msg))

    def test_w_versions(self):
        rng = rng_for("versions-w")
        for version in W_VERSIONS:
            for marker in (True, False):
                with self.subTest(version=version, marker=marker):
                    rec = random_record("w", rng)
                    rec[320] = 2 if marker else 0
                    if version == 0:
                        rec[8] = rec[8][:3]
                    stored = m.write("w", rec, version)
                    self.check("w", version, rec, stored)

    def test_g_versions(self):
        rng = rng_for("versions-g")
        for version in G_VERSIONS:
            with self.subTest(version=version):
                rec = random_record("g", rng)
                data = m.write("g", rec, version)
                if not m.g_reads_body(version):
                    # a newer body follows, which this version must not read
                    full = m.write("g", rec)
                    self.check("g", version, rec, data)
                    run = self.tool.read("g", data + full[len(data):])
                    self.assertEqual(run.consumed, len(data))
                else:
                    self.check("g", version, rec, data)


if __name__ == "__main__":
    unittest.main()
