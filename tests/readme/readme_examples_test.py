#!/usr/bin/env python3
"""Runs the README's examples as written: every ```sh block except the install
and build commands, in a scratch folder that sees the repository's data/ and the
build's build/ under their usual names. Each must end with 0 and leave the
files the README names.

usage: readme_examples_test.py SOURCE_DIR BUILD_DIR"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

source, build = (os.path.abspath(p) for p in sys.argv[1:3])
with open(os.path.join(source, "README.md")) as f:
    readme = f.read()

# The blocks, each with the section it stands in.
blocks = []
section = ""
for match in re.finditer(r"^(#+ [^\n]*)$|^```(\w*)\n(.*?)^```$", readme, re.M | re.S):
    if match.group(1):
        section = match.group(1)
    elif match.group(2) == "sh" and section != "## The two commands":
        blocks.append((section, match.group(3)))

failures = []
if len(blocks) < 3:
    failures.append(f"only {len(blocks)} runnable examples found")

root = tempfile.mkdtemp(prefix="readme-examples-")
os.symlink(os.path.join(source, "data"), os.path.join(root, "data"))
os.symlink(build, os.path.join(root, "build"))
env = dict(os.environ)
env.update(XDG_DATA_HOME=f"{root}/xdg-data", XDG_CONFIG_HOME=f"{root}/xdg-config",
           TMPDIR=f"{root}/tmp", LINTARO_REGISTRY=f"{root}/registry.db")
os.makedirs(f"{root}/tmp")
for section, text in blocks:
    p = subprocess.run(["bash", "-euo", "pipefail", "-c", text], cwd=root, env=env,
                       capture_output=True, text=True, timeout=300)
    if p.returncode != 0:
        failures.append(f"{section}: {text.strip()!r} ended with {p.returncode}: {p.stderr.strip()}")

# What the examples say they write.
for path in ("out/job-example/index.htm", "out/job-example/menu-files/index_m1_scr.js", "out/example.qbs"):
    if not os.path.isfile(os.path.join(root, path)):
        failures.append(f"{path} was not written")
script = os.path.join(root, "out/job-example/menu-files/index_m1_scr.js")
if os.path.isfile(script):
    with open(script, encoding="latin-1") as f:
        if "Skins" not in f.read():
            failures.append("the structure file's entries are not in the menu")

for failure in failures:
    print("FAIL", failure)
if failures:
    print("left for inspection:", root)
    sys.exit(1)
print(f"{len(blocks)} README examples ran")
shutil.rmtree(root)
