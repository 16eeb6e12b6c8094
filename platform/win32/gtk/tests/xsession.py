"""A display test's session on its private Xvfb: X tools run with a time limit,
windows found by name, clicks and keys through xdotool, pictures through
ImageMagick's import, and failures gathered instead of stopping at the first."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xvfb import display_env, start_xvfb


class Session:
    def __init__(self, size, prefix, **env):
        """The programs run with a home of their own (configuration, data, temp
        folders and registry) in a temporary folder, self.home."""
        self.home = tempfile.mkdtemp(prefix=prefix)
        for name in ("data", "config", "tmp"):
            os.makedirs(os.path.join(self.home, name))
        self.server, self.display = start_xvfb(size)
        self.env = display_env(self.display)
        self.env.update(XDG_DATA_HOME=f"{self.home}/data", XDG_CONFIG_HOME=f"{self.home}/config",
                        TMPDIR=f"{self.home}/tmp", LINTARO_REGISTRY=f"{self.home}/registry.db", **env)
        self.failures = []

    def check(self, label, ok, detail=""):
        if not ok:
            self.failures.append(f"{label}: {detail}")
            print(f"FAIL {label}: {detail}", flush=True)
        return ok

    def x(self, *args, timeout=8):
        try:
            return subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            self.check(" ".join(args), False, "timed out")
            return subprocess.CompletedProcess(args, 1, "", "")

    def find_window(self, name, seconds, other_than=()):
        """The newest visible window of that exact name, waited for."""
        end = time.time() + seconds
        while True:
            found = [w for w in self.x("xdotool", "search", "--onlyvisible", "--name", f"^{name}$").stdout.split()
                     if w not in other_than]
            if found:
                return found[-1]
            if time.time() >= end:
                return None
            time.sleep(0.1)

    def geometry(self, window):
        values = {}
        for line in self.x("xdotool", "getwindowgeometry", "--shell", window).stdout.splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values

    def click(self, window, dx, dy):
        g = self.geometry(window)
        self.x("xdotool", "mousemove", str(g["X"] + dx), str(g["Y"] + dy))
        time.sleep(0.1)
        self.x("xdotool", "click", "1")

    def key(self, window, key):
        """A key with the keyboard on the window (there is no window manager to give it)."""
        self.x("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.2)
        self.x("xdotool", "key", "--clearmodifiers", key)

    def picture(self, window, path):
        self.x("import", "-window", window, path, timeout=20)

    def ended(self, label, process, seconds):
        """A started program's output and error text once it has ended; one that
        is still running after the seconds is killed and fails the check."""
        try:
            return process.communicate(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            self.check(label, False, f"still running after {seconds} s")
            return process.communicate()

    def close(self):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def finish(self):
        """Ends the script: 1 when a check failed."""
        if self.failures:
            print(f"{len(self.failures)} failure(s)")
            sys.exit(1)
        print("all display checks passed")
