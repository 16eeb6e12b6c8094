"""Menu writer output against golden files written by hand.

Each case is cases/NAME.in, a writers-tool description whose leading comment
lines say how to run it, and cases/NAME.out, the exact bytes expected:

    #! COMMAND [ARGUMENTS...]   the tool command
    #< FILE                     a shared description put in front of the case
    #? CHECK                    node: the output parses as JavaScript;
                                node-script: the code between "<!--" and
                                "//-->" parses; php: the output passes php -l;
                                php-code: the output passes as PHP code

The tool runs with its input on stdin from this folder, so relative scheme
folders name folders here.
"""
import json
import os
import pathlib
import shlex
import subprocess
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CASES = HERE / "cases"
TOOL = os.environ.get("WRITERS_TOOL")


def parse_case(path):
    args, includes, checks = None, [], []
    for line in path.read_text().splitlines():
        if line.startswith("#! "):
            args = shlex.split(line[3:])
        elif line.startswith("#< "):
            includes.append(line[3:].strip())
        elif line.startswith("#? "):
            checks.append(line[3:].strip())
    if args is None:
        raise ValueError(f"{path.name}: no '#!' line")
    text = "".join((HERE / inc).read_text() for inc in includes) + path.read_text()
    return args, text, checks


def run_tool(args, text):
    done = subprocess.run([TOOL, "-"] + args, input=text.encode(), cwd=HERE,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"tool {args} exited {done.returncode}: {done.stderr.decode()}")
    return done.stdout


def run_checker(cmd, code, suffix):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / ("code" + suffix)
        path.write_bytes(code)
        return subprocess.run(cmd + [str(path)], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=60)


def between(data, start, end):
    a = data.index(start) + len(start)
    return data[a:data.index(end, a)]


