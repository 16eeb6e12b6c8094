"""Scheme file bytes: the tool's writer against the model's, the tool's
reader against the model's reader on model-made, patched and cut files, and
the messages of the scheme commands."""

import os

from filetool import ToolTestCase, needs_tool, read_bytes, rng_for
import records_model as rm
import scheme_model as sm

SCHEME_KEYS = sorted(sm.scheme_keys())


def random_scheme_record(rng, version):
    g = rm.defaults("g")
    for key in SCHEME_KEYS:
        kind = rm.G_FIELDS[key].kind
        if kind == rm.INT:
            g[key] = rng.choice([0, 1, 2, 3, -1, rng.randint(-2 ** 31, 2 ** 31 - 1),
                                 rng.randint(0, 1000)])
        elif kind == rm.TEXT:
            g[key] = bytes(rng.randint(1, 255) for _ in range(rng.choice([0, 0, 3, 12, 70])))
        else:
            count = rng.choice([0, 1, 2, 5, 100]) if rng.random() < 0.3 else rng.randint(0, 3)
            g[key] = [bytes(rng.randint(1, 255) for _ in range(rng.randint(0, 9)))
                      for _ in range(count)]
    g[sm.VERSION_KEY] = version
    return g


def patched(g, sentinel, replacement):
    """The model's file of `g` with the bytes of the string `sentinel`
    (length word, characters, NUL) replaced."""
    data = sm.write(g)
    old = sm.string(sentinel)
    assert data.count(old) == 1, sentinel
    return data.replace(old, replacement)


def read_cases():
    """(label, bytes) of files whose reading the model and the tool must
    agree on."""
    u32 = sm.u32
    base = rm.defaults("g")
    base[sm.VERSION_KEY] = 2
    base[1716] = b"@@trailer@@"
    base[80] = [b"@@first@@"]
    base[80 + 28 * 19] = [b"@@last@@"]
    base[2000] = b"@@skin@@"
    cases = []
    for length in (0xFFFFF + 1, 0x80000000, 0xFFFFFFFF):
        cases.append(("string length %#x" % length, patched(base, b"@@trailer@@", u32(length))))
    cases.append(("longest string", patched(base, b"@@trailer@@", sm.string(b"L" * 0xFFFFF))))
    cases.append(("NUL inside a string", patched(base, b"@@skin@@", u32(5) + b"ab\x00cd\x00")))
    for where, sentinel in (("block 0", b"@@first@@"), ("block 19", b"@@last@@")):
        list_bytes = u32(1) + sm.string(sentinel)
        for count in (0, 100, 101, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF):
            body = u32(count) + b"".join(sm.string(b"n%d" % n) for n in range(min(count, 100)))
            full = sm.write(base)
            cut = full.index(list_bytes)
            data = full[:cut] + body + full[cut + len(list_bytes):]
            cases.append(("%s list of %d" % (where, count), data))
    for flags in (0, 1, 2, 3, 4, 0xFFFFFFFF):
        g = rm.copy_record(base)
        data = bytearray(sm.write(g))
        # block 0: version, switch, the one-entry list, then the flags
        at = 4 + 4 + len(sm.u32(1) + sm.string(b"@@first@@"))
        data[at:at + 4] = u32(flags)
        cases.append(("flags %#x" % flags, bytes(data)))
    for version in (1, 3, 0xFFFFFFFF):
        g = rm.copy_record(base)
        data = sm.u32(version) + sm.write(g)[4:]   # bitmap fields present, not asked for
        cases.append(("version %#x" % version, data))
    return cases


@needs_tool
class SchemeWriteTest(ToolTestCase):

    def write(self, g, keys, *options):
        dump = self.tool.file("fields.txt", rm.format_dump("g", g, keys).encode())
        out = self.tool.path("out.qbs")
        self.ok(self.tool.run("write-scheme", dump, out, *options), "write-scheme")
        return read_bytes(out)

    def test_string_ab(self):
        g = rm.defaults("g")
        g[1716] = b"ab"
        data = self.write(g, [1716])
        self.assertEqual(data, sm.write(g))
        # version 1: the file ends with 1716 and 1608 ("#FFFFFF")
        self.assertEqual(data[-19:], bytes.fromhex("02000000616200") + sm.string(b"#FFFFFF"))
        run = self.ok(self.tool.run("read-scheme", self.tool.file("ab.qbs", data)))
        fields, _ = rm.parse_dump(run.stdout)
        self.assertEqual(fields[1716], (rm.TEXT, b"ab"))

    def test_random_records(self):
        rng = rng_for("scheme write")
        for n in range(16):
            g = random_scheme_record(rng, version=rng.choice([1, 2, 2, 0, 7]))
            with self.subTest(case=n, version=g[sm.VERSION_KEY]):
                self.assertEqual(self.write(g, SCHEME_KEYS), sm.write(g))

    def test_flags_from_any_non_zero_value(self):
        g = rm.defaults("g")
        for i, (bold, italic) in enumerate([(0, 0), (1, 0), (0, 2), (-5, 7), (2 ** 31 - 1, 0)]):
            g[640 + 4 * i], g[720 + 4 * i] = bold, italic
        keys = [640 + 4 * i for i in range(5)] + [720 + 4 * i for i in range(5)]
        self.assertEqual(self.write(g, keys), sm.write(g))


