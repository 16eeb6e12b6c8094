#!/usr/bin/env python3
"""The live preview on a private Xvfb, driven by xdotool: the Appearance tab
shows the generated sample menu painted into the preview, the pointer over
a top-level item opens its pop-up there as it would in a browser, and a caption
typed in the structure editor appears in the preview.

usage: preview_display_test.py ORVANEX XVFB_HELPER_DIR EXAMPLE_LZP PNG_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hostjob import write_job  # noqa: E402

ORVANEX, HELPERS, EXAMPLE, PNG_DIR = (os.path.abspath(p) for p in sys.argv[1:5])
sys.path.insert(0, HELPERS)
from xvfb import display_env, start_xvfb  # noqa: E402
os.makedirs(PNG_DIR, exist_ok=True)

# Window coordinates at the window's 1280 x 800: the preview's place, the
# sample menu's first top-level item and the place of its pop-up below it.
MENU_BAR = (20, 142, 300, 30)
FIRST_ITEM = (80, 157)
POPUP = (30, 170, 100, 36)
# The same item in the structure editor on the Structure tab.
STRUCTURE_ITEM = (85, 170)

server, display = start_xvfb("1600x1000x24")
root = tempfile.mkdtemp(prefix="orvanex-preview-")
env = display_env(display)
env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
           LINTARO_REGISTRY=f"{root}/registry.db")
for name in ("data", "config", "tmp"):
    os.makedirs(f"{root}/{name}")
failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")
        print(f"FAIL {label}: {detail}", flush=True)


def x(*args, timeout=20):
    try:
        return subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        check(" ".join(args), False, "timed out")
        return ""


def shot(window, name):
    """The main window's picture."""
    path = os.path.join(PNG_DIR, name)
    x("import", "-window", window, path)
    return path


def darkness(png, box):
    """How much of the box is not white: 0 for white, up to 1 for black."""
    left, top, width, height = box
    mean = x("convert", png, "-crop", f"{width}x{height}+{left}+{top}", "-colorspace", "Gray",
             "-format", "%[fx:mean]", "info:").strip()
    try:
        return 1.0 - float(mean)
    except ValueError:
        return 0.0


def differing(first, second, box):
    """How many pixels of the box differ between two pictures."""
    left, top, width, height = box
    crop = ["-crop", f"{width}x{height}+{left}+{top}", "+repage"]
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", "(", first, *crop, ")",
                             "(", second, *crop, ")", "null:"], capture_output=True, text=True, timeout=20)
    try:
        return int(float(result.stderr.split()[0]))
    except (ValueError, IndexError):
        return 0


editor = None
try:
    project = os.path.join(root, "copy.lzp")
    shutil.copy(EXAMPLE, project)
    job = os.path.join(root, "job.ini")
    write_job(job, os.path.join(root, "out"), 5)
    editor = subprocess.Popen([ORVANEX, f"--ini={job}", project], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
    found = x("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Lintaro$").split()
    check("main window", len(found) == 1, found)
    window = found[0] if found else "0"
    geometry = dict(line.split("=", 1) for line in x("xdotool", "getwindowgeometry", "--shell", window).split())
    wx, wy = int(geometry.get("X", 0)), int(geometry.get("Y", 0))
    check("window size", (geometry.get("WIDTH"), geometry.get("HEIGHT")) == ("1280", "800"), geometry)

    x("xdotool", "mousemove", str(wx + 175), str(wy + 55), "click", "1")  # the Appearance tab
    # The browser starts with the first preview; the page then paints its menu.
    shown = None
    end = time.time() + 20
    while time.time() < end:
        path = shot(window, "preview-menu.png")
        if darkness(path, MENU_BAR) > 0.08 and darkness(path, POPUP) < 0.01:
            shown = path
            break
        time.sleep(0.3)
    check("the menu is painted into the preview", shown is not None)
    time.sleep(0.5)
    before = shot(window, "preview-menu.png")

    x("xdotool", "mousemove", str(wx + FIRST_ITEM[0]), str(wy + FIRST_ITEM[1]))
    opened = None
    end = time.time() + 10
    while time.time() < end:
        time.sleep(0.3)
        path = shot(window, "preview-hover.png")
        if darkness(path, POPUP) > 0.04:
            opened = path
            break
    check("the pop-up opens under the pointer", opened is not None,
          f"darkness {darkness(os.path.join(PNG_DIR, 'preview-hover.png'), POPUP):.3f}")
    # Its fade-in done, the picture to look at.
    time.sleep(0.6)
    shot(window, "preview-hover.png")

    # A letter typed on the first item starts its caption edit; Return applies
    # it, and the preview shows the new caption when its tab is seen again.
    x("xdotool", "mousemove", str(wx + 65), str(wy + 55), "click", "1")  # the Structure tab
    time.sleep(0.5)
    x("xdotool", "mousemove", str(wx + STRUCTURE_ITEM[0]), str(wy + STRUCTURE_ITEM[1]), "click", "1")
    time.sleep(0.3)
    x("xdotool", "type", "--delay", "50", "XY")
    time.sleep(0.3)
    x("xdotool", "key", "Return")
    time.sleep(0.3)
    x("xdotool", "mousemove", str(wx + 175), str(wy + 55), "click", "1")  # the Appearance tab
    edited = None
    end = time.time() + 20
    while time.time() < end:
        time.sleep(0.3)
        path = shot(window, "preview-edited.png")
        if differing(before, path, MENU_BAR) > 40 and darkness(path, POPUP) < 0.01:
            edited = path
            break
    check("the typed caption appears in the preview", edited is not None,
          f"{differing(before, os.path.join(PNG_DIR, 'preview-edited.png'), MENU_BAR)} pixels changed")
    pages = subprocess.run(["grep", "-rl", "Sample folder 1XY", root], capture_output=True, text=True).stdout
    check("capital letters are added at the caption's end", pages.strip() != "", "no preview page holds it")
    check("the editor runs on", editor.poll() is None, "it ended")
finally:
    if editor is not None:
        editor.kill()
        _, err = editor.communicate()
        if failures:
            print(err[-3000:])
    server.terminate()
    shutil.rmtree(root, ignore_errors=True)

if failures:
    sys.exit("\n".join(failures))
print("preview on the display: ok")
