#!/usr/bin/env python3
"""Asks headless Chromium for the computed colour of every colour name the
generator knows and writes them, in table order, as "Name #RRGGBB" lines.

  make_fixture.py [--output FILE]     write the fixture (default: stdout)
  make_fixture.py --check FIXTURE     make it again and compare with FIXTURE

The names and their order are the generator's table order; the values come from
the browser alone, so the fixture is an independent check of the C++ table.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

NAMES = """
AliceBlue AntiqueWhite Aqua Aquamarine Azure Beige Bisque Black BlanchedAlmond
Blue BlueViolet Brown BurlyWood CadetBlue Chartreuse Chocolate Coral
CornflowerBlue Cornsilk Crimson Cyan DarkBlue DarkCyan DarkGoldenrod DarkGray
DarkGreen DarkGrey DarkKhaki DarkMagenta DarkOliveGreen DarkOrange DarkOrchid
DarkRed DarkSalmon DarkSeaGreen DarkSlateBlue DarkSlateGray DarkSlateGrey
DarkTurquoise DarkViolet DeepPink DeepSkyBlue DimGray DimGrey DodgerBlue
FireBrick FloralWhite ForestGreen Fuchsia Gainsboro GhostWhite Gold Goldenrod
Gray Grey Green GreenYellow Honeydew HotPink IndianRed Indigo Ivory Khaki
Lavender LavenderBlush LawnGreen LemonChiffon LightBlue LightCoral LightCyan
LightGoldenrodYellow LightGray LightGreen LightGrey LightPink LightSalmon
LightSeaGreen LightSkyBlue LightSlateGray LightSlateGrey LightSteelBlue
LightYellow Lime LimeGreen Linen Magenta Maroon MediumAquamarine MediumBlue
MediumOrchid MediumPurple MediumSeaGreen MediumSlateBlue MediumSpringGreen
MediumTurquoise MediumVioletRed MidnightBlue MintCream MistyRose Moccasin
NavajoWhite Navy OldLace Olive OliveDrab Orange OrangeRed Orchid PaleGoldenrod
PaleGreen PaleTurquoise PaleVioletRed PapayaWhip PeachPuff Peru Pink Plum
PowderBlue Purple Red RosyBrown RoyalBlue SaddleBrown Salmon SandyBrown SeaGreen
Seashell Sienna Silver SkyBlue SlateBlue SlateGray SlateGrey Snow SpringGreen
SteelBlue Tan Teal Thistle Tomato Turquoise Violet Wheat White WhiteSmoke Yellow
YellowGreen
""".split()

# Each name is set through the style object, which refuses a name the browser
# does not know (the text stays empty), so an unknown name cannot pass as the
# inherited colour.
PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>
<pre id="out"></pre>
<script>
const names = %s;
const lines = [];
for (const name of names) {
  const probe = document.createElement("span");
  probe.style.color = name;
  document.body.appendChild(probe);
  const computed = probe.style.color === "" ? "refused" : getComputedStyle(probe).color;
  lines.push(name + "=" + computed);
  probe.remove();
}
document.getElementById("out").textContent = "BEGIN\\n" + lines.join("\\n") + "\\nEND";
</script>
</body></html>
"""

BROWSER_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
]


def find_browser():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("make_fixture: chromium is not installed (scripts/install-deps.sh installs it)")


def ask_browser(browser):
    assert len(NAMES) == 147, len(NAMES)
    with tempfile.TemporaryDirectory(prefix="colour-names-") as work:
        page = os.path.join(work, "names.html")
        with open(page, "w", encoding="utf-8") as f:
            f.write(PAGE % ("[" + ", ".join('"%s"' % n for n in NAMES) + "]"))
        profile = os.path.join(work, "profile")
        os.mkdir(profile)
        run = subprocess.run(
            [browser, *BROWSER_FLAGS, "--user-data-dir=" + profile, "--dump-dom", "file://" + page],
            capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            sys.exit("make_fixture: chromium failed (%d):\n%s" % (run.returncode, run.stderr))
    found = re.search(r"BEGIN\n(.*?)\nEND", run.stdout, re.S)
    if not found:
        sys.exit("make_fixture: the page did not report its colours:\n" + run.stdout[:2000])
    lines = []
    for line, expected in zip(found.group(1).split("\n"), NAMES):
        name, _, computed = line.partition("=")
        rgb = re.fullmatch(r"rgb\((\d+), (\d+), (\d+)\)", computed)
        if name != expected or not rgb:
            sys.exit("make_fixture: unexpected answer for %s: %r" % (expected, line))
        lines.append("%s #%02X%02X%02X" % (name, *(int(v) for v in rgb.groups())))
    if len(lines) != len(NAMES):
        sys.exit("make_fixture: %d answers for %d names" % (len(lines), len(NAMES)))
    return "".join(l + "\n" for l in lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--output", help="file to write (default: standard output)")
    group.add_argument("--check", help="committed fixture to compare with")
    args = parser.parse_args()

    fixture = ask_browser(find_browser())
    if args.check:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as made:
            made.write(fixture)
        try:
            with open(args.check, encoding="utf-8") as f:
                committed = f.read()
            if committed != fixture:
                old, new = committed.splitlines(), fixture.splitlines()
                for i in range(max(len(old), len(new))):
                    a = old[i] if i < len(old) else "(none)"
                    b = new[i] if i < len(new) else "(none)"
                    if a != b:
                        print("line %d: fixture %r, browser %r" % (i + 1, a, b))
                return 1
            print("%d colour names agree with the browser" % len(NAMES))
        finally:
            os.unlink(made.name)
        return 0
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(fixture)
    else:
        sys.stdout.write(fixture)
    return 0


if __name__ == "__main__":
    sys.exit(main())
