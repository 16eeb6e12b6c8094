#!/usr/bin/env python3
"""The skin windows of the editor on a private Xvfb, driven by xdotool, with
real Chromium for the snapshots: the starter skins in the schemes folder are
offered after the start and imported with Yes; Choose skin opens the skin
browser, a search typed into its box finds one skin, it is chosen and used,
and Done saves the project with that skin. A Cancel during the import keeps
the skins stored before it, whole, and no others. Screenshots of both windows.

usage: skin_windows_display_test.py ORVANEX DOCUMENT_FILE_TOOL XVFB_HELPER_DIR EXAMPLE_LZP PNG_DIR"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hostjob import write_job  # noqa: E402

ORVANEX, FILE_TOOL, HELPERS, EXAMPLE, PNG_DIR = (os.path.abspath(p) for p in sys.argv[1:6])
sys.path.insert(0, HELPERS)
from xvfb import display_env, start_xvfb  # noqa: E402

STARTER = os.path.join(os.path.dirname(ORVANEX), "skins")
os.makedirs(PNG_DIR, exist_ok=True)
failures = []


def check(label, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + label + ("" if ok else f": {detail}"), flush=True)
    if not ok:
        failures.append(label)


server, display = start_xvfb("1600x1000x24")
root = tempfile.mkdtemp(prefix="orvanex-skin-windows-")
for name in ("data", "config", "tmp"):
    os.makedirs(f"{root}/{name}")
schemes = f"{root}/schemes"
shutil.copytree(f"{STARTER}/schemes", schemes)
database = f"{root}/data/Velmora/Lintaro/skins"
env = display_env(display)
env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
           LINTARO_REGISTRY=f"{root}/registry.db")


def x(*args, timeout=8):
    try:
        return subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        check(" ".join(args), False, "timed out")
        return ""


def find_window(name, seconds, visible=True):
    end = time.time() + seconds
    while time.time() < end:
        found = x("xdotool", "search", "--onlyvisible", "--name", f"^{name}$").split()
        if bool(found) == visible:
            return found[-1] if found else "gone"
        time.sleep(0.1)
    return None


def geometry(window):
    values = {}
    for line in x("xdotool", "getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values


def click(window, dx, dy):
    g = geometry(window)
    # Negative offsets count from the right or bottom edge.
    px = g["X"] + (dx if dx >= 0 else g["WIDTH"] + dx)
    py = g["Y"] + (dy if dy >= 0 else g["HEIGHT"] + dy)
    x("xdotool", "mousemove", str(px), str(py))
    time.sleep(0.15)
    x("xdotool", "click", "1")
    time.sleep(0.2)


def screenshot(name):
    path = os.path.join(PNG_DIR, name)
    x("import", "-window", "root", path, timeout=20)
    return path


def stored(path=None):
    path = path or database
    if not os.path.exists(path):
        return []
    with sqlite3.connect(path, timeout=10) as db:
        return sorted(name for (name,) in db.execute("SELECT name FROM Skins"))


def whole(path):
    """Skins without their scheme file or snapshot, and rows of no skin."""
    with sqlite3.connect(path, timeout=10) as db:
        return db.execute("SELECT (SELECT COUNT(*) FROM Skins s WHERE length(CAST(s.snapshot AS BLOB)) = 0 OR NOT "
                          "EXISTS (SELECT 1 FROM Components c WHERE c.skin_id = s.skin_id AND c.mimetype = "
                          "'application/x-qbs')) + (SELECT COUNT(*) FROM Components WHERE skin_id NOT IN "
                          "(SELECT skin_id FROM Skins))").fetchone()[0] == 0


def skin_of(lzp):
    """Two settings of the project's skin: the pop-up width and the border colour."""
    dump = subprocess.run([FILE_TOOL, "load", lzp], capture_output=True, text=True).stdout.splitlines()
    return {line.split(" ", 3)[1]: line.split(" ", 3)[3] for line in dump
            if line.startswith(("g 1936 ", "g 3096 "))}


def scheme_skin(qbs):
    dump = subprocess.run([FILE_TOOL, "read-scheme", qbs, "--quiet"], capture_output=True, text=True).stdout
    return {line.split(" ", 2)[0]: line.split(" ", 2)[2] for line in dump.splitlines()
            if line.startswith(("1936 ", "3096 "))}


