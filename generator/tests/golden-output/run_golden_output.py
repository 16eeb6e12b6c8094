#!/usr/bin/env python3
"""Generated menu output against golden files written by hand.

Each case is cases/NAME.in, a writers-tool description whose leading comment
lines say what the case shows and how to run it, with cases/NAME.out holding
the exact bytes expected on stdout:

    #! COMMAND [ARGUMENTS...]   the tool command; @OUT@ is a fresh empty folder
    #< FILE                     a shared description put in front of the case
    #x STATUS                   the exit status expected (0 when not given)
    #= PATH EXPECTED [crlf]     the file PATH under @OUT@ holds exactly the bytes
                                of EXPECTED (a path from this folder); with
                                crlf, the file was written in text mode, so
                                each LF of EXPECTED stands as CR LF
    #> PATH FILE                before the run, @OUT@/PATH is a copy of FILE (a
                                path from this folder)
    #- PATH                     the file PATH under @OUT@ does not exist
    #? CHECK                    node: stdout parses as JavaScript; node-script:
                                the code between "<!--" and "//-->" parses

@OUT@ is replaced in the arguments, the description text and the expected
bytes alike. In an expected file a line "@@< NAME" stands for the whole of
cases/NAME (an expected output that another case checks on its own). When
cases/NAME.err exists, stderr must hold exactly its bytes. A case without
NAME.out must have at least one "#=" line.

Besides the case files, a few checks are tables in this file: the CRC-32 of
the change check against python's zlib, the include statements by type, the
setting texts of the configuration object read back by node, a page
imported again as its own template, and the page of include type 1 served
by php-cli.

The tool runs under a UTF-8 locale. The pages it writes whole declare that
encoding in their head (cases/gen_page_head.frag): one line more than the
Windows program wrote, whose pages left the browser to guess, so a server
that names another charset got the texts wrong.

A command the tool does not know ("unknown command" on stderr) fails the case
like any other difference: a case that cannot run shows nothing. Every case
prints one line; a failing case prints the difference. The run fails when any
case fails.
"""
import difflib
import json
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
CASES = HERE / "cases"


class MissingCommand(Exception):
    pass


class Case:
    def __init__(self, path):
        self.path = path
        self.name = path.stem
        self.args = None
        self.includes = []
        self.status = 0
        self.files = []      # (path under OUT, expected file)
        self.seeds = []      # (path under OUT, file to copy there first)
        self.absent = []
        self.checks = []
        for line in path.read_text().splitlines():
            head, _, rest = line.partition(" ")
            if head == "#!":
                self.args = shlex.split(rest)
            elif head == "#<":
                self.includes.append(rest.strip())
            elif head == "#x":
                self.status = int(rest)
            elif head == "#=":
                target, wanted, *mode = rest.split()
                self.files.append((target, wanted, mode == ["crlf"]))
            elif head == "#>":
                target, source = rest.split()
                self.seeds.append((target, source))
            elif head == "#-":
                self.absent.append(rest.strip())
            elif head == "#?":
                self.checks.append(rest.strip())
        if self.args is None:
            raise ValueError(f"{path.name}: no '#!' line")
        self.out = path.with_suffix(".out")
        self.err = path.with_suffix(".err")
        if not self.out.exists() and not self.files:
            raise ValueError(f"{path.name}: neither {self.out.name} nor a '#=' line")

    def description(self):
        return "".join((HERE / inc).read_text() for inc in self.includes) + self.path.read_text()


def expected(path, out_text):
    """The bytes of an expected file, with its "@@< NAME" lines expanded."""
    parts = []
    for line in path.read_bytes().splitlines(True):
        if line.startswith(b"@@< "):
            parts.append(expected(CASES / line[4:].strip().decode(), out_text))
        else:
            parts.append(line)
    return b"".join(parts).replace(b"@OUT@", out_text.encode())


