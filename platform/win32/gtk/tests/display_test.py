#!/usr/bin/env python3
"""Runs the display demo on a private Xvfb and drives it with xdotool: timers
and posts while it sleeps, a click and typing into the edit, a key table, a
double click, the wheel, a drag that holds the mouse, a move by the display,
the pop-up as a window of its own, a message box answered by a key, a
screenshot, and the close button ending the program with its code.

usage: display_test.py DISPLAY_DEMO PNG_DIR"""
import os
import tempfile
import queue
import re
import subprocess
import sys
import threading
import time

from xvfb import display_env, start_xvfb

DEMO, PNG_DIR = sys.argv[1:3]
os.makedirs(PNG_DIR, exist_ok=True)


server, display = start_xvfb()
env = display_env(display)
failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")
        print(f"FAIL {label}: {detail}", flush=True)


def x(*args, timeout=8):
    try:
        return subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        check(" ".join(args), False, "timed out")
        return subprocess.CompletedProcess(args, 1, "", "")


folder = tempfile.mkdtemp(prefix="display-demo-")
for name in ("site.lzp", "notes.txt"):
    open(os.path.join(folder, name), "w").close()
# The demo writes its texts in its code page (1252).
demo = subprocess.Popen([DEMO, folder], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                        encoding="cp1252", errors="replace")
lines = queue.Queue()
seen = []


def reader():
    for line in demo.stdout:
        lines.put(line.rstrip("\n"))
    lines.put(None)


threading.Thread(target=reader, daemon=True).start()


class Stopped(Exception):
    """The demo ended: nothing more can be seen."""


def expect(pattern, timeout=5.0):
    """The next line matching the pattern; lines before it are kept in `seen`."""
    deadline = time.time() + timeout
    while True:
        left = deadline - time.time()
        try:
            line = lines.get(timeout=max(0.01, left))
        except queue.Empty:
            line = None
        if line is None and demo.poll() is not None:
            check(f"line /{pattern}/", False, f"the demo ended with {demo.returncode}; last lines: {seen[-12:]}")
            raise Stopped()
        if line is None:
            check(f"line /{pattern}/", False, f"not seen; lines since the last match: {seen[-12:]}")
            return None
        seen.append(line)
        m = re.fullmatch(pattern, line)
        if m:
            return m
        if left <= 0:
            check(f"line /{pattern}/", False, f"timed out; last lines: {seen[-12:]}")
            return None


def numbers(m):
    return [int(v) for v in m.groups()]


def pixel(png, px, py):
    out = x("convert", png, "-format", f"%[pixel:p{{{px},{py}}}]", "info:").stdout.strip()
    return out


