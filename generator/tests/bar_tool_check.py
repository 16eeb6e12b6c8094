"""The writers tool's template commands read by a real JavaScript engine.

Each template line must be a statement node runs, and the string it assigns
must hold the settings' own texts (quotes, backslashes, digits, a script end)
unchanged; wrong arguments end with status 1 and nothing on stdout."""
import json
import os
import subprocess
import unittest

TOOL = os.environ["WRITERS_TOOL"]

BASE = "g 2000\ng 2004 0\ng 1916 0\ng 1524 0\nitem Home | link=index.htm\n"
NAMES = ["m1templFold", "m1templFile", "m1templSep", "m1tbl1", "m1tbl2"]


def tool(description, *args):
    return subprocess.run([TOOL, "-", *args], input=description.encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def evaluate(script):
    """Runs the assignments with a window object and returns its values."""
    program = ("const vm = require('vm'); const window = {};"
               "vm.runInNewContext(process.argv[1], {window});"
               "process.stdout.write(JSON.stringify(window));")
    done = subprocess.run(["node", "-e", program, script], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise AssertionError("node failed: " + done.stderr.decode())
    return json.loads(done.stdout)


class TemplateCommands(unittest.TestCase):
    def test_templates_run_and_keep_the_settings_texts(self):
        folder = 'img"1002\\x</script>'
        cases = [
            ("plain", "", None),
            # The folder stands in a src attribute, escaped for it: a quote in
            # a folder's name cannot end the attribute.
            ("folder with quote, backslash, digits and a script end",
             "g 1752 " + folder.replace("\\", "\\\\") + "\n", folder.replace('"', "&quot;")),
            ("vertical, click", "g 1944 1\ng 1956 1\n", None),
        ]
        for what, extra, expected in cases:
            with self.subTest(what):
                done = tool(extra + BASE, "templates")
                self.assertEqual(done.returncode, 0, done.stderr)
                values = evaluate(done.stdout.decode())
                self.assertEqual(sorted(values), sorted(NAMES))
                self.assertIn("id=\"m1tlm(menuind)\"", values["m1templFile"])
                self.assertIn("'m1mn(foldind)'", values["m1templFold"])
                if expected is not None:
                    self.assertIn(expected + "/sitemap_m1iad.gif", values["m1templFold"])

    def test_single_templates_match_the_list(self):
        done = tool(BASE, "templates")
        lines = done.stdout.decode().splitlines(keepends=True)
        singles = [tool(BASE, "template", "1"), tool(BASE, "template", "0"),
                   tool(BASE, "template", "2"), tool(BASE, "bartemplate", "1"),
                   tool(BASE, "bartemplate", "0")]
        self.assertEqual([s.stdout.decode() for s in singles], lines)

    def test_wrong_arguments(self):
        for args in (["template", "3"], ["template"], ["bartemplate", "2"],
                     ["templates", "x"], ["bar", "a", "b"]):
            with self.subTest(args=args):
                done = tool(BASE, *args)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, b"")
                self.assertNotEqual(done.stderr, b"")


if __name__ == "__main__":
    unittest.main()
