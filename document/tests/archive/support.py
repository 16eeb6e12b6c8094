"""Running document_archive_tool, random records, and comparing the tool's
dumps with the model."""

import os
import random
import subprocess
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

import records_model as m

TOOL = os.environ.get("ARCHIVE_TOOL")
needs_tool = unittest.skipUnless(TOOL, "ARCHIVE_TOOL names no program")

SEED = 20240611


class ToolRun:
    def __init__(self, proc):
        self.status = proc.returncode
        self.stdout = proc.stdout.decode()
        self.stderr = proc.stderr.decode()
        self.fields, other = m.parse_dump(self.stdout)
        self.consumed = None
        for line in other:
            word, _, value = line.partition(" ")
            if word == "consumed":
                self.consumed = int(value)
            elif line:
                raise AssertionError("unexpected line in the dump: %r" % line)


class Tool:
    """One temporary folder per test class, for the tool's input and output."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="archive-")
        self.serial = 0

    def close(self):
        self.folder.cleanup()

    def path(self, name):
        self.serial += 1
        return os.path.join(self.folder.name, "%d-%s" % (self.serial, name))

    def run(self, *args):
        return subprocess.run([TOOL] + list(args), capture_output=True, timeout=60)

    def defaults(self, which):
        proc = self.run("defaults", which)
        if proc.returncode != 0:
            raise AssertionError("defaults %s: status %d: %s"
                                 % (which, proc.returncode, proc.stderr.decode()))
        return ToolRun(proc)

    def write(self, which, rec, keys=None):
        """Bytes the tool stores for the defaults with `keys` of `rec` applied
        (every field of a known dump form when None)."""
        if keys is None:
            keys = [k for k, f in m.FIELDS[which].items() if f.kind != m.ROVR]
        dump = self.path("fields.txt")
        out = self.path("record.bin")
        with open(dump, "w") as f:
            f.write(m.format_dump(which, rec, keys))
        proc = self.run("write", which, dump, out)
        if proc.returncode != 0:
            raise AssertionError("write %s: status %d: %s"
                                 % (which, proc.returncode, proc.stderr.decode()))
        with open(out, "rb") as f:
            return f.read()

    def read(self, which, data):
        return self.read_all(which, [data])[0]

    def read_all(self, which, inputs):
        """Reads each input in its own process, a few at a time."""
        paths = []
        for data in inputs:
            paths.append(self.path("input.bin"))
            with open(paths[-1], "wb") as f:
                f.write(data)
        with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
            procs = pool.map(lambda path: self.run("read", which, path), paths)
            return [ToolRun(proc) for proc in procs]


class ToolTestCase(unittest.TestCase):
    maxDiff = 4000

    @classmethod
    def setUpClass(cls):
        cls.tool = Tool()

    @classmethod
    def tearDownClass(cls):
        cls.tool.close()

    def assertRecord(self, which, got, expected, msg=""):
        """Every field the tool printed equals the model's record, and the
        tool printed every field of the table, each once."""
        table = m.FIELDS[which]
        self.assertEqual(sorted(got), sorted(table), "%s: fields printed %s" % (which, msg))
        diffs = []
        for key in table:
            kind, value = got[key]
            want_kind = table[key].kind
            if kind != want_kind:
                diffs.append("%d: kind %s, expected %s" % (key, kind, want_kind))
            elif value != expected[key]:
                diffs.append("%d: got %r, expected %r"
                             % (key, shorten(value), shorten(expected[key])))
        if diffs:
            self.fail("%s record differs %s:\n  %s" % (which, msg, "\n  ".join(diffs[:20])))

    def assertReadsLike(self, which, data, msg=""):
        """The tool and the model read `data` alike: same fields, same bytes
        consumed or same failure."""
        return self.assertSameRead(which, data, self.tool.read(which, data), msg)

    def assertSameRead(self, which, data, run, msg=""):
        model = m.read(which, data)
        self.assertRecord(which, run.fields, model.rec, msg)
        if model.error is None:
            self.assertEqual(run.status, 0, "%s %s: %s" % (which, msg, run.stderr))
            self.assertEqual(run.consumed, model.consumed, "%s bytes consumed %s" % (which, msg))
        else:
            self.assertEqual(run.status, 2, "%s %s: the model stops: %s"
                             % (which, msg, model.error))
            self.assertIsNone(run.consumed, "%s %s" % (which, msg))
            self.assertTrue(run.stderr.strip(), "%s %s: no error text" % (which, msg))
        return run, model


def shorten(value, limit=120):
    text = repr(value)
    return text if len(text) <= limit else text[:limit] + "..."


# ---------------------------------------------------------------- random records

def random_text(rng):
    roll = rng.random()
    if roll < 0.2:
        return b""
    n = rng.randint(1, 12) if roll < 0.93 else rng.randint(250, 300)
    # every byte but NUL: code-page characters, controls, ';' and blanks included
    return bytes(rng.randint(1, 255) for _ in range(n))


def random_int(rng):
    roll = rng.random()
    if roll < 0.5:
        return rng.randint(-3, 400)
    if roll < 0.6:
        return rng.choice([-2 ** 31, 2 ** 31 - 1, -1, 0, 1, 2, 9, 100, 102])
    return rng.randint(-2 ** 31, 2 ** 31 - 1)


def random_value(rng, kind):
    if kind == m.INT:
        return random_int(rng)
    if kind == m.TEXT:
        return random_text(rng)
    shape = m.ENTRY_SHAPES[kind]
    entries = []
    for _ in range(rng.choice([0, 0, 1, 2, 3, 5])):
        entry = tuple(random_int(rng) if c == "i" else random_text(rng) for c in shape)
        entries.append(entry[0] if kind == m.TLIST else entry)
    return entries


def random_record(which, rng):
    """Random values for every field of a known dump form; some of the
    switch fields that decide what is stored get their interesting values
    more often."""
    rec = m.defaults(which)
    for key, field in m.FIELDS[which].items():
        if field.kind != m.ROVR:
            rec[key] = random_value(rng, field.kind)
    if which == "w":
        rec[320] = rng.choice([0, 1, 2, 3, 4, -1, rec[320]])
        rec[372] = rng.choice([0, 1, rec[372]])
    else:
        rec[2684] = rng.choice([0, 1, rec[2684]])
    return rec


def rng_for(name):
    return random.Random("%d:%s" % (SEED, name))