def run_tool(tool, args, text):
    # The code page follows the locale; the expected bytes are those of a UTF-8 one.
    return subprocess.run([tool, "-"] + args, input=text.encode(), cwd=HERE, env={**os.environ, "LC_ALL": "C.UTF-8"},
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)


def diff(want, got, label):
    lines = difflib.unified_diff(want.decode("latin-1").splitlines(True),
                                 got.decode("latin-1").splitlines(True),
                                 "expected " + label, "written " + label)
    if want.replace(b"\r\n", b"\n") == got.replace(b"\r\n", b"\n"):
        return f"{label}: same text, different line ends (CR LF against LF)\n"
    return "".join(lines) or f"{label}: same lines, different bytes\n"


def node_check(code):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "code.js"
        path.write_bytes(code)
        done = subprocess.run(["node", "--check", str(path)], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=60)
        return done.returncode == 0, done.stdout.decode(errors="replace")


def between(data, start, end):
    a = data.index(start) + len(start)
    return data[a:data.index(end, a)]


def run_case(tool, case):
    """Returns a list of problems (empty when the case passes)."""
    problems = []
    with tempfile.TemporaryDirectory() as out:
        out_text = out
        args = [a.replace("@OUT@", out_text) for a in case.args]
        text = case.description().replace("@OUT@", out_text)
        for target, source in case.seeds:
            path = pathlib.Path(out) / target
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes((HERE / source).read_bytes())
        done = run_tool(tool, args, text)
        if unknown_command(done):
            raise MissingCommand(f"command '{args[0]}' is not in the tool")
        if done.returncode != case.status:
            problems.append(f"exit status {done.returncode}, expected {case.status}; "
                            f"stderr: {done.stderr.decode(errors='replace')}")
        if case.out.exists():
            want = expected(case.out, out_text)
            if want != done.stdout:
                problems.append(diff(want, done.stdout, "stdout"))
        if case.err.exists():
            want = expected(case.err, out_text)
            if want != done.stderr:
                problems.append(diff(want, done.stderr, "stderr"))
        for target, expected_name, crlf in case.files:
            path = pathlib.Path(out) / target
            if not path.is_file():
                problems.append(f"{target} was not written")
                continue
            want = expected(HERE / expected_name, out_text)
            if crlf:
                want = want.replace(b"\n", b"\r\n")
            got = path.read_bytes()
            if want != got:
                problems.append(diff(want, got, target))
        for target in case.absent:
            if (pathlib.Path(out) / target).exists():
                problems.append(f"{target} was written but should not be")
        for check in case.checks:
            if check == "node":
                ok, said = node_check(done.stdout)
            elif check == "node-script":
                try:
                    ok, said = node_check(between(done.stdout, b"<!--", b"//-->"))
                except ValueError:
                    ok, said = False, "no code between <!-- and //-->"
            else:
                raise ValueError(f"{case.name}: unknown check {check}")
            if not ok:
                problems.append(f"{check} check failed: {said}")
    return problems


# Texts whose CRC-32 the change check computes; zlib gives the value expected.
# Each is written to a file as LF text and as CR LF text (read in text mode,
# both must give the CRC of the LF text).
CRC_TEXTS = [b"abc", b"a", b"<html>\n<head></head>\n<body>\n</body>\n</html>\n",
             bytes(range(32, 127)) + bytes(range(128, 256)),
             b"The quick brown fox jumps over the lazy dog"]

# Include statements by include type, written by hand: (type, path, statement).
INCLUDE_STATEMENTS = [
    (1, "./body_index.inc", b'<?php include ("./body_index.inc") ?>\n'),
    (2, "inc/body_index.inc", b'<!--#include virtual="inc/body_index.inc" -->\n'),
    (3, "./body_index.inc", b'<!--#include virtual="./body_index.inc" -->\n'),
    (4, "./body_index.html", b'<!--webbot bot="Include" U-Include="./body_index.html" tag="body"-->\n'),
    (5, "./body_index.inc", b'<cfinclude template="./body_index.inc">\n'),
    (6, "./body_index.inc", b'<%@include file="./body_index.inc" %>\n'),
    (0, "./body_index.inc", None),
    (7, "./body_index.inc", None),
    (8, "./body_index.inc", None),
]


