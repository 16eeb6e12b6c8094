#!/usr/bin/env python3
"""Imports the starter skins with the program into fresh data folders, in real
Chromium, and looks at what the skin database holds afterwards through the
sqlite3 program; the snapshots are checked by pngcheck and kept in
build/browser-screenshots.

usage: import_test.py ORVANEX DOCUMENT_FILE_TOOL SCREENSHOT_FOLDER"""
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

ORVANEX, FILE_TOOL, SHOTS = (os.path.abspath(p) for p in sys.argv[1:4])
STARTER = os.path.join(os.path.dirname(ORVANEX), "skins")
STARTER_SKINS = ["default", "ocean", "forest", "hor_glass", "ver_glass"]
START = "Orvanex: Error: unable to initialize application\n"

failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")
    print(("ok  " if ok else "FAIL") + " " + label, flush=True)


class Home:
    """Data, configuration and temporary folders of a new user, and a
    schemes folder holding copies of the starter skins."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="orvanex-import-")
        for name in ("data", "config", "tmp", "work"):
            os.makedirs(f"{self.root}/{name}")
        self.schemes = f"{self.root}/schemes"
        shutil.copytree(f"{STARTER}/schemes", self.schemes)
        self.database = f"{self.root}/data/Velmora/Lintaro/skins"
        self.env = dict(os.environ, XDG_DATA_HOME=f"{self.root}/data", XDG_CONFIG_HOME=f"{self.root}/config",
                        TMPDIR=f"{self.root}/tmp", LINTARO_REGISTRY=f"{self.root}/registry.db")

    def start(self, args):
        return subprocess.Popen([ORVANEX, f"--schemes={self.schemes}", f"--graphics={STARTER}/graphics"] + args,
                                env=self.env, cwd=f"{self.root}/work", stderr=subprocess.PIPE, text=True)

    def run(self, args):
        p = self.start(args)
        _, err = p.communicate(timeout=120)
        return p.returncode, err

    def rows(self, sql):
        """What the sqlite3 program prints for the query, one row a line."""
        if not os.path.exists(self.database):
            return []
        out = subprocess.run(["sqlite3", "-separator", "|", self.database, sql], capture_output=True, text=True,
                             check=True).stdout
        return out.splitlines()

    def stored(self):
        return self.rows("SELECT name FROM Skins ORDER BY name")

    def settings(self, qbs):
        dump = subprocess.run([FILE_TOOL, "read-scheme", qbs, "--quiet"], capture_output=True, text=True,
                              check=True).stdout
        return dict(line.split(" ", 1) for line in dump.splitlines() if " " in line)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


# ---- The starter gallery into a fresh database.
home = Home()
began = time.monotonic()
code, err = home.run(["--import=starter.gal"])
check("starter gallery imported", code == 0 and err == "", (code, err))
print(f"     import of {len(STARTER_SKINS)} skins took {time.monotonic() - began:.1f} s")
guids = dict(line.split("\t") for line in open(f"{os.path.dirname(ORVANEX)}/qbsguid.tsv").read().splitlines())
# The database keeps its bytes as text (so length() would stop at a NUL).
listed = home.rows("SELECT c.name, g.guid, length(CAST(s.snapshot AS BLOB)) FROM Skins s JOIN Guids g USING (skin_id) "
                   "JOIN Components c USING (skin_id) WHERE c.mimetype = 'application/x-qbs' ORDER BY c.name")
print("     sqlite3:", *listed, sep="\n       ")
check("every starter skin under its published GUID with a snapshot",
      sorted(row.split("|")[0] for row in listed) == sorted(f"{n}.qbs" for n in STARTER_SKINS) and
      all(row.split("|")[1] == guids[row.split("|")[0]] and int(row.split("|")[2]) > 0 for row in listed),
      listed)
os.makedirs(SHOTS, exist_ok=True)
with sqlite3.connect(home.database) as db:
    db.text_factory = bytes
    for name, snapshot in db.execute("SELECT c.name, s.snapshot FROM Skins s JOIN Components c USING (skin_id) "
                                      "WHERE c.mimetype = 'application/x-qbs'"):
        name = name.decode()
        shot = f"{SHOTS}/import-{name[:-4]}.png"
        with open(shot, "wb") as f:
            f.write(snapshot)
        checked = subprocess.run(["pngcheck", shot], capture_output=True, text=True)
        size = png_size(snapshot)
        # The bar and its first pop-up: wider and higher than the bar alone.
        check(f"snapshot of {name} decodes: {size}", checked.returncode == 0 and size and 200 <= size[0] <= 640
              and 60 <= size[1] <= 480, checked.stdout + checked.stderr)

# A new document of this user starts with the default skin.
new = home.settings(f"{home.schemes}/default.qbs")
code, err = home.run([f"--qbs={home.root}/new.qbs"])
exported = home.settings(f"{home.root}/new.qbs") if code == 0 else {}
skin_keys = ["2740", "2748", "1936", "3096", "808", "1440"]
check("a new document has the default skin", code == 0 and all(exported.get(k) == new.get(k) for k in skin_keys),
      (code, err, {k: (exported.get(k), new.get(k)) for k in skin_keys}))
home.remove()

# Without skins a new document keeps its own settings: the check above is
# not true by chance.
home = Home()
code, err = home.run([f"--qbs={home.root}/bare.qbs"])
bare = home.settings(f"{home.root}/bare.qbs")
check("without the import the settings differ", code == 0 and any(bare.get(k) != new.get(k) for k in skin_keys),
      (code, err))
home.remove()

# ---- The set-up's first-run step imports the starter skins once.
home = Home()
FIRST_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "starter-skins.sh")
first = subprocess.run(["bash", FIRST_RUN, os.path.dirname(ORVANEX)], env=home.env, capture_output=True, text=True,
                       timeout=120)
check("first run imports the starter skins", first.returncode == 0 and len(home.stored()) == len(STARTER_SKINS),
      (first.returncode, first.stdout, first.stderr, home.stored()))
again = subprocess.run(["bash", FIRST_RUN, os.path.dirname(ORVANEX)], env=home.env, capture_output=True, text=True,
                       timeout=120)
check("a later run leaves them", again.returncode == 0 and again.stdout == "" and again.stderr == "",
      (again.returncode, again.stdout, again.stderr))
home.remove()

# ---- Imports that fail store nothing and say why.
home = Home()
os.mkdir(f"{home.schemes}/folder.gal")
with open(f"{home.schemes}/nothing.gal", "w") as f:
    f.write("not_there\nnor_this\n")
CASES = [
    ("unreadable gallery", ["--import=folder.gal"], "folder.gal"),
    ("gallery where no entry loads", ["--import=nothing.gal"], "not_there"),
    ("scheme file that is not there", ["--import=missing.qbs", "--guid=0123456789ABCDEF0123456789ABCDEF"],
     "missing.qbs"),
]
for label, args, named in CASES:
    code, err = home.run(args)
    check(label, code == 1 and err.startswith(START) and named in err and home.stored() == [],
          (code, err, home.stored()))
home.remove()

# ---- A snapshot that fails at the k-th skin ends the import there; the
# skins before it stay stored. The last skin's file goes away while the
# first ones are converted (the gallery was read before).
home = Home()
p = home.start(["--import=starter.gal"])
deadline = time.monotonic() + 60
while time.monotonic() < deadline and p.poll() is None:
    try:
        if home.stored():
            os.remove(f"{home.schemes}/ver_glass.qbs")
            break
    except (subprocess.CalledProcessError, sqlite3.Error):
        pass  # the database is being made
    time.sleep(0.01)
_, err = p.communicate(timeout=120)
check("a failing snapshot ends the import",
      p.returncode == 1 and err == START + "SchemeSnapshotTaker: unable to apply scheme \"ver_glass.qbs\"\n",
      (p.returncode, err))
kept = home.rows("SELECT c.name FROM Components c WHERE c.mimetype = 'application/x-qbs' ORDER BY c.name")
check("the skins before it stay", kept == sorted(f"{n}.qbs" for n in STARTER_SKINS if n != "ver_glass"), kept)
home.remove()

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
