#!/usr/bin/env python3
"""The demo grid on a private Xvfb, driven by xdotool: a screenshot of all the
rows; the list drop-down opening below its row as a top-level window of its
own that reaches past the grid, a click outside closing it without taking, a
click on an entry taking it; near the bottom of the screen it opens above the
row; "edit", "editlist", "customlist" and "editbutton" edited with real keys
and clicks; the values read back when the window closes.

usage: grid_demo_display.py GRID_DEMO XVFB_HELPER_DIR PNG_DIR"""
import os
import queue
import re
import subprocess
import sys
import threading
import time

DEMO, HELPERS, PNG_DIR = (os.path.abspath(p) for p in sys.argv[1:4])
sys.path.insert(0, HELPERS)
from xvfb import display_env, start_xvfb  # noqa: E402

os.makedirs(PNG_DIR, exist_ok=True)
failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")
        print(f"FAIL {label}: {detail}", flush=True)


server, display = start_xvfb("1024x768x24")
env = display_env(display)


def x(*args, timeout=8):
    try:
        return subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        check(" ".join(args), False, "timed out")
        return subprocess.CompletedProcess(args, 1, "", "")


# A short window first, so that a list opening below its row reaches past it.
demo = subprocess.Popen([DEMO, "40", "40", "120"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                        text=True, encoding="cp1252", errors="replace")
lines = queue.Queue()
seen = []


def reader():
    for line in demo.stdout:
        lines.put(line.rstrip("\n"))
    lines.put(None)


threading.Thread(target=reader, daemon=True).start()


def expect(pattern, timeout=5.0):
    deadline = time.time() + timeout
    while True:
        left = deadline - time.time()
        try:
            line = lines.get(timeout=max(0.01, left))
        except queue.Empty:
            line = None
        if line is None:
            check(f"line /{pattern}/", False, f"not seen; last lines: {seen[-10:]}")
            return None
        seen.append(line)
        m = re.fullmatch(pattern, line)
        if m:
            return m
        if left <= 0:
            check(f"line /{pattern}/", False, f"timed out; last lines: {seen[-10:]}")
            return None


close = None
ROW = re.compile(r"row (\S+) (-?\d+) (-?\d+) (-?\d+)")
FRAME = re.compile(r"frame (-?\d+) (-?\d+) (-?\d+) (-?\d+)")
CLOSE = re.compile(r"close (\d+) (\d+)")


def parse(block):
    global close
    rows, frame = {}, None
    for line in block:
        if m := ROW.fullmatch(line):
            rows[m.group(1)] = (int(m.group(2)), int(m.group(3)), int(m.group(4)))
        elif m := FRAME.fullmatch(line):
            frame = tuple(int(v) for v in m.groups())
        elif m := CLOSE.fullmatch(line):
            close = (int(m.group(1)), int(m.group(2)))
    return rows, frame


def read_rows():
    block = []
    while True:
        m = expect(r"(row .*|frame .*|close .*|rows done)")
        if m is None or m.group(0) == "rows done":
            return parse(block)
        block.append(m.group(0))


def drain_rows():
    """The rows the program said last: it says them again after every move or resize."""
    time.sleep(0.8)
    block, last = [], []
    while True:
        try:
            line = lines.get(timeout=0.3)
        except queue.Empty:
            break
        if line is None:
            break
        seen.append(line)
        block.append(line)
        if line == "rows done":
            last, block = block, []
    return parse(last)


def click(px, py):
    x("xdotool", "mousemove", str(px), str(py), "click", "1")
    time.sleep(0.25)


def keys(*names):
    x("xdotool", "key", "--delay", "60", *names)
    time.sleep(0.25)


def top_level(rect):
    """The line of `xwininfo -root -tree` of a top-level window at rect (l, t, r, b)."""
    tree = x("xwininfo", "-root", "-tree").stdout
    want = f"{rect[2] - rect[0]}x{rect[3] - rect[1]}+{rect[0]}+{rect[1]}"
    return [l for l in tree.splitlines() if re.match(r"^     0x", l) and want in l]


try:
    rows, frame = read_rows()
    expect("ready")
    check("rows seen", "Align" in rows, rows)

    # The drop button opens the list below the row, past the window.
    tx, ty, tright = rows["Target"]
    click(tx, ty)
    click(tright, ty)
    m = expect(r"dropdown open (-?\d+) (-?\d+) (-?\d+) (-?\d+)")
    if m:
        box = tuple(int(v) for v in m.groups())
        check("opens below its row", box[1] >= ty, (box, ty))
        check("reaches past the grid's window", box[3] > frame[3], (box, frame))
        check("its own top-level window", len(top_level(box)) == 1,
              (box, x("xwininfo", "-root", "-tree").stdout[-1500:]))
        x("import", "-window", "root", os.path.join(PNG_DIR, "grid_demo_dropdown.png"))
        # A click outside closes it and takes nothing.
        click(frame[0] + 30, frame[1] + 40)
        expect(r"dropdown closed")

    # The whole grid from here on.
    window = x("xdotool", "search", "--onlyvisible", "--name", "^Grid demo$").stdout.split()
    check("the demo's window", len(window) == 1, window)
    if window:
        x("xdotool", "windowsize", window[0], "420", "640")
        rows, frame = drain_rows()
        time.sleep(0.3)
        x("import", "-window", "root", os.path.join(PNG_DIR, "grid_demo_display.png"))

    # "list": an entry clicked is taken.
    ax, ay, aright = rows["Align"]
    click(ax, ay)
    click(aright, ay)
    m = expect(r"dropdown open (-?\d+) (-?\d+) (-?\d+) (-?\d+)")
    if m:
        box = tuple(int(v) for v in m.groups())
        entry = (box[3] - box[1] - 2) // 3
        click((box[0] + box[2]) // 2, box[1] + 1 + entry * 2 + entry // 2)  # the third entry
        expect(r"changed Align=Right")
        expect(r"dropdown closed")

    # "edit": typed and committed with Return.
    cx, cy, _ = rows["Caption"]
    click(cx, cy)
    keys("End", "shift+Home")
    x("xdotool", "type", "--delay", "50", "Shop")
    keys("Return")
    expect(r"changed Caption=Shop")

    # "editlist": typed into its inner edit.
    tx, ty, _ = rows["Target"]
    click(tx, ty)
    keys("End", "shift+Home")
    x("xdotool", "type", "--delay", "50", "main")
    keys("Return")
    expect(r"changed Target=main")

    # "customlist": the owner's list, an entry clicked.
    ix, iy, iright = rows["Icon"]
    click(ix, iy)
    click(iright, iy)
    m = expect(r"dropdown open (-?\d+) (-?\d+) (-?\d+) (-?\d+)")
    if m:
        box = tuple(int(v) for v in m.groups())
        entry = (box[3] - box[1] - 2) // 4
        click((box[0] + box[2]) // 2, box[1] + 1 + entry * 3 + entry // 2)  # the fourth entry
        expect(r"changed Icon=Folder")

    # Near the bottom of the screen the list opens above its row.
    if window:
        x("xdotool", "windowmove", window[0], "40", "700")
        rows, frame = drain_rows()
        ax, ay, aright = rows.get("Align", (0, 0, 0))
        click(ax, ay)
        click(aright, ay)
        m = expect(r"dropdown open (-?\d+) (-?\d+) (-?\d+) (-?\d+)")
        if m:
            box = tuple(int(v) for v in m.groups())
            check("opens above near the bottom", box[3] <= ay, (box, ay))
            x("import", "-window", "root", os.path.join(PNG_DIR, "grid_demo_dropdown_above.png"))
            keys("Escape")
            expect(r"dropdown closed")
        x("xdotool", "windowmove", window[0], "40", "40")
        rows, frame = drain_rows()

    # "editbutton": the colour typed into its text part.
    if "Colour" in rows:
        ox, oy, _ = rows["Colour"]
        click(ox, oy)
        click(ox, oy)
        keys("End", "shift+Home")
        x("xdotool", "type", "--delay", "50", "FF8800")
        keys("Return")
        expect(r"changed Colour=FF8800")

    if close:
        click(*close)
    m = expect(r"values (.*)")
    check("values read back", m is not None and m.group(1) == "Right|main|Folder|Shop|0088FF",
          m.group(1) if m else None)
finally:
    try:
        demo.wait(timeout=5)
    except subprocess.TimeoutExpired:
        demo.kill()
    server.terminate()

if failures:
    print(f"{len(failures)} failures; stderr: {demo.stderr.read()[-2000:]}")
    sys.exit(1)
print("grid demo on the display: all checks passed")