editor = None
try:
    # Cancel while a snapshot is being taken in Chromium on the worker: the
    # window hides, the skins stored before it are whole, the rest are not.
    cancel_env = dict(env, XDG_DATA_HOME=f"{root}/cancel-data")
    cancel_db = f"{root}/cancel-data/Velmora/Lintaro/skins"
    editor = subprocess.Popen([ORVANEX, f"--schemes={schemes}", f"--graphics={STARTER}/graphics"], env=cancel_env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    update = find_window("Skin update", 15)
    check("cancel: update window offered", update is not None)
    if update:
        click(update, 325, 178)  # Yes
        end = time.time() + 30
        while not stored(cancel_db) and time.time() < end:
            time.sleep(0.05)
        click(update, 416, 178)  # Cancel
        gone = find_window("Skin update", 10, visible=False)
        check("cancel: the window hides", gone == "gone")
        kept = stored(cancel_db)
        check("cancel: the skins before it stay, not all five", 1 <= len(kept) < 5, kept)
        check("cancel: every stored skin is whole", whole(cancel_db))
        main = find_window("Lintaro", 5)
        if main:
            m = geometry(main)
            click(main, m["WIDTH"] - 60, m["HEIGHT"] - 27)  # the main window's Cancel
    try:
        editor.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        editor.kill()
        editor.communicate()
    check("cancel: the editor ends with 1", editor.returncode == 1, editor.returncode)
    check("cancel: no skin stored after it", stored(cancel_db) == kept if update else True, stored(cancel_db))

    project = f"{root}/copy.lzp"
    shutil.copy(EXAMPLE, project)
    job = f"{root}/job.ini"
    write_job(job, f"{root}/out", 5)
    editor = subprocess.Popen([ORVANEX, f"--schemes={schemes}", f"--graphics={STARTER}/graphics", f"--ini={job}",
                               project], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    main = find_window("Lintaro", 10)
    check("main window shown", main is not None)

    # The scan after the start offers the five starter skins.
    update = find_window("Skin update", 10)
    check("update window offered", update is not None)
    if update:
        g, m = geometry(update), geometry(main)
        check("update window 480 x 240 on the main window", (g["WIDTH"], g["HEIGHT"]) == (480, 240) and
              abs(g["X"] + 240 - (m["X"] + m["WIDTH"] // 2)) <= 2, (g, m))
        time.sleep(0.3)
        screenshot("skin-update-on-display.png")
        check("nothing stored before Yes", stored() == [], stored())
        click(update, 325, 178)  # Yes
        time.sleep(1.0)
        screenshot("skin-update-importing.png")  # the progress, while the import runs
        gone = find_window("Skin update", 60, visible=False)
        check("update window hides after the import", gone == "gone")
        check("the five starter skins stored", stored() == ["Default", "Forest", "Hor Glass", "Ocean", "Ver Glass"],
              stored())

    # Choose skin opens the browser over the main window.
    time.sleep(0.3)
    screenshot("skin-windows-main.png")
    click(main, 175, 55)  # the Appearance tab
    click(main, 72, 91)  # Choose skin
    browser = find_window("Skins", 10)
    check("skin browser opened from the main window", browser is not None)
    if browser:
        b, m = geometry(browser), geometry(main)
        check("browser is nine tenths of the main window", (b["WIDTH"], b["HEIGHT"]) ==
              (m["WIDTH"] * 9 // 10, m["HEIGHT"] * 9 // 10), (b, m))
        time.sleep(0.5)
        screenshot("skin-browser-all.png")
        click(browser, 120, 52)  # the search box
        x("xdotool", "type", "--delay", "40", "green")
        x("xdotool", "key", "Return")
        time.sleep(0.8)
        click(browser, 80, 120)  # the first cell
        time.sleep(0.3)
        shot = screenshot("skin-browser-search.png")
        click(browser, -151, -24)  # Use
        gone = find_window("Skins", 5, visible=False)
        check("Use hides the browser", gone == "gone")
        time.sleep(0.3)
        m = geometry(main)
        click(main, m["WIDTH"] - 140, m["HEIGHT"] - 27)  # Done
    try:
        out, err = editor.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        editor.kill()
        out, err = editor.communicate()
    check("Done ends with 0", editor.returncode == 0, (editor.returncode, err))
    wanted = scheme_skin(f"{schemes}/forest.qbs")
    check("the project is saved with the chosen skin", skin_of(project) == {k: v for k, v in wanted.items()},
          (skin_of(project), wanted))
finally:
    if editor is not None and editor.poll() is None:
        editor.kill()
        editor.wait()
    server.terminate()
    server.wait()
    shutil.rmtree(root, ignore_errors=True)

if failures:
    sys.exit(1)
print("skin windows display test passed")
