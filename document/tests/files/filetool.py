"""Running document_file_tool and moving projects between the model and the
tool's description form."""

import os
import random
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "archive"))

import records_model as rm  # noqa: E402
import project_model as pm  # noqa: E402

TOOL = os.environ.get("FILE_TOOL")
needs_tool = unittest.skipUnless(TOOL, "FILE_TOOL names no program")

SEED = 20241217

# The models read and write nested levels by recursion, as deep as the
# deepest nesting a reader accepts.
sys.setrecursionlimit(20000)
NOT_A_PROJECT = "Lintaro Studio: Cannot open file. Invalid file format."


def rng_for(name):
    return random.Random("%d:%s" % (SEED, name))


class Run:
    def __init__(self, proc):
        self.status = proc.returncode
        self.stdout = proc.stdout.decode("latin-1")
        self.stderr = proc.stderr.decode("latin-1")

    def __repr__(self):
        return "status %d, stderr %r" % (self.status, self.stderr[-400:])


class Tool:
    """One temporary folder per test class for the tool's files."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="files-")
        self.serial = 0
        # no profile: the code page is the default 1252
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.folder_path())

    def close(self):
        self.folder.cleanup()

    def folder_path(self):
        """A new empty folder."""
        self.serial += 1
        folder = os.path.join(self.folder.name, str(self.serial))
        os.mkdir(folder)
        return folder

    def path(self, name):
        """A path in a new folder."""
        return os.path.join(self.folder_path(), name)

    def file(self, name, data):
        path = self.path(name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def run(self, *args):
        args = [str(a) for a in args]
        return Run(subprocess.run([TOOL] + args, capture_output=True, timeout=60, env=self.env))

    def run_all(self, arg_lists):
        with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
            return list(pool.map(lambda args: self.run(*args), arg_lists))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class ToolTestCase(unittest.TestCase):
    maxDiff = 4000

    @classmethod
    def setUpClass(cls):
        cls.tool = Tool()

    @classmethod
    def tearDownClass(cls):
        cls.tool.close()

    def ok(self, run, what=""):
        self.assertEqual(run.status, 0, "%s: %r" % (what, run))
        return run


# ---------------------------------------------------------------- records

def new_project_records():
    """Both records as a new document holds them."""
    w, g = rm.defaults("w"), rm.defaults("g")
    g[1848] = b"menu.htm"
    g[1720] = 2
    w[120] = 0
    for key in (2532, 2700, 2704):
        g[key] = b""
    w[384] = list(g[1724])
    return w, g


def dump_lines(which, rec, keys):
    return rm.format_dump(which, rec, keys).splitlines()


# ---------------------------------------------------------------- description form

def _hex(v):
    return v.hex() if v else "-"


def _unhex(token):
    return b"" if token == "-" else bytes.fromhex(token)


def format_items(items, level=1):
    lines = []
    for item in items:
        lines.append("item %d %s" % (level, _hex(item.text)))
        for name, value in item.props.items():
            if value:
                lines.append("prop %s %s" % (name.decode(), _hex(value)))
        lines += format_items(item.children, level + 1)
    return lines


def format_area(area):
    key, words, texts, pair_words, raw, pairs, ids = area
    tokens = ["area", str(key)] + [str(v) for v in words] + [_hex(t) for t in texts]
    tokens += [str(v) for v in pair_words] + [raw.hex(), str(len(pairs))]
    for first, second in pairs:
        tokens += [_hex(first), _hex(second)]
    tokens += [str(len(ids))] + [str(v) for v in ids]
    return " ".join(tokens)


def description(items=(), areas=(), w=None, g=None, w_keys=(), g_keys=(), placeholders=False):
    lines = format_items(items)
    if placeholders:
        lines.append("placeholders")
    lines += [format_area(a) for a in areas]
    if w_keys:
        lines += ["w " + line for line in dump_lines("w", w, w_keys)]
    if g_keys:
        lines += ["g " + line for line in dump_lines("g", g, g_keys)]
    return "\n".join(lines) + "\n"


def _parse_area(tokens):
    it = iter(tokens)
    key = int(next(it))
    words = tuple(int(next(it)) for _ in range(3))
    texts = tuple(_unhex(next(it)) for _ in range(3))
    pair_words = tuple(int(next(it)) for _ in range(2))
    raw = bytes.fromhex(next(it))
    pairs = tuple((_unhex(next(it)), _unhex(next(it))) for _ in range(int(next(it))))
    ids = tuple(int(next(it)) for _ in range(int(next(it))))
    if next(it, None) is not None:
        raise ValueError("area line too long: %r" % tokens)
    return (key, words, texts, pair_words, raw, pairs, ids)


class Loaded:
    """A project as `load` prints it."""

    def __init__(self, text):
        root = pm.Item(b"")
        path = [root]
        self.areas = []
        w_lines, g_lines = [], []
        for line in text.splitlines():
            tokens = line.split(" ")
            if tokens[0] == "item":
                level = int(tokens[1])
                item = pm.Item(_unhex(tokens[2]))
                del path[level:]
                path[-1].children.append(item)
                path.append(item)
            elif tokens[0] == "prop":
                path[-1].props[tokens[1].encode()] = _unhex(tokens[2])
            elif tokens[0] == "area":
                self.areas.append(_parse_area(tokens[1:]))
            elif tokens[0] == "w":
                w_lines.append(line[2:])
            elif tokens[0] == "g":
                g_lines.append(line[2:])
            elif line.strip():
                raise ValueError("unexpected line: %r" % line)
        self.items = root.children
        self.w = _values(w_lines)
        self.g = _values(g_lines)


def _values(lines):
    fields, other = rm.parse_dump("\n".join(lines))
    if other:
        raise ValueError("unexpected dump lines: %r" % other[:3])
    return {key: value for key, (kind, value) in fields.items()}


def shapes(items):
    return tuple(item.shape() for item in items)


def unsigned_area(area):
    """An area with its numbers as the file holds them, for comparing."""
    key, words, texts, pair_words, raw, pairs, ids = area
    u = lambda v: v & 0xFFFFFFFF  # noqa: E731
    return (u(key), tuple(map(u, words)), texts, tuple(map(u, pair_words)), raw, pairs,
            tuple(map(u, ids)))


# ---------------------------------------------------------------- random trees

def random_text(rng, empty=0.0):
    if rng.random() < empty:
        return b""
    n = rng.choice([1, 2, 5, 9, 30]) if rng.random() < 0.97 else rng.randint(255, 300)
    return bytes(rng.randint(1, 255) for _ in range(n))


def random_props(rng):
    props = {}
    for name in pm.PROPERTIES:
        if rng.random() < 0.4:
            props[name] = random_text(rng)
    return props


def random_tree(rng, depth=3, width=4):
    """Items with random captions and properties; some placeholders among
    them, some of those with children of their own."""
    items = []
    for _ in range(rng.randint(0, width)):
        text = random_text(rng, empty=0.15)
        children = random_tree(rng, depth - 1, width) if depth > 1 and rng.random() < 0.6 else []
        items.append(pm.Item(text, random_props(rng), children))
    return items


def random_area(rng, key):
    return (key,
            tuple(rng.randint(0, 2 ** 31 - 1) for _ in range(3)),
            tuple(random_text(rng, empty=0.3) for _ in range(3)),
            tuple(rng.randint(0, 2 ** 31 - 1) for _ in range(2)),
            bytes(rng.randint(0, 255) for _ in range(16)),
            tuple((random_text(rng, 0.2), random_text(rng, 0.2)) for _ in range(rng.randint(0, 3))),
            tuple(rng.randint(-5, 500) for _ in range(rng.randint(0, 4))))


def random_areas(rng):
    keys = rng.sample(range(0, 100000), rng.randint(0, 4))
    return [random_area(rng, key) for key in sorted(keys)]