@needs_tool
class SchemeReadTest(ToolTestCase):

    def assertReadsLike(self, data, label, runs=None):
        expected, _ = sm.read(data, rm.defaults("g"))
        run = runs if runs is not None else self.tool.run("read-scheme", "--quiet",
                                                          self.tool.file("in.qbs", data))
        self.assertEqual(run.status, 0, "%s: %r" % (label, run))
        fields, other = rm.parse_dump(run.stdout)
        self.assertEqual(other, [], label)
        got = {key: value for key, (kind, value) in fields.items()}
        diffs = ["%d: got %.80r, expected %.80r" % (k, got.get(k), expected[k])
                 for k in expected if got.get(k) != expected[k]]
        self.assertFalse(diffs, "%s:\n  %s" % (label, "\n  ".join(diffs[:12])))

    def read_all(self, cases):
        paths = [self.tool.file("in.qbs", data) for _, data in cases]
        return self.tool.run_all([("read-scheme", "--quiet", p) for p in paths])

    def test_model_files(self):
        rng = rng_for("scheme read")
        cases = []
        for n in range(16):
            g = random_scheme_record(rng, version=rng.choice([1, 2, 2]))
            cases.append(("random %d" % n, sm.write(g)))
        for (label, data), run in zip(cases, self.read_all(cases)):
            with self.subTest(label):
                self.assertReadsLike(data, label, run)
                expected, _ = sm.read(data, rm.defaults("g"))
                self.assertEqual(sm.write(expected), data, "read back and written again")

    def test_patched_files(self):
        cases = read_cases()
        for (label, data), run in zip(cases, self.read_all(cases)):
            with self.subTest(label):
                self.assertReadsLike(data, label, run)

    def test_cut_files(self):
        rng = rng_for("scheme cuts")
        g = random_scheme_record(rng, version=2)
        g[80] = [b"a", b"bc", b"def"]
        data = sm.write(g)
        g1 = rm.copy_record(g)
        g1[sm.VERSION_KEY] = 1
        boundary = len(sm.write(g1))
        cuts = sorted(set(range(0, 60)) | set(range(0, len(data), len(data) // 100 + 1))
                      | set(range(boundary - 12, boundary + 12)) | {len(data) - 1})
        cases = [("cut at %d" % n, data[:n]) for n in cuts]
        for (label, cut), run in zip(cases, self.read_all(cases)):
            with self.subTest(label):
                self.assertReadsLike(cut, label, run)


@needs_tool
class SchemeMessageTest(ToolTestCase):

    def test_refused_list_count(self):
        data = sm.write(rm.defaults("g"))
        data = data[:8] + sm.u32(101) + data[8:]
        path = self.tool.file("bad.qbs", data)
        loud = self.ok(self.tool.run("read-scheme", path))
        self.assertIn("Lintaro Studio: Error: Invalid file format", loud.stderr)
        quiet = self.ok(self.tool.run("read-scheme", "--quiet", path))
        self.assertNotIn("Invalid file format", quiet.stderr)
        self.assertEqual(loud.stdout, quiet.stdout)

    def test_missing_file(self):
        path = self.tool.path("missing.qbs")
        loud = self.tool.run("read-scheme", path)
        self.assertEqual(loud.status, 1)
        self.assertIn("Lintaro Studio: Error: could not open " + path, loud.stderr)
        quiet = self.tool.run("read-scheme", "--quiet", path)
        self.assertEqual(quiet.status, 1)
        self.assertNotIn("could not open", quiet.stderr)

    def test_existing_file_replaced_only_when_quiet(self):
        dump = self.tool.file("fields.txt", b"1716 s 6162\n")
        out = self.tool.file("old.qbs", b"old bytes")
        loud = self.tool.run("write-scheme", dump, out)
        self.assertEqual(loud.status, 1, loud)
        self.assertIn("Lintaro Studio: File %s arleady exists.\nDo you want to replace this file?"
                      % out, loud.stderr)
        self.assertEqual(read_bytes(out), b"old bytes")
        self.ok(self.tool.run("write-scheme", "--quiet", dump, out))
        g = rm.defaults("g")
        g[1716] = b"ab"
        self.assertEqual(read_bytes(out), sm.write(g))

    def test_write_failures(self):
        dump = self.tool.file("fields.txt", b"1716 s 6162\n")
        out = os.path.join(self.tool.path("gone"), "out.qbs")
        loud = self.tool.run("write-scheme", dump, out)
        self.assertEqual(loud.status, 1, loud)
        self.assertIn("Lintaro Studio: Error: could not create " + out, loud.stderr)
        self.assertFalse(os.path.exists(out))
        if os.path.exists("/dev/full"):
            full = self.tool.run("write-scheme", "--quiet", dump, "/dev/full")
            self.assertEqual(full.status, 1, "a full disk is a failure: %r" % full)
            self.assertNotIn("could not create", full.stderr)
