#!/usr/bin/env python3
"""Checks of our own for the server libraries that have no engine here (ASP,
ASP.NET VB, ColdFusion; PHP and Java run elsewhere): pure ASCII, no opening
or closing tag of their own, the four item functions with their argument
counts, and balanced blocks; then the golden pages of server_pages.js: code
blocks closed, class members only in the ASP.NET server script, statements
in the language's form with the library's argument counts, variables set
before use and declared once, functions defined once."""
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


# ---- whole pages (golden/): the libraries framed as the generator frames
# them, with the item statements of two menus ------------------------------

CALL = re.compile(r"^(?:(Dim)\s+)?(?:([A-Za-z_]\w*)\s*=\s*)?(SS\w+)\s*(.*?)\s*;?$")


def split_args(text):
    """Arguments of a call with "" doubled inside strings (VB, CFML)."""
    args, cur, quote, depth, i = [], "", False, 0, 0
    while i < len(text):
        c = text[i]
        if quote:
            cur += c
            if c == '"':
                if text[i + 1:i + 2] == '"':
                    cur += '"'
                    i += 1
                else:
                    quote = False
        elif c == '"':
            quote = True
            cur += c
        elif c == "(":
            depth += 1
            cur += c
        elif c == ")":
            depth -= 1
            cur += c
        elif c == "," and depth == 0:
            args.append(cur.strip())
            cur = ""
        else:
            cur += c
        i += 1
    if cur.strip():
        args.append(cur.strip())
    return args


def regions(text, start, end):
    """(first line number, code) of every region between start and end."""
    out, pos = [], 0
    while True:
        i = text.find(start, pos)
        if i < 0:
            return out
        j = text.find(end, i + len(start))
        if j < 0:
            fail_page("%r opened at line %d is never closed" % (start, text.count("\n", 0, i) + 1))
            return out
        out.append((text.count("\n", 0, i) + 1, text[i + len(start):j]))
        pos = j + len(end)


page_name = [""]


def fail_page(text):
    fail(page_name[0], text)


def check_statement(n, code, declared, assigned, sub_calls, vb):
    """One item statement: its form, argument count and variables."""
    m = CALL.match(code)
    if not m:
        return False
    dim, var, fn, rest = m.groups()
    if fn not in ARGS:
        fail_page("line %d: unknown function %s" % (n, fn))
        return True
    paren = rest.startswith("(") and rest.endswith(")")
    if var is None and fn in sub_calls and paren:
        fail_page("line %d: a Sub called with parentheses around its arguments" % n)
    if var is not None and not paren:
        fail_page("line %d: a function value without parentheses" % n)
    if not vb and not code.endswith(";"):
        fail_page("line %d: statement without ';'" % n)
    args = split_args(rest[1:-1] if paren else rest)
    if len(args) != ARGS[fn]:
        fail_page("line %d: %s with %d arguments, not %d" % (n, fn, len(args), ARGS[fn]))
    for a in args:
        if re.match(r"^[A-Za-z_]\w*$", a) and a.lower() != "null" and a not in assigned:
            fail_page("line %d: %s used before it is set" % (n, a))
        if not vb and a.startswith('"') and re.search(r"(?<!#)#(?!#)", a.replace("##", "")):
            fail_page("line %d: a single # in a string" % n)
    if var:
        if dim and var in declared:
            fail_page("line %d: %s declared twice" % (n, var))
        if vb and not dim and var not in declared:
            fail_page("line %d: %s not declared" % (n, var))
        declared.add(var)
        assigned.add(var)
    return True


def code_lines(first, code, backslash):
    for k, raw in enumerate(code.split("\n")):
        line = raw.strip()
        bare = strip_strings(line, backslash).strip()
        if bare:
            yield first + k, line, bare


def check_asp(text):
    subs = {"SSAddMenuItem"} if re.search(r"^Sub\s+SSAddMenuItem", read_lib("asp"), re.M) else set()
    declared, assigned, lines, depth = set(), set(), [], 0
    for first, code in regions(text, "<%", "%>"):
        for n, line, bare in code_lines(first, code, False):
            lines.append(line)
            # only the page level: the library's own bodies are checked above
            if re.match(r"^(Function|Sub)\b", bare):
                depth += 1
            elif re.match(r"^End\s+(Function|Sub)\b", bare):
                depth -= 1
            if depth:
                continue
            dm = re.match(r"^Dim\s+(\w+)$", bare)
            if dm:
                if dm.group(1) in declared:
                    fail_page("line %d: %s declared twice" % (n, dm.group(1)))
                declared.add(dm.group(1))
            elif bare.startswith("SS") or re.match(r"^\w+\s*=\s*SS", bare):
                check_statement(n, line, declared, assigned, subs, True)
    check_vb(page_name[0], lines)


