#!/usr/bin/env python3
"""The editor as a host extension starts it, on a private Xvfb driven by
xdotool: `Orvanex --ini=job.ini copy.lzp` shows the main window with the sample
menu; a screenshot of each tab; Done saves, generates and writes LzpFile back
and ends with 0; Cancel and the window manager's close request end with 1 and
write nothing (the close button: display_test.py); a damaged project shows its
messages and ends with 1.

usage: host_run_display_test.py ORVANEX XVFB_HELPER_DIR EXAMPLE_LZP PNG_DIR"""
import ctypes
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
failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")
        print(f"FAIL {label}: {detail}", flush=True)


server, display = start_xvfb("1600x1000x24")
root = tempfile.mkdtemp(prefix="orvanex-host-run-")
env = display_env(display)
env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
           LINTARO_REGISTRY=f"{root}/registry.db")
for name in ("data", "config", "tmp"):
    os.makedirs(f"{root}/{name}")


def x(*args, timeout=8):
    try:
        return subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        check(" ".join(args), False, "timed out")
        return subprocess.CompletedProcess(args, 1, "", "")


def find_window(name, seconds):
    end = time.time() + seconds
    while time.time() < end:
        found = x("xdotool", "search", "--onlyvisible", "--name", f"^{name}$").stdout.split()
        if found:
            return found[-1]
        time.sleep(0.1)
    return None


def geometry(window):
    values = {}
    for line in x("xdotool", "getwindowgeometry", "--shell", window).stdout.splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values


def click(window, dx, dy):
    g = geometry(window)
    x("xdotool", "mousemove", str(g["X"] + dx), str(g["Y"] + dy))
    time.sleep(0.1)
    x("xdotool", "click", "1")


def screenshot(name):
    path = os.path.join(PNG_DIR, name)
    x("import", "-window", "root", path, timeout=20)
    return path


def close_request(window):
    """What a window manager sends for the title bar's close button."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = xlib.XOpenDisplay(display.encode())
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = int(window)
    event.client.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XFlush(dpy)
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay(dpy)


def scratch(label):
    folder = os.path.join(root, label)
    os.makedirs(folder)
    project = os.path.join(folder, "copy.lzp")
    shutil.copy(EXAMPLE, project)
    job = os.path.join(folder, "job.ini")
    write_job(job, os.path.join(folder, "out"), 5)
    return folder, project, job


def start(label, *args):
    started = time.time()
    editor = subprocess.Popen([ORVANEX, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    window = find_window("Lintaro", 5)
    check(label, window is not None, "no main window within 5 s")
    return editor, window, time.time() - started


def ended(label, editor, code):
    try:
        out, err = editor.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        editor.kill()
        out, err = editor.communicate()
        check(label, False, "still running")
        return err
    check(label, editor.returncode == code, f"exit {editor.returncode}, wanted {code}; stderr {err!r}")
    return err


def lzp_file(job):
    with open(job, newline="") as f:
        for line in f.read().splitlines():
            if line.startswith("LzpFile="):
                return line[len("LzpFile="):]
    return None


try:
    # Done: the sample menu is shown, both tabs look right, the project is
    # saved, the menu generated and the project named in the job file.
    folder, project, job = scratch("done")
    editor, window, seconds = start("done", f"--ini={job}", project)
    if window:
        time.sleep(0.5)
        screenshot("host-run-structure.png")
        g = geometry(window)
        width, height = g["WIDTH"], g["HEIGHT"]
        check("done", (width, height) == (1280, 800), f"window {width}x{height}")
        click(window, 175, 55)  # the Appearance tab: its preview starts the browser
        time.sleep(2.5)
        screenshot("host-run-appearance.png")
        click(window, 65, 55)  # back to Structure
        time.sleep(0.3)
        before = os.path.getmtime(project)
        click(window, width - 140, height - 27)  # Done
        ended("done", editor, 0)
        check("done saves", os.path.getmtime(project) >= before)
        out = os.path.join(folder, "out")
        check("done generates", os.path.isdir(out) and len(os.listdir(out)) > 0, f"{os.listdir(folder)}")
        check("done writes LzpFile", lzp_file(job) == project, f"LzpFile={lzp_file(job)!r}")
    else:
        editor.kill()

    # Cancel and the window manager's close request end with 1 and save nothing.
    for label, how in (("cancel", "cancel"), ("window close command", "wm")):
        folder, project, job = scratch(label.replace(" ", "-"))
        stamp = os.path.getmtime(project)
        editor, window, _ = start(label, f"--ini={job}", project)
        if not window:
            editor.kill()
            continue
        time.sleep(0.3)
        g = geometry(window)
        if how == "cancel":
            click(window, g["WIDTH"] - 60, g["HEIGHT"] - 27)
        else:
            close_request(window)
        ended(label, editor, 1)
        check(label, os.path.getmtime(project) == stamp, "the project was written")
        check(label, lzp_file(job) is None, "LzpFile written")

    # A damaged project: its message, then the end with 1.
    folder, project, job = scratch("damaged")
    with open(project, "wb") as f:
        f.write(b"VCOMPFILE but nothing after it")
    editor = subprocess.Popen([ORVANEX, f"--ini={job}", project], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    # Each box (the loader's, then the start's) is answered with its OK button.
    boxes = 0
    while editor.poll() is None and boxes < 4:
        box = find_window("(Lintaro Studio|Orvanex)", 5)
        if not box:
            break
        if boxes == 0:
            screenshot("host-run-damaged.png")
        boxes += 1
        g = geometry(box)
        click(box, g["WIDTH"] // 2, g["HEIGHT"] - 15)
        time.sleep(0.5)
    check("damaged project", boxes >= 1, "no message box")
    ended("damaged project", editor, 1)
finally:
    server.terminate()
    server.wait()
    shutil.rmtree(root, ignore_errors=True)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("all display checks passed")
