#!/usr/bin/env python3
"""Starts many batch runs of the editor at once on one new skin database: each
creates the tables and seeds the known schemes if nobody has yet, then exports
a scheme. Every run must succeed, and the database must hold the seed once.

usage: parallel_runs_test.py ORVANEX [RUNS]"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ORVANEX = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 200

root = tempfile.mkdtemp(prefix="orvanex-parallel-")
env = dict(os.environ)
env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
           LINTARO_REGISTRY=f"{root}/registry.db")
for name in ("data", "config", "tmp", "out"):
    os.makedirs(f"{root}/{name}")

runs = [subprocess.Popen([ORVANEX, f"--qbs={root}/out/{i}.qbs"], env=env, cwd=root,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True) for i in range(RUNS)]
failed = []
for i, run in enumerate(runs):
    _, err = run.communicate(timeout=300)
    if run.returncode != 0 or err or not os.path.exists(f"{root}/out/{i}.qbs"):
        failed.append((i, run.returncode, err.strip()))

with sqlite3.connect(f"{root}/data/Velmora/Lintaro/skins") as db:
    known = db.execute("select count(*) from KnownSchemes").fetchone()[0]
    guids = db.execute("select count(*) from Guids").fetchone()[0]
    links = db.execute("select count(*) from SkinsTags").fetchone()[0]
    duplicate_tags = db.execute("select count(*) - count(distinct name) from Tags").fetchone()[0]
with open(os.path.join(os.path.dirname(ORVANEX), "qbsguid.tsv")) as f:
    seeded = sum(1 for line in f if line.strip())

for i, code, err in failed[:10]:
    print(f"FAIL run {i}: exit {code}: {err}")
ok = not failed and known == seeded and guids == known and links > 0 and duplicate_tags == 0
print(f"{RUNS} parallel runs, {len(failed)} failed; {known} known schemes, {guids} guids, {links} tag links")
if not ok:
    print("left for inspection:", root)
    sys.exit(1)
shutil.rmtree(root)