def check_aspx(text):
    if text.count("<%@ Page") != 1 or text.find("<%@ Page") > text.find("<%\n"):
        fail_page("the page directive must come once, before the code blocks")
    members = regions(text, '<script runat="server" language="VB">', "</script>")
    if len(members) != 1:
        fail_page("%d server script blocks, not 1" % len(members))
    lines = []
    depth = 0
    for first, code in members:
        for n, line, bare in code_lines(first, code, False):
            lines.append(line)
            word = bare.split()[0]
            if depth == 0 and word not in ("Dim", "Function", "Sub", "ReadOnly", "Property", "Private", "Public"):
                fail_page("line %d: a statement where only class members may stand" % n)
            if word in ("Function", "Sub", "Property") or bare.startswith("ReadOnly Property"):
                depth += 1
            elif word == "End" and bare.split()[1:2] and bare.split()[1] in ("Function", "Sub", "Property"):
                depth -= 1
    check_vb(page_name[0], lines)
    declared, assigned = set(), set()
    blocks = [r for r in regions(text, "<%", "%>") if not r[1].startswith("@")]
    for first, code in blocks:
        writes = 0
        for n, line, bare in code_lines(first, code, False):
            if bare == "Response.Write (outCode)":
                writes += 1
            elif not check_statement(n, line, declared, assigned, set(), True):
                fail_page("line %d: unexpected statement %r" % (n, line))
        if writes != 1:
            fail_page("block at line %d prints outCode %d times" % (first, writes))


def check_cfm(text):
    defined = set()
    assigned = set()
    blocks = regions(text, "<cfscript>", "</cfscript>")
    if text.count("<cfscript>") != text.count("</cfscript>"):
        fail_page("unbalanced <cfscript>")
    for first, code in blocks:
        check_braces(page_name[0], code.split("\n"), False)
        depth = 0
        for n, line, bare in code_lines(first, code, False):
            fm = re.match(r"^function\s+(\w+)", bare)
            if fm:
                if fm.group(1).lower() in defined:
                    fail_page("line %d: function %s defined twice" % (n, fm.group(1)))
                defined.add(fm.group(1).lower())
            if depth == 0 and not fm and bare not in ("}",):
                if not check_statement(n, line, set(), assigned, set(), False) and not bare.endswith(";"):
                    fail_page("line %d: statement without ';'" % n)
            depth += bare.count("{") - bare.count("}")


def read_lib(ext):
    return open(os.path.join(folder, "dynmenu." + ext)).read()


golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
for ext, check in (("asp", check_asp), ("aspx", check_aspx), ("cfm", check_cfm)):
    page_name[0] = "golden/dynamic." + ext
    path = os.path.join(golden, "dynamic." + ext)
    if not os.path.exists(path):
        fail_page("missing")
        continue
    check(open(path).read())

# The page check finds the faults it is there for: each broken copy of a
# golden page must fail with the expected message.
BROKEN = [
    ("asp", 'SSAddMenuItem "Home","home.htm","",null,"","m1" ', 'SSAddMenuItem ("Home","home.htm","",null,"","m1")', "Sub called with parentheses"),
    ("asp", "Dim e_1\n", "", "e_1 not declared"),
    ("asp", '"Products","","","","m1"', '"Products","","","m1"', "with 4 arguments"),
    ("asp", "Dim m2e_1\nm2e_1=", "Dim e_1\ne_1=", "e_1 declared twice"),
    ("aspx", "Dim m2e_1=", "Dim e_1=", "e_1 declared twice"),
    ("aspx", "Response.Write (outCode)\n", "", "prints outCode 0 times"),
    ("aspx", "Dim ssDynCount As Integer = 0\n", "Dim ssDynCount As Integer = 0\nssDynCount = 1\n", "only class members"),
    ("aspx", ',e_1,"","m1")', ',e_9,"","m1")', "e_9 used before it is set"),
    ("cfm", '"Home","home.htm","","","","m1");', '"Home","home.htm","","","","m1")', "without ';'"),
    ("cfm", '"In m2"', '"In #m2"', "single # in a string"),
    ("cfm", "<cfscript>\n\nm2e_1=", "<cfscript>\n\nfunction SSNewHandle() { return 1; }\nm2e_1=", "defined twice"),
]
CHECKS = {"asp": check_asp, "aspx": check_aspx, "cfm": check_cfm}
for ext, old, new, expect in BROKEN:
    text = open(os.path.join(golden, "dynamic." + ext)).read()
    if old not in text:
        fail("broken dynamic." + ext, "the golden page no longer holds %r" % old)
        continue
    kept = failures[:]
    page_name[0] = "broken"
    CHECKS[ext](text.replace(old, new, 1))
    found = failures[len(kept):]
    del failures[len(kept):]
    if not any(expect in f for f in found):
        fail("broken dynamic." + ext, "%r not found in %s" % (expect, found))

for f in failures:
    print("FAIL " + f)
print("server libraries and pages checked (and %d broken pages), %d failure(s)" % (len(BROKEN), len(failures)))
sys.exit(1 if failures else 0)