# Setting texts that a JavaScript literal cannot hold as they stand, with the
# property that carries each: (key, text, property). Track path is on so that
# the path root reaches v56.
CONFIG_TEXTS = [
    (812, 'say "hi" </b>', "tlmOrigCol"),
    (1960, "a\\b'c", "borderCol"),
    (2532, 'fr"1', "cntFrame"),
    (2700, "x\ny\rz", "menuFrame"),
    (3304, "<root>\\'\"", "v56"),
]


def description_value(text):
    """A text as the description format writes it."""
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")


def config_read_back(tool):
    """The configuration object hands node the setting texts unchanged, and
    the offset between levels as its leading integer."""
    name = "config_texts_read_back"
    lines = [(HERE / "base_config.txt").read_text(), "g 3216 1", "g 1716  -5px"]
    lines += [f"g {key} {description_value(text)}" for key, text, _ in CONFIG_TEXTS]
    done = run_tool(tool, ["config", "1"], "\n".join(lines) + "\n")
    if unknown_command(done):
        return (name, "fail", "command 'config' is not in the tool")
    if done.returncode != 0:
        return (name, "fail", f"exit {done.returncode}: {done.stderr.decode(errors='replace')}")
    if b"</" in done.stdout:
        return (name, "fail", "a raw '</' in the configuration")
    script = ("var document={getElementById:function(){return {src:'http://h/a/b/t.gif'}}};"
              "var window={};" + done.stdout.decode()
              + "console.log(JSON.stringify([m1.levelOffset," + ",".join(
                  f"m1.{prop}" for _, _, prop in CONFIG_TEXTS) + "]))")
    ran = subprocess.run(["node", "-e", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         timeout=60)
    if ran.returncode != 0:
        return (name, "fail", "node: " + ran.stderr.decode(errors="replace"))
    got = json.loads(ran.stdout)
    want = [-5] + [text for _, text, _ in CONFIG_TEXTS]
    if got != want:
        return (name, "fail", f"read back {got!r}, expected {want!r}")
    return (name, "pass", "")


def reimport_round_trip(tool):
    """A page made from a template, imported again as a template, gives back
    the template's text, its insertion position and its CRC-32 (zlib's), and
    inserting into that text gives the same page again."""
    name = "reimport_round_trip"
    template = (HERE / "templates" / "head_body.htm").read_bytes()
    marker = b"<!-- menu here -->"
    position = template.index(marker) + len(marker)
    first = run_tool(tool, ["insert", "templates/head_body.htm", str(position)], "")
    if unknown_command(first):
        return (name, "fail", "command 'insert' is not in the tool")
    with tempfile.TemporaryDirectory() as folder:
        page = pathlib.Path(folder) / "page.htm"
        page.write_bytes(first.stdout)
        imported = run_tool(tool, ["import", str(page), marker.decode()], "")
        if unknown_command(imported):
            return (name, "fail", "command 'import' is not in the tool")
        want = b"position %d\ncrc %08x\n" % (position, zlib.crc32(template)) + template
        if imported.returncode != 0 or imported.stdout != want:
            return (name, "fail", f"import gave {imported.stdout!r}, expected {want!r}; "
                                  f"{imported.stderr.decode(errors='replace')}")
        cleaned = pathlib.Path(folder) / "cleaned.htm"
        cleaned.write_bytes(template)
        second = run_tool(tool, ["insert", str(cleaned), str(position)], "")
    if first.returncode != 0 or second.stdout != first.stdout:
        return (name, "fail", f"second insertion gave {second.stdout!r}, first {first.stdout!r}")
    return (name, "pass", "")


def php_include_page(tool):
    """php-cli serving the page of include type 1 gives the page of include
    type 0: the statement finds the include file and nothing is lost."""
    name = "php_include_page"
    text = (HERE / "base_generate.txt").read_text() + "g 1768 1\n"
    with tempfile.TemporaryDirectory() as out:
        done = run_tool(tool, ["generate", out], text)
        if unknown_command(done):
            return (name, "fail", "command 'generate' is not in the tool")
        served = subprocess.run(["php", "index.htm"], cwd=out, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=60)
    want = expected(CASES / "gen_page_inline.frag", out).replace(b"\n", b"\r\n")
    if served.returncode != 0 or served.stdout != want:
        return (name, "fail", f"php exit {served.returncode}: "
                              + diff(want, served.stdout, "served page")
                              + served.stderr.decode(errors="replace"))
    return (name, "pass", "")


def unknown_command(done):
    return done.returncode == 1 and done.stderr.startswith(b"unknown command")


def table_cases(tool):
    """Small cases given as tables: (name, outcome, detail) for each."""
    results = []
    with tempfile.TemporaryDirectory() as folder:
        for i, text in enumerate(CRC_TEXTS):
            want = b"crc %08x\n" % zlib.crc32(text)
            for ends, data in (("lf", text), ("crlf", text.replace(b"\n", b"\r\n"))):
                name = f"crc_vs_zlib[{i}-{ends}]"
                path = pathlib.Path(folder) / f"text{i}{ends}.htm"
                path.write_bytes(data)
                done = run_tool(tool, ["crc", str(path)], "")
                results.append(judge(name, "crc", done, want, 0))
        empty = pathlib.Path(folder) / "empty.htm"
        empty.write_bytes(b"")
        results.append(judge("crc_of_empty_file_fails", "crc", run_tool(tool, ["crc", str(empty)], ""),
                             b"", 1))
    results.append(config_read_back(tool))
    results.append(reimport_round_trip(tool))
    results.append(php_include_page(tool))
    for kind, path, statement in INCLUDE_STATEMENTS:
        done = run_tool(tool, ["include", str(kind), path], "")
        results.append(judge(f"include_statement[{kind}]", "include", done,
                             statement or b"", 0 if statement else 1))
    return results


def judge(name, command, done, want, status):
    if unknown_command(done):
        return (name, "fail", f"command '{command}' is not in the tool")
    if done.returncode == status and done.stdout == want:
        return (name, "pass", "")
    return (name, "fail", f"exit {done.returncode} (expected {status}), wrote {done.stdout!r}, "
                          f"expected {want!r}; {done.stderr.decode(errors='replace')}")


def main():
    tool = os.environ.get("WRITERS_TOOL") or (sys.argv[1] if len(sys.argv) > 1 else None)
    if not tool:
        print("WRITERS_TOOL is not set")
        return 2
    only = sys.argv[2:] if len(sys.argv) > 2 else None
    results = []
    for path in sorted(CASES.glob("*.in")):
        if only and path.stem not in only:
            continue
        case = Case(path)
        try:
            problems = run_case(tool, case)
        except MissingCommand as why:
            results.append((case.name, "fail", str(why)))
            continue
        results.append((case.name, "fail" if problems else "pass", "\n".join(problems)))
    if not only or "tables" in only:
        results.extend(table_cases(tool))
    counts = {"pass": 0, "fail": 0}
    for name, outcome, detail in results:
        counts[outcome] += 1
        print(f"{outcome.upper():8} {name}")
        if outcome == "fail":
            print("  " + detail.replace("\n", "\n  "))
    print(f"golden-output: {counts['pass']} passed, {counts['fail']} failed")
    if not results:
        print("no case ran")
        return 1
    return 1 if counts["fail"] else 0


if __name__ == "__main__":
    sys.exit(main())
