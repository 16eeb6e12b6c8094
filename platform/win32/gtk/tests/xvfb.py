"""A private X server for a test: Xvfb on a display number it picks itself."""
import os
import subprocess


def start_xvfb(size="1024x768x24"):
    """Starts Xvfb and answers (process, ":N"); the caller terminates it."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                server.kill()
                raise SystemExit("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


def display_env(display):
    """The environment of a program on that display: no Wayland, no session bus."""
    env = dict(os.environ, DISPLAY=display, GSETTINGS_BACKEND="memory")
    env.pop("WAYLAND_DISPLAY", None)
    return env
