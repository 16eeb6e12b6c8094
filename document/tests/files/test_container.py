"""Container bytes: what the tool packs equals the model's writer; what the
model packs the tool lists and extracts alike; damaged containers are
refused entry by entry."""

import os
import struct

import container_model as cm
from filetool import ToolTestCase, needs_tool, read_bytes, rng_for

u32 = cm.u32


def folder_files(folder):
    """{entry name: bytes} of the files in a folder. Names inside the
    program are code-page bytes (1252) and UTF-8 on the disk."""
    out = {}
    for name in os.listdir(folder):
        out[name.encode("cp1252")] = read_bytes(os.path.join(folder, name))
    return out


@needs_tool
class ContainerTest(ToolTestCase):

    def pack(self, files):
        """Writes each (name, data) into its own folder and packs them in
        order; the container's bytes."""
        paths = [self.tool.file(name.decode("cp1252"), data) for name, data in files]
        out = self.tool.path("box.bin")
        self.ok(self.tool.run("pack", out, *paths), "pack")
        return read_bytes(out)

    def listing(self, entries):
        return "count %d\n" % len(entries) + "".join(
            "%d %d %s\n" % (i, len(data), name.hex()) for i, (name, data) in enumerate(entries))

    def assertToolReads(self, data, entries, msg=""):
        """`list` and `extract` of `data` give `entries`."""
        path = self.tool.file("box.bin", data)
        self.assertEqual(self.ok(self.tool.run("list", path), msg).stdout, self.listing(entries), msg)
        folder = self.tool.folder_path()
        self.ok(self.tool.run("extract", path, folder), msg)
        self.assertEqual(folder_files(folder), cm.files(entries), msg)

    def test_worked_examples(self):
        path = self.tool.path("new.bin")
        self.ok(self.tool.run("create", path))
        self.assertEqual(read_bytes(path), b"VCOMPFILE\x00\x00\x00\x00\x00")

        # a 5-byte settings.qb given with its folder
        source = self.tool.file("settings.qb", b"12345")
        self.ok(self.tool.run("append", path, source))
        self.assertEqual(read_bytes(path),
                         b"VCOMPFILE\x00" + u32(1) + u32(25) + u32(12) + b"settings.qb\x00" + b"12345")

    def test_packed_bytes_match_the_model(self):
        rng = rng_for("pack")
        cases = [
            [],
            [(b"settings.LZP", b""), (b"settings.qb", b"x")],
            # block boundaries of the copy
            [(b"a%d" % n, bytes(rng.randrange(256) for _ in range(n))) for n in (1023, 1024, 1025, 2048)],
            # the same name twice: both packed, the later one extracted last
            [(b"same", b"first"), (b"same", b"second one")],
            [(b"binary.dat", b"\x00\xff" * 300)],
        ]
        for files in cases:
            with self.subTest(names=[n for n, _ in files]):
                data = self.pack(files)
                self.assertEqual(data, cm.build(files))
                self.assertToolReads(data, files)

    def test_name_is_the_part_after_the_last_separator(self):
        path = self.tool.file("name.txt", b"abc")
        folder, name = os.path.split(path)
        for given in (path, folder + "\\" + name, folder + "/./" + name):
            with self.subTest(path=given):
                out = self.tool.path("box.bin")
                self.ok(self.tool.run("pack", out, given))
                self.assertEqual(read_bytes(out), cm.build([(b"name.txt", b"abc")]))

    def test_model_containers_read_by_the_tool(self):
        rng = rng_for("model containers")
        for n in range(12):
            entries = [(bytes(rng.choice(b"abcxyz.-_ \xe4\xfc") for _ in range(rng.randint(1, 20))),
                        bytes(rng.randrange(256) for _ in range(rng.choice([0, 1, 7, 1500]))))
                       for _ in range(rng.randint(0, 5))]
            entries = [(name, data) for name, data in entries if cm.safe_name(name, b"box.bin")]
            data = cm.build(entries)
            with self.subTest(case=n):
                self.assertToolReads(data, entries)
                # bytes behind the last counted entry are never reached
                self.assertToolReads(data + b"\x01\x02\x03" * rng.randint(1, 40), entries, "tail")

    def test_is_container(self):
        cases = [
            (b"VCOMPFILE\x00", "yes"),
            (cm.build([(b"a", b"b")]), "yes"),
            (b"VCOMPFILE", "no"),
            (b"VCOMPFILE\x01\x00\x00\x00\x00", "no"),
            (b"vcompfile\x00\x00\x00\x00\x00", "no"),
            (b"", "no"),
            (b"XCOMPFILE\x00\x00\x00\x00\x00", "no"),
        ]
        for data, answer in cases:
            with self.subTest(data=data):
                run = self.ok(self.tool.run("iscomp", self.tool.file("f.bin", data)))
                self.assertEqual(run.stdout.strip(), answer)

    def test_append_to_a_missing_container_fails_without_creating_it(self):
        missing = self.tool.path("missing.bin")
        run = self.tool.run("append", missing, self.tool.file("a.txt", b"abc"))
        self.assertNotEqual(run.status, 0)
        self.assertFalse(os.path.exists(missing))

    def test_failed_append_leaves_the_container_as_it_was(self):
        # a folder has a length but no readable bytes; a /sys file reports
        # 4096 bytes and holds fewer, so the copy comes up short
        sources = [self.tool.folder_path()]
        sources += [p for p in ("/sys/devices/system/cpu/online",) if os.access(p, os.R_OK)
                    and os.stat(p).st_size > len(read_bytes(p))]
        for source in sources:
            with self.subTest(source=source):
                before = cm.build([(b"one", b"1111")])
                path = self.tool.file("box.bin", before)
                self.assertNotEqual(self.tool.run("append", path, source).status, 0)
                self.assertEqual(read_bytes(path), before)
                # the next append lands right behind the last counted entry
                self.ok(self.tool.run("append", path, self.tool.file("two", b"22")))
                self.assertEqual(read_bytes(path), cm.build([(b"one", b"1111"), (b"two", b"22")]))

    def test_extract_one_entry(self):
        entries = [(b"a", b"first"), (b"b", b""), (b"c", b"third")]
        path = self.tool.file("box.bin", cm.build(entries))
        for index in range(len(entries)):
            folder = self.tool.folder_path()
            self.ok(self.tool.run("extract", path, folder, index))
            self.assertEqual(folder_files(folder), dict([entries[index]]))
        for index in (3, 4, 2 ** 31 - 1):
            folder = self.tool.folder_path()
            self.assertEqual(self.tool.run("extract", path, folder, index).status, 1, index)
            self.assertEqual(folder_files(folder), {})


