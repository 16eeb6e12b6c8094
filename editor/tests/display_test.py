#!/usr/bin/env python3
"""Starts the editor on a private Xvfb: its borderless main window is on the
display with rounded corners, its top band moves it through the window
manager's drag, and its close button ends the program with 1 (no Done).

usage: display_test.py ORVANEX XVFB_HELPER_DIR PNG_DIR"""
import os
import re
import subprocess
import sys
import tempfile
import time

ORVANEX, HELPERS, PNG_DIR = (os.path.abspath(p) for p in sys.argv[1:4])
sys.path.insert(0, HELPERS)
from xvfb import display_env, start_xvfb  # noqa: E402

os.makedirs(PNG_DIR, exist_ok=True)
root = tempfile.mkdtemp(prefix="orvanex-display-")
for name in ("data", "config", "tmp", "work"):
    os.makedirs(f"{root}/{name}")
server, display = start_xvfb("1280x1024x24")
env = display_env(display)
env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
           LINTARO_REGISTRY=f"{root}/registry.db", LINTARO_CHROMIUM="/nonexistent/chromium")
failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")


def x(*args):
    try:
        return subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=10).stdout
    except subprocess.TimeoutExpired:
        check(" ".join(args), False, "timed out")
        return ""


def geometry(window):
    info = x("xwininfo", "-id", window)
    fields = {k: int(v) for k, v in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    return (fields.get("Absolute upper-left X", 0), fields.get("Absolute upper-left Y", 0),
            fields.get("Width", 0), fields.get("Height", 0))


def pixel(png, px, py):
    return x("convert", png, "-format", f"%[pixel:p{{{px},{py}}}]", "info:").strip()


editor = None
try:
    editor = subprocess.Popen([ORVANEX], env=env, cwd=f"{root}/work", stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
    found = x("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lintaro$").split()
    check("main window on the display", len(found) == 1, found)
    window = found[0] if found else "0"
    left, top, width, height = geometry(window)
    check("main window centred", abs(left + width // 2 - 640) <= 2 and abs(top + height // 2 - 512) <= 40,
          (left, top, width, height))
    time.sleep(0.5)
    shot = os.path.join(PNG_DIR, "editor_on_display.png")
    x("import", "-window", "root", shot)
    # Rounded corners: the desktop shows at the very corner, the band just inside.
    check("rounded corner", pixel(shot, left, top) == "srgb(0,0,0)", pixel(shot, left, top))
    check("top band drawn", pixel(shot, left + width // 2, top + 8) not in ("", "srgb(0,0,0)"),
          pixel(shot, left + width // 2, top + 8))

    # The top band moves the window through the window manager's drag.
    bx, by = left + width // 2, top + 10
    x("xdotool", "mousemove", str(bx), str(by), "mousedown", "1", "sleep", "0.1", "mousemove", str(bx - 40),
      str(by + 30), "sleep", "0.1", "mousemove", str(bx - 80), str(by + 60), "sleep", "0.1", "mouseup", "1")
    time.sleep(0.3)
    moved = geometry(window)
    check("dragged by the top band", moved[:2] == (left - 80, top + 60), (moved, (left, top)))

    # The close button sits at the band's right end.
    close = x("xdotool", "mousemove", str(moved[0] + moved[2] - 24), str(moved[1] + 17), "click", "1")
    try:
        code = editor.wait(timeout=8)
    except subprocess.TimeoutExpired:
        code = None
    check("close ends with 1", code == 1, code)
finally:
    errors = ""
    if editor is not None:
        if editor.poll() is None:
            editor.kill()
            editor.wait()
        errors = editor.stderr.read()
    server.terminate()
    server.wait()

for failure in failures:
    print("FAIL", failure)
if failures:
    print("stderr of the editor:\n" + errors)
    sys.exit(1)
print("editor display test passed")
