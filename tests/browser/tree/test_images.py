#!/usr/bin/env python3
"""The shipped stock images are exactly what the drawing script makes, every
name the menus copy is there, and an independent decoder reads each file
with the size and transparency the menus rely on."""
import os
import subprocess
import sys
import tempfile

src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", ".."))
shipped = os.path.join(src, "data", "graphics")
failures = []

names = ["empty.gif", "scrollup.gif", "scrolldown.gif", "closed3.gif", "open3.gif", "file4.gif"]
for s in ("sm", "", "smw", "w"):
    names += ["exp2%s.gif" % s, "exp2d%s.gif" % s]
for n in range(1, 12):
    names += ["expn%dsm.gif" % n, "expn%ddsm.gif" % n]
for n in (1, 2, 33, 5, 6, 7, 8, 11, 12, 13, 14):
    names += ["exp%d.gif" % n, "col%d.gif" % n]

with tempfile.TemporaryDirectory() as tmp:
    subprocess.run([sys.executable, os.path.join(shipped, "make_images.py"), tmp], check=True)
    made = sorted(f for f in os.listdir(tmp) if f.endswith(".gif"))
    ours = sorted(f for f in os.listdir(shipped) if f.endswith(".gif"))
    if made != ours:
        failures.append("shipped set differs from the script's: %s" % sorted(set(made) ^ set(ours)))
    for f in made:
        if f in ours and open(os.path.join(tmp, f), "rb").read() != open(os.path.join(shipped, f), "rb").read():
            failures.append("%s differs from what the script draws" % f)

for name in names:
    p = os.path.join(shipped, name)
    if not os.path.exists(p):
        failures.append("missing " + name)
        continue
    # width, height and the alpha of the top-left pixel
    out = subprocess.run(["convert", p, "-format", "%w %h %[fx:p{0,0}.a]", "info:"],
                         capture_output=True, text=True)
    if out.returncode:
        failures.append("%s does not decode: %s" % (name, out.stderr.strip()))
        continue
    w, h, alpha = out.stdout.split()
    size = (int(w), int(h))
    if name.startswith("exp2") or name.startswith("expn"):
        want = (16, 16) if name[:-4].endswith(("2", "2d", "2w", "2dw")) else (8, 8)
        if size != want:
            failures.append("%s is %dx%d, want %dx%d" % ((name,) + size + want))
    if name in ("closed3.gif", "open3.gif", "file4.gif") and size != (16, 16):
        failures.append("%s is not 16x16" % name)
    if name == "empty.gif" and size != (1, 1):
        failures.append("empty.gif is not 1x1")
    # spacer and arrows sit on any background: their corner is see-through
    if name.startswith(("empty", "exp2", "expn", "scroll")) and float(alpha) != 0.0:
        failures.append("%s: corner not transparent" % name)

for f in failures:
    print("FAIL " + f)
print("%d stock images checked, %d failure(s)" % (len(names), len(failures)))
sys.exit(1 if failures else 0)
