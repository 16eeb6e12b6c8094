#!/usr/bin/env python3
"""setup on a private Xvfb while a GoLive runs: the wait box is a box on the
display, answered with xdotool. Cancel shows "Error: Setup has been cancelled."
in a second box and ends with 1, nothing installed; OK after GoLive has ended
goes on and installs what lies beside setup. Nothing goes to stderr: the user
reads it all in the boxes.

usage: setup_display_test.py SETUP REGISTRY_SET XVFB_HELPER_DIR PNG_DIR"""
import filecmp
import os
import shutil
import subprocess
import sys
import time

SETUP, REGISTRY_SET, HELPERS, PNG_DIR = (os.path.abspath(p) for p in sys.argv[1:5])
sys.path.insert(0, HELPERS)
from xsession import Session  # noqa: E402
os.makedirs(PNG_DIR, exist_ok=True)

session = Session("1280x800x24", "golive-setup-display-")
check, root = session.check, session.home


def picture(box, name):
    time.sleep(0.5)
    session.picture(box, os.path.join(PNG_DIR, name))
    g = session.geometry(box)
    # Room for the text on a line or two and the buttons under it.
    check(name, 200 <= g.get("WIDTH", 0) <= 800 and 60 <= g.get("HEIGHT", 0) <= 300, g)


def golive_running():
    """Any program whose name ends with GoLive.exe, as setup looks for it."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            name = os.path.basename(os.readlink(f"/proc/{pid}/exe"))
        except OSError:
            continue
        if name.lower().endswith("golive.exe"):
            return True
    return False


def setup(*args):
    return subprocess.Popen([SETUP, *args], env=session.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)


def ended(label, process, code):
    out, err = session.ended(label, process, 30)
    check(label, process.returncode == code, f"exit {process.returncode}, wanted {code}")
    check(label, err == "", f"stderr {err!r}")


golive_folder = os.path.join(root, "GoLive")
extension = os.path.join(golive_folder, "Modules", "Extend Scripts")
os.makedirs(os.path.join(golive_folder, "Modules"))
fake = os.path.join(root, "programs", "setup-display-GoLive.exe")
os.makedirs(os.path.dirname(fake))
shutil.copy("/bin/sleep", fake)
golive = None
try:
    registered = session.x(REGISTRY_SET, "HKLM",
                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\GoLive.exe", "Path",
                           golive_folder)
    check("GoLive registered", registered.returncode == 0, registered.stderr)
    golive = subprocess.Popen([fake, "120"])

    # Cancel: the error in a box of its own, then the end with 1. Were OK
    # pressed instead, the wait box would come back and setup never end.
    run = setup()
    box = session.find_window("Setup", 10)
    if check("cancel", box is not None, "no box while GoLive runs"):
        picture(box, "setup-golive-running.png")
        session.key(box, "alt+c")
        error = session.find_window("Setup", 10, other_than=(box,))
        if check("cancel", error is not None, "no error box after Cancel"):
            picture(error, "setup-cancelled.png")
            session.key(error, "alt+o")
    ended("cancel", run, 1)
    check("cancel installs nothing", not os.path.exists(extension))

    # OK once GoLive has ended: setup looks again and installs.
    run = setup("--install")
    box = session.find_window("Setup", 10)
    check("ok", box is not None, "no box while GoLive runs")
    golive.kill()
    golive.wait()
    # Another test's GoLive.exe would bring the box back: wait for those too.
    end = time.time() + 60
    while golive_running() and time.time() < end:
        time.sleep(0.2)
    if box:
        session.key(box, "alt+o")
    ended("ok", run, 0)
    bin_folder = os.path.dirname(SETUP)
    for part in ("Common/lintaro.so", "Lintaro/ReadMe.txt"):
        installed = os.path.join(extension, part)
        check("ok installs " + part, os.path.isfile(installed)
              and filecmp.cmp(installed, os.path.join(bin_folder, part), shallow=False))
finally:
    if golive and golive.poll() is None:
        golive.kill()
        golive.wait()
    session.close()
session.finish()