try:
    rects = {}
    for name in ("work", "main", "edit", "list", "track", "popup", "thumb"):
        m = expect(rf"{name} (-?\d+) (-?\d+) (-?\d+) (-?\d+)")
        rects[name] = numbers(m) if m else [0, 0, 0, 0]
    # Xvfb's one monitor, no panels: the work area is the whole screen.
    check("work area is the monitor's", rects["work"] == [0, 0, 1024, 768], rects["work"])
    m = expect(r"close (\d+) (\d+)")
    close = numbers(m) if m else [0, 0]
    expect("ready")
    window = x("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Display demo$").stdout.split()
    check("main window on the display", len(window) == 1, window)
    main_id = window[0] if window else "0"

    # Wake-ups while the loop sleeps in the display's main context.
    check("timer", expect(r"timer 1") is not None)
    check("post from a worker thread", expect(r"posted 42") is not None)

    # A click into the edit, then typing.
    ex, ey = (rects["edit"][0] + rects["edit"][2]) // 2, (rects["edit"][1] + rects["edit"][3]) // 2
    x("xdotool", "mousemove", str(ex), str(ey), "click", "1")
    x("xdotool", "type", "--delay", "40", "abc")
    check("edit text", expect(r"edit: abc") is not None)

    shot = os.path.join(PNG_DIR, "display_demo.png")
    x("import", "-window", "root", shot)
    check("screenshot written", os.path.getsize(shot) > 0 if os.path.exists(shot) else False, shot)
    # An empty spot of the window shows the window's face, the desktop stays black.
    main = rects["main"]
    check("window face in the screenshot", pixel(shot, main[2] - 40, main[3] - 40) == "srgb(212,208,200)",
          pixel(shot, main[2] - 40, main[3] - 40))
    check("desktop in the screenshot", pixel(shot, 1000, 700) == "srgb(0,0,0)", pixel(shot, 1000, 700))
    # The pop-up's rounded shape: its corner shows the desktop, its middle the face.
    popup = rects["popup"]
    check("pop-up shape corner", pixel(shot, popup[0] + 1, popup[1] + 1) == "srgb(0,0,0)",
          pixel(shot, popup[0] + 1, popup[1] + 1))
    check("pop-up shape middle", pixel(shot, popup[0] + 80, popup[1] + 45) == "srgb(212,208,200)",
          pixel(shot, popup[0] + 80, popup[1] + 45))
    # The edit shows the text: dark pixels inside it.
    crop = x("convert", shot, "-crop", f"{ex - rects['edit'][0]}x20+{rects['edit'][0] + 2}+{rects['edit'][1] + 2}",
             "-format", "%[fx:minima.intensity]", "info:").stdout.strip()
    check("typed text drawn", crop != "" and float(crop) < 0.3, crop)

    # The key table: virtual keys and scan codes (extended keys marked).
    table = [("Return", "0D 1C"), ("Escape", "1B 01"), ("Tab", "09 0F"), ("Left", "25 4B ext"),
             ("Up", "26 48 ext"), ("Right", "27 4D ext"), ("Down", "28 50 ext"), ("F2", "71 3C"),
             ("Delete", "2E 53 ext")]
    x("xdotool", "key", "--delay", "30", *[k for k, _ in table])
    for key, code in table:
        check(f"key {key}", expect(rf"key {code}") is not None)
    # Characters with no key of their own come in the code page (1252): é, €.
    x("xdotool", "type", "--delay", "60", "é€")
    check("é as a character", expect(r"char E9") is not None)
    check("€ as a character", expect(r"char 80") is not None)

    # A double click on the window's own face.
    x("xdotool", "mousemove", str(main[2] - 60), str(main[3] - 50), "click", "--repeat", "2", "--delay", "80", "1")
    check("double click", expect(r"double-click \d+ \d+") is not None)
    x("xdotool", "click", "4")
    check("wheel", expect(r"wheel 120") is not None)

    # Dragging the thumb far beyond the window: the track bar holds the mouse.
    thumb = rects["thumb"]
    tx, ty = (thumb[0] + thumb[2]) // 2, (thumb[1] + thumb[3]) // 2
    x("xdotool", "mousemove", str(tx), str(ty), "mousedown", "1", "sleep", "0.1",
      "mousemove", str(tx + 150), str(ty), "sleep", "0.1", "mousemove", "900", str(ty + 200), "sleep", "0.1",
      "mouseup", "1")
    check("drag beyond the window", expect(r"track 10") is not None)

    # The display moves the window: the window system follows.
    x("xdotool", "windowmove", main_id, "100", "200")
    check("moved by the display", expect(r"moved 100 200") is not None)
    x("xdotool", "windowsize", main_id, "440", "320")
    check("sized by the display", expect(r"sized 440 320") is not None)

    # The pop-up is a top-level window of its own, inside the work area.
    tree = x("xwininfo", "-root", "-tree").stdout
    top = [l for l in tree.splitlines() if re.match(r"^     0x", l)]
    popup_line = [l for l in top if '"Demo pop-up"' in l]
    check("pop-up is a top-level window", len(popup_line) == 1, tree)
    if popup_line:
        g = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", popup_line[0])
        w, h, px, py = (int(v) for v in g.groups())
        work = rects["work"]
        check("pop-up inside the work area",
              work[0] <= px and work[1] <= py and px + w <= work[2] and py + h <= work[3], popup_line[0])

    # The pop-up stays above its owner, off the taskbar, on top; the
    # off-screen host never reaches the display.
    ids = x("xdotool", "search", "--name", "^Demo pop-up$").stdout.split()
    props = x("xprop", "-id", ids[0] if ids else "0", "_NET_WM_STATE", "WM_TRANSIENT_FOR").stdout
    check("pop-up on top", "_NET_WM_STATE_ABOVE" in props, props)
    check("pop-up off the taskbar", "_NET_WM_STATE_SKIP_TASKBAR" in props, props)
    owner = re.search(r"window id # (0x[0-9a-f]+)", props)
    check("pop-up transient for its owner", owner is not None and int(owner.group(1), 16) == int(main_id), props)
    check("off-screen host never shown", "Off-screen host" not in tree, tree)

    # A press on the pop-up starts a move by the window manager (emulated by
    # the display library without one).
    x("xdotool", "mousemove", str(popup[0] + 80), str(popup[1] + 45), "mousedown", "1", "sleep", "0.1",
      "mousemove", str(popup[0] + 130), str(popup[1] + 95), "sleep", "0.1",
      "mousemove", str(popup[0] + 180), str(popup[1] + 145), "sleep", "0.1", "mouseup", "1")
    check("pop-up moved by a drag", expect(rf"popup moved {popup[0] + 100} {popup[1] + 100}") is not None)

    # The dialogs: each answered from the keyboard.
    def dialog(key, title, *keys, typed=None):
        x("xdotool", "mousemove", str(close[0] + 60 - 150), str(close[1] + 160 + 150))
        x("xdotool", "windowfocus", "--sync", main_id)
        x("xdotool", "key", key)
        found = x("xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$").stdout.split()
        check(f"{title} dialog on the display", len(found) == 1, found)
        if not found:
            return
        time.sleep(0.4)
        x("import", "-window", "root", os.path.join(PNG_DIR, f"display_{key.lower()}.png"))
        x("xdotool", "windowfocus", "--sync", found[0])
        if typed:
            x("xdotool", "type", "--delay", "30", typed)
            time.sleep(0.3)
        x("xdotool", "key", "--delay", "100", *keys)

    dialog("F4", "Open menu project", "Return", typed=os.path.join(folder, "site.lzp"))
    check("file dialog answers the path and filter",
          expect(rf"file 1 {re.escape(os.path.join(folder, 'site.lzp'))} 1", timeout=8) is not None)
    dialog("F5", "Color", "alt+s")
    check("colour dialog answers the colour", expect(r"color 1 996633", timeout=8) is not None)
    dialog("F6", "Font", "alt+s")
    # The colour passes through unchanged: GTK's chooser has none.
    check("font dialog answers the font", expect(r"font 1 DejaVu Sans -16 700 0 FF0000", timeout=8) is not None)

    # The clipboard is the display's: another program reads what this one put.
    x("xdotool", "windowfocus", "--sync", main_id)
    x("xdotool", "key", "F7")
    expect(r"clipboard set")
    other = subprocess.run([DEMO, "--clipboard"], env=env, capture_output=True, timeout=10)
    check("clipboard read by another program", other.stdout.decode("cp1252").strip() == "clipboard: Menü € 5",
          other.stdout)

    # A message box answered by a key: Alt+N is its "No" button.
    # Keys go where the X focus is (without a window manager: under the pointer).
    x("xdotool", "mousemove", str(close[0] + 60 - 150), str(close[1] + 160 + 150))
    x("xdotool", "windowfocus", "--sync", main_id)
    x("xdotool", "key", "F3")
    expect(r"key 72 3D")
    box = x("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Demo question$").stdout.split()
    check("message box on the display", len(box) == 1, box)
    if box:
        time.sleep(0.3)
        x("import", "-window", "root", os.path.join(PNG_DIR, "display_messagebox.png"))
        x("xdotool", "windowfocus", "--sync", box[0])
        # The box has the keyboard: the program is no longer the active one.
        check("focus out", expect(r"app active 0") is not None)
        x("xdotool", "key", "alt+n")
        check("box answers IDNO", expect(r"box 7") is not None)

    # The close button (drawn by the window system) ends the program with its code.
    # Moved by (60, 160) and 20 pixels wider than it started.
    moved = [close[0] + 60 + 20, close[1] + 160]
    x("xdotool", "mousemove", str(moved[0]), str(moved[1]), "click", "1")
    check("program ends", expect(r"exit 23") is not None)
    try:
        code = demo.wait(timeout=5)
    except subprocess.TimeoutExpired:
        code = None
    check("exit code posted", code == 23, code)
except Stopped:
    pass
finally:
    if demo.poll() is None:
        demo.kill()
        demo.wait()
    errors = demo.stderr.read()
    server.terminate()
    server.wait()

if failures:
    print("stderr of the demo:\n" + errors)
    print(f"{len(failures)} failures")
    sys.exit(1)
print("display test passed")
