"""The option tree that document_options_dump prints against the hand-written
golden tree, and every keyed option against the 'g' field table."""

import os
import subprocess
import unittest

import records_model as m

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "option_tree.golden")
DUMP = os.environ.get("OPTIONS_DUMP")
needs_dump = unittest.skipUnless(DUMP, "OPTIONS_DUMP names no program")

TYPES = ("group", "text", "bool", "integer", "color", "enum", "tuple")
# gs keys name text fields, gi keys integer fields.
KEY_KINDS = {"gs": m.TEXT, "gi": m.INT}
# The options that carry no help text besides the groups.
UNDESCRIBED = {
    "Top-level menu > Menu orientation",
    "Bitmap scheme > Top-level menu generation method",
    "Misc > 'Expand pop-up' arrow style",
    "Vertical menu without popups (variable size) > 'Expand/collapse folder' images",
}


class Option:
    __slots__ = ("path", "type", "key", "value", "help", "entries")

    def __init__(self, path, type_, key, value, help_, entries):
        self.path, self.type, self.key, self.value = path, type_, key, value
        self.help, self.entries = help_, entries

    def parent(self):
        return self.path.rpartition(" > ")[0]

    def line(self):
        """One comparable line; enum entries follow as (value, code, name)."""
        return "\t".join([self.path, self.type, self.key, self.value, self.help]
                         + ["%d %d %s" % entry for entry in self.entries])


def parse_entries(text):
    if text == "(none)":
        return []
    entries = []
    for entry in text.split("; "):
        value, name = entry.split(":", 1)
        code = "-1"
        if not name.endswith('"'):
            name, code = name.rsplit(":", 1)
        assert len(name) >= 2 and name[0] == name[-1] == '"', entry
        entries.append((int(value), int(code), name[1:-1]))
    return entries


def read_golden():
    """(options in order, held paths by pointer name)."""
    options, held = [], {}
    with open(GOLDEN, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "held":
                held[fields[1]] = fields[2]
                continue
            path, type_, key, default, help_ = fields[:5]
            assert type_ in TYPES, line
            assert (type_ == "enum") == (len(fields) == 6), line
            if type_ in ("group", "tuple"):
                value = ""
            elif type_ in ("bool", "enum"):
                value = default
            else:
                assert default.startswith('"') and default.endswith('"'), line
                value = default[1:-1]
            entries = parse_entries(fields[5]) if type_ == "enum" else []
            options.append(Option(path, type_, key, value, help_, entries))
    # A tuple reads as its children's values joined by "; ".
    for tuple_ in (o for o in options if o.type == "tuple"):
        tuple_.value = "; ".join(o.value for o in options if o.parent() == tuple_.path)
    return options, held


def read_dump(text):
    """Parses the dump strictly: (options in order, held paths)."""
    options, held = [], {}
    if not text.endswith("\n"):
        raise AssertionError("the dump does not end with a line feed")
    for line in text[:-1].split("\n"):
        fields = line.split("\t")
        if fields[0] == "option" and len(fields) == 6:
            options.append(Option(*fields[1:], []))
        elif fields[0] == "value" and len(fields) == 4 and options and options[-1].type == "enum":
            options[-1].entries.append((int(fields[1]), int(fields[2]), fields[3]))
        elif fields[0] == "held" and len(fields) == 3 and fields[1] not in held:
            held[fields[1]] = fields[2]
        else:
            raise AssertionError("line out of the dump's format: %r" % line)
    return options, held


def key_problem(key):
    """Why a key text does not name a field of its own kind, or None."""
    prefix, number = key[:2], key[2:]
    if prefix not in KEY_KINDS or not number.isdigit():
        return "malformed key %r" % key
    field = m.G_FIELDS.get(int(number))
    if field is None:
        return "%s names no field of the 'g' record" % key
    if field.kind != KEY_KINDS[prefix]:
        return "%s names a field of kind %r" % (key, field.kind)
    return None


class GoldenTree(unittest.TestCase):
    """The golden file against the catalogue's own counts and rules, so a slip
    in writing it out shows up here rather than as a disagreement."""

    def setUp(self):
        self.options, self.held = read_golden()

    def test_counts_order_and_unique_keys(self):
        paths = [o.path for o in self.options]
        self.assertEqual(len(paths), 108)
        self.assertEqual(len(set(paths)), 108)
        groups = [o for o in self.options if o.type == "group"]
        self.assertEqual(len([g for g in groups if " > " not in g.path]), 7)
        self.assertEqual(len(groups), 18)
        self.assertEqual(len([o for o in self.options if o.type == "tuple"]), 2)
        keyed = [o.key for o in self.options if o.key != "-"]
        self.assertEqual(len(keyed), 88)
        self.assertEqual(len({k[2:] for k in keyed}), 88, "a key number is used twice")
        for index, option in enumerate(self.options):
            if option.parent():
                self.assertIn(option.parent(), paths[:index], option.path)
                self.assertIn(self.options[paths.index(option.parent())].type,
                              ("group", "tuple"), option.path)
            self.assertEqual(option.key == "-", option.type in ("group", "tuple"), option.path)
        self.assertEqual(set(self.held.values()) - set(paths), set())

    def test_descriptions(self):
        for option in self.options:
            empty = option.type == "group" or option.path in UNDESCRIBED
            self.assertEqual(option.help, "-" if empty else "described", option.path)

    def test_every_keyed_option_names_a_field_of_its_kind(self):
        for option in self.options:
            if option.key != "-":
                self.assertIsNone(key_problem(option.key), option.path)


@needs_dump
class DumpedTree(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        proc = subprocess.run([DUMP], capture_output=True, timeout=60)
        cls.status, cls.stdout, cls.stderr = proc.returncode, proc.stdout, proc.stderr

    def dump(self):
        self.assertEqual((self.status, self.stderr), (0, b""))
        self.assertNotIn(b"\r", self.stdout)
        return read_dump(self.stdout.decode("ascii"))

    def test_build_gives_the_golden_tree(self):
        golden, golden_held = read_golden()
        options, held = self.dump()
        self.assertEqual([o.line() for o in options], [o.line() for o in golden])
        self.assertEqual(held, golden_held)

    def test_every_keyed_option_names_a_field_of_its_kind(self):
        options, _ = self.dump()
        keyed = [o for o in options if o.key != "-"]
        self.assertTrue(keyed)
        problems = ["%s: %s" % (o.path, key_problem(o.key))
                    for o in keyed if key_problem(o.key)]
        self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
