"""The drop-down commands of the writers tool: the script part of several kinds
of menu parses as JavaScript, the files land where the page expects them, and
copy failures are reported as documented."""
import os
import subprocess
import tempfile
import unittest

TOOL = os.environ["WRITERS_TOOL"]
SKIN = os.environ["FIXTURE_SKIN"]

TREE = """folder File
  item Open | link=open.htm
  folder Recent
    item One | link=one.htm
item Help | link=help.htm
"""


def run(description, *args):
    return subprocess.run([TOOL, "-", *args], input=description.encode(), capture_output=True)


class DropDownTool(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.out = os.path.join(self.dir.name, "out")

    def script_of(self, page, separate, name="index_m1_scr.js"):
        if separate:
            with open(os.path.join(self.out, name)) as f:
                return f.read()
        start, end = page.index("<!--\n") + 5, page.index("//-->\n")
        return page[start:end]

    def assert_parses(self, script, label):
        path = os.path.join(self.dir.name, "check.js")
        with open(path, "w") as f:
            f.write(script)
        check = subprocess.run(["node", "--check", path], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, label + "\n" + check.stderr)

    def test_kinds_of_menu_parse(self):
        cases = [
            ("horizontal", "g 1944 0\n", False),
            ("vertical", "g 1944 1\n", True),
            ("track path", "g 3216 1\ng 3304 <root>\n", True),
            ("dynamic", "g 2964 1\ng 2660 0\n", False),
            ("hostile texts", "g 1960 a'b\"c</script>\ng 1716 x\ng 2988 red;\"x\n", False),
            ("bitmap skin", "schemes %s\ng 2000 Fixture\ng 2004 1\ng 2660 0\n" % os.path.join(SKIN, "schemes"), True),
        ]
        for label, settings, separate in cases:
            with self.subTest(label):
                description = "g 1848 index.htm\ncontext silent 1\ng 2796 %d\n%s%s" % (separate, settings, TREE)
                result = run(description, "dropdown", self.out, os.path.join(SKIN, "graphics"))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, b"")
                page = result.stdout.decode()
                self.assert_parses(self.script_of(page, separate), label)
                self.assertFalse([n for n in os.listdir(self.out) if n.endswith(".tmp")])

    def test_bitmap_skin_backgrounds_copied(self):
        description = ("g 1848 index.htm\ncontext silent 1\nschemes %s\ng 2000 Fixture\ng 2004 1\ng 2660 0\n%s"
                       % (os.path.join(SKIN, "schemes"), TREE))
        result = run(description, "dropdown", self.out, os.path.join(SKIN, "graphics"))
        self.assertEqual(result.returncode, 0, result.stderr)
        sources = ["tl_open", "tl_item", "tl_sep", "tl_close", "pp_open", "pp_item", "pp_close"]
        for n, source in enumerate(sources):
            with open(os.path.join(self.out, "index_m1bg%d.gif" % n), "rb") as copy, \
                    open(os.path.join(SKIN, "graphics", "fixture", source + ".gif"), "rb") as original:
                self.assertEqual(copy.read(), original.read(), source)
        script = self.script_of(result.stdout.decode(), True)
        self.assertIn("m1.v25=true;\n", script)
        self.assertIn("m1.ppLeftPad = 8;\n", script)

    def test_copy_failures_on_stderr(self):
        # The tool's folder has no optimiser and no stand-in for arrow style 5.
        result = run("g 1848 index.htm\ng 2800 5\n" + TREE, "dropdown", self.out)
        self.assertEqual(result.returncode, 0)
        tool_dir = os.path.dirname(TOOL)
        lines = result.stderr.decode().split("\n")
        self.assertEqual(lines[0], "Quorbin: Error: could not copy button images")
        self.assertEqual(lines[1:3], [os.path.join(tool_dir, "graphics", "expn2sm.gif"),
                                      os.path.join(tool_dir, "graphics", "expn2dsm.gif")])
        # A script left unprocessed works, so it is no copy failure.
        self.assertEqual(lines[3:], [""])
        # The unprocessed scripts stand where the page looks for them.
        with open(os.path.join(tool_dir, "scripts", "menu_dom.js")) as f, \
                open(os.path.join(self.out, "menu_dom.js")) as copy:
            self.assertEqual(copy.read(), f.read())
        self.assert_parses(self.script_of(result.stdout.decode(), True), "unprocessed")

    def test_bad_arguments(self):
        for args in (["dropdown"], ["config", "x"], ["config", "1", "2"], ["config", "1", "0", "0", "2"]):
            with self.subTest(args):
                result = run("g 1848 index.htm\n", *args)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")


if __name__ == "__main__":
    unittest.main()
