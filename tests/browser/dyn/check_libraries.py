#!/usr/bin/env python3
"""Checks of our own for the server libraries that have no engine here (ASP,
ASP.NET VB, ColdFusion; PHP and Java run elsewhere): pure ASCII, no opening
or closing tag of their own, the four item functions with their argument
counts, and balanced blocks."""
import re
import sys
import os

src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", ".."))
folder = os.path.join(src, "data", "scripts")
ARGS = {"SSAddTopLevelMenu": 5, "SSAddSubMenu": 6, "SSAddMenuItem": 6, "SSGetTopLevelMenu": 2}
TAGS = ["<%", "%>", "<?", "?>", "<cfscript", "</cfscript", "<script", "</script", "<!--", "-->"]
failures = []


def fail(name, text):
    failures.append("%s: %s" % (name, text))


def strip_strings(line, backslash):
    """The line without its string literals and comment."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            if backslash and c == "\\":
                i += 2
                continue
            if c == quote:
                if not backslash and line[i + 1:i + 2] == quote:
                    i += 2
                    continue
                quote = None
            i += 1
            continue
        if c == '"' or (backslash and c == "'"):
            quote = c
        elif line.startswith("//", i) or (not backslash and c == "'"):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)


def check_vb(name, lines):
    stack = []
    for n, raw in enumerate(lines, 1):
        code = strip_strings(raw, False).strip()
        words = code.split()
        if not words:
            continue
        low = [w.lower() for w in words]
        if low[0] == "end" and len(low) > 1:
            if not stack or stack[-1] != low[1]:
                fail(name, "line %d: End %s closes %s" % (n, words[1], stack[-1] if stack else "nothing"))
            else:
                stack.pop()
        elif low[0] in ("function", "sub", "property", "get") or low[:2] in (["readonly", "property"],):
            stack.append("property" if "property" in low[:2] else low[0])
        elif low[0] == "if" and low[-1] == "then":
            stack.append("if")
    if stack:
        fail(name, "unclosed blocks: %s" % stack)


def check_braces(name, lines, backslash):
    depth = 0
    for n, raw in enumerate(lines, 1):
        for c in strip_strings(raw, backslash):
            depth += {"{": 1, "}": -1}.get(c, 0)
            if depth < 0:
                fail(name, "line %d: unmatched }" % n)
                depth = 0
    if depth:
        fail(name, "%d unclosed {" % depth)


for ext in ("php", "asp", "jsp", "aspx", "cfm"):
    name = "dynmenu." + ext
    data = open(os.path.join(folder, name), "rb").read()
    if any(b > 127 for b in data):
        fail(name, "not pure ASCII")
    text = data.decode("ascii", "replace")
    lines = text.splitlines()
    code = "\n".join(strip_strings(l, ext in ("php", "jsp")) for l in lines)
    for tag in TAGS:
        if tag in code:
            fail(name, "carries %r of its own" % tag)
    for fn, count in ARGS.items():
        m = re.search(r"(?:function|Function|Sub|String)\s+%s\s*\(([^)]*)\)" % fn, text)
        if not m:
            fail(name, "no %s" % fn)
        else:
            got = len([a for a in m.group(1).split(",") if a.strip()])
            if got != count:
                fail(name, "%s takes %d arguments, not %d" % (fn, got, count))
    if ext in ("asp", "aspx"):
        check_vb(name, lines)
    else:
        check_braces(name, lines, ext != "cfm")
for ext in ("jsp", "aspx"):
    if not re.search(r"\boutCode\b", open(os.path.join(folder, "dynmenu." + ext)).read()):
        fail("dynmenu." + ext, "does not declare outCode")

for f in failures:
    print("FAIL " + f)
print("server libraries checked, %d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