def damaged_containers():
    """(label, bytes) of containers that the model refuses at some entry."""
    good = cm.build([(b"one", b"1" * 10), (b"two", b"2" * 20), (b"three", b"3" * 5)])
    second = cm.HEADER + 8 + 4 + 10

    def patch(data, offset, value):
        return data[:offset] + u32(value) + data[offset + 4:]

    cases = [("cut at %d" % n, good[:n]) for n in range(cm.HEADER, len(good))]
    cases += [
        ("count above the entries", patch(good, 10, 4)),
        ("count 0xFFFFFFFF", patch(good, 10, 0xFFFFFFFF)),
        ("size past the end", patch(good, second, 8 + 4 + 20 + 1000)),
        ("size one too long at the end", patch(good, len(good) - 5 - 6 - 8, 8 + 6 + 5 + 1)),
        ("size 0xFFFFFFFF", patch(good, second, 0xFFFFFFFF)),
        ("size wraps to the start", patch(good, second, 2 ** 32 - second)),
        ("size below the header", patch(good, second, 4)),
        ("name length 0", patch(good, second + 4, 0)),
        ("name longer than the entry", patch(good, second + 4, 8 + 4 + 20)),
        ("name length 0xFFFFFFFF", patch(good, second + 4, 0xFFFFFFFF)),
    ]
    for name in (b"", b".", b"..", b"a/b", b"a\\b", b"c:d", b"..\\up", b"/abs", b"BOX.bin"):
        data = cm.build([(b"one", b"1"), (name, b"bad"), (b"three", b"3")])
        cases.append(("name %r" % name, data))
    return cases


@needs_tool
class DamagedContainerTest(ToolTestCase):

    def test_damaged_entries_stop_the_extraction(self):
        cases = damaged_containers()
        runs = []
        for label, data in cases:
            entries, error = cm.scan(data, b"box.bin")
            self.assertIsNotNone(error, label)
            path = self.tool.file("box.bin", data)
            folder = self.tool.folder_path()
            runs.append((label, path, folder, entries))
        results = self.tool.run_all([("extract", path, folder) for _, path, folder, _ in runs])
        for (label, path, folder, entries), run in zip(runs, results):
            with self.subTest(label):
                self.assertEqual(run.status, 1, run)
                # the entries before the damaged one are there, nothing else
                self.assertEqual(folder_files(folder), cm.files(entries))

    def test_listing_ends_at_a_damaged_entry(self):
        for label, data in damaged_containers():
            if label.startswith("name"):
                continue   # names matter only where a file is written
            entries, _ = cm.scan(data)
            with self.subTest(label):
                run = self.tool.run("list", self.tool.file("box.bin", data))
                self.assertEqual(run.status, 1, run)
                count = struct.unpack_from("<I", data, 10)[0] if len(data) >= cm.HEADER else 0
                lines = run.stdout.splitlines()
                self.assertEqual(lines[1:], ["%d %d %s" % (i, len(d), n.hex())
                                             for i, (n, d) in enumerate(entries)])
                self.assertEqual(lines[0], "count %d" % count)