def node_eval(script):
    """Runs a script in node and returns what it printed as JSON."""
    done = subprocess.run(["node", "-e", script], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    if done.returncode != 0:
        raise AssertionError("node failed: " + done.stderr.decode())
    return json.loads(done.stdout)


@unittest.skipUnless(TOOL, "WRITERS_TOOL is not set")
class GoldenOutputs(unittest.TestCase):
    def test_cases(self):
        cases = sorted(CASES.glob("*.in"))
        self.assertTrue(cases)
        for case in cases:
            with self.subTest(case=case.stem):
                args, text, checks = parse_case(case)
                got = run_tool(args, text)
                want = case.with_suffix(".out").read_bytes()
                self.assertEqual(want.decode("latin-1"), got.decode("latin-1"))
                for check in checks:
                    self.check(check, got)

    def check(self, kind, output):
        if kind == "node":
            done = run_checker(["node", "--check"], output, ".js")
        elif kind == "node-script":
            done = run_checker(["node", "--check"], between(output, b"<!--", b"//-->"), ".js")
        elif kind == "php":
            done = run_checker(["php", "-l"], output, ".php")
        elif kind == "php-code":
            done = run_checker(["php", "-l"], b"<?php\n" + output, ".php")
        else:
            raise ValueError("unknown check " + kind)
        self.assertEqual(0, done.returncode, f"{kind}: {done.stdout.decode()}")


ARROW_NAMES = [
    # (arrow style, vertical, file name)
    (0, 1, "exp2sm.gif"), (0, 0, "exp2dsm.gif"),
    (1, 1, "exp2.gif"), (1, 0, "exp2d.gif"),
    (2, 1, "exp2smw.gif"), (2, 0, "exp2dsmw.gif"),
    (3, 1, "exp2w.gif"), (3, 0, "exp2dw.gif"),
    (4, 1, "expn1sm.gif"), (4, 0, "expn1dsm.gif"),
    (11, 1, "expn8sm.gif"), (11, 0, "expn8dsm.gif"),
    (-1, 1, ""), (-1, 0, ""),
]


@unittest.skipUnless(TOOL, "WRITERS_TOOL is not set")
class ArrowNames(unittest.TestCase):
    def test_names(self):
        for style, vertical, name in ARROW_NAMES:
            with self.subTest(style=style, vertical=vertical):
                self.assertEqual((name + "\n").encode(),
                                 run_tool(["arrow", str(style), str(vertical)], ""))


# Links that a JavaScript literal cannot hold as they stand.
ODD_LINKS = ['back\\slash.htm', 'end\\', 'a"b.htm', 'q\\"b.htm', "s\\'q.htm",
             "two\nlines\r.htm", "x</script>.htm"]


@unittest.skipUnless(TOOL, "WRITERS_TOOL is not set")
class JavaScriptLiterals(unittest.TestCase):
    """Values with quotes, backslashes, line breaks and "</" read back intact."""

    def description(self, lines):
        return "".join(line + "\n" for line in lines)

    def test_item_values_read_back(self):
        def esc(text):
            return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")

        links = ODD_LINKS
        text = self.description(
            ["g 2680 0", "g 2004 0", "g 3216 0", "g 3304", "g 1752", "g 1768 0"]
            + [f"item T{i} | link={esc(link)} | StatusText=say \"hi\" </b>" for i, link in enumerate(links)])
        out = run_tool(["items"], text)
        lines = out.decode().split("\n")
        self.assertEqual("", lines.pop())
        self.assertEqual(len(links), len(lines))
        for line in lines:
            self.assertNotIn("</", line)
        values = node_eval("console.log(JSON.stringify([" + ",".join("[" + l + "]" for l in lines) + "]))")
        for i, (link, value) in enumerate(zip(links, values)):
            with self.subTest(link=link):
                self.assertEqual([f"T{i}", link, "", ';s:say "hi" </b>'], value)

    def test_css_and_attr_settings_read_back(self):
        family = 'Fancy "Sans"\\x</style>'
        colour = "#123\n456"
        text = self.description([
            "g 2648 1", "g 1600 3", "g 1620 0", "g 2660 0", "g 1932 0", "g 1980 10",
            "g 1944 0", "g 1616 0",
            "g 812 " + colour.replace("\n", "\\n"), "g 1052 1", "g 1444 white",
            "g 4 1", "g 108 " + family.replace("\\", "\\\\"), "g 644 0", "g 724 0", "g 1364 0",
            "g 12 1", "g 164 " + family.replace("\\", "\\\\"), "g 652 0", "g 732 0",
            "g 1372 0", "g 1076 0", "g 1080 0", "g 1084 0", "g 1532 0", "g 2004 0",
        ])
        css = run_tool(["css"], text).decode()
        attr = run_tool(["attr"], text).decode()
        # Only the statement's own closing tag is split; the settings' "</" is not raw.
        self.assertEqual(1, css.count('"</"'))
        self.assertNotIn("</", css.replace('"</"', ""))
        self.assertNotIn("</", attr)
        written = node_eval("var out=[];var document={write:function(s){out.push(s)}};"
                            "var m1={};" + css + attr
                            + "console.log(JSON.stringify([out,m1.attr]))")
        style, attrs = written
        self.assertEqual(1, len(style))
        self.assertIn("color:" + colour + "; ", style[0])
        self.assertIn("font-family:" + family + "; ", style[0])
        self.assertEqual(family, attrs[6])
        self.assertEqual(colour, attrs[8])


@unittest.skipUnless(TOOL, "WRITERS_TOOL is not set")
class ServerLiterals(unittest.TestCase):
    """The item calls hand the run-time the values as the author wrote them."""

    LINK = 'a\\b#top"x$y'
    STATUS = ';s:50% "off" #1 $2'

    def item_code(self, mode, parent):
        text = (HERE / "base_escapes.txt").read_text() + f"g 2964 {mode}\n"
        return run_tool(["itemcode", "0", "1", parent, "0"], text)

    def test_php_reads_the_values_back(self):
        code = self.item_code(2, "$e")
        stubs = ("function SSAddMenuItem(...$a) { echo json_encode($a), \"\\n\"; return 0; }"
                 "function SSAddTopLevelMenu(...$a) { echo json_encode($a), \"\\n\"; return 7; }")
        done = subprocess.run(["php", "-r", stubs + code.decode()], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(0, done.returncode, done.stderr.decode())
        calls = [json.loads(line) for line in done.stdout.decode().splitlines()]
        self.assertEqual([["No#1 &quot;x&quot;", self.LINK, "", None, self.STATUS],
                          ["F&quot;1", 'f"1.htm', "", ""]], calls)

    def test_javascript_reads_the_values_back(self):
        code = self.item_code(1, "e")
        calls = node_eval("var calls=[];function addMenuItem(){calls.push([].slice.call(arguments))}"
                          "function addTopLevelMenu(){calls.push([].slice.call(arguments))}"
                          + code.decode() + "console.log(JSON.stringify(calls))")
        self.assertEqual([["No#1 &quot;x&quot;", self.LINK, "", None, self.STATUS],
                          ["F&quot;1", 'f"1.htm', "", ""]], calls)

    def test_later_php_menu_brings_the_library(self):
        library = (HERE.parent / "writers-fixture" / "scripts" / "dynmenu.php").read_bytes()
        text = (HERE / "base_server.txt").read_text() + "g 2964 2\ng 2648 2\n"
        out = run_tool(["server"], text)
        self.assertEqual(1, out.count(library))
        self.assertIn(b"$m2e_1=SSAddTopLevelMenu(", out)
        self.assertNotIn(b"$e_1", out)
        done = run_checker(["php", "-l"], out, ".php")
        self.assertEqual(0, done.returncode, done.stdout.decode())


if __name__ == "__main__":
    unittest.main()
