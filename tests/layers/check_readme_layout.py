#!/usr/bin/env python3
"""Checks that the README's layout table matches the folders.

usage: check_readme_layout.py [--self-test] SOURCE_DIR

Every folder the table must name is named in its first column: each top-level
folder of the tree, and each folder directly under platform/, generator/,
tests/ and Plugins/GoLive/ that holds sources or scripts; every folder the first column names
exists. Folders are written in backticks, with or without a closing "/"."""
import os
import re
import sys

# out/ is what the main job writes (scripts/run.sh), not a component.
SKIPPED = {".git", ".ci", "node_modules", "out"}
# Parents whose subfolders are components of their own.
SPLIT = ["platform", "generator", "tests", "Plugins/GoLive"]
# Subfolders that belong to their parent's row: test data and tools.
OWN_ROW_EXEMPT = {"tests", "tools", "bench"}


def named_folders(readme):
    """The folders in the first column of the table under "## Layout"."""
    names = set()
    inside = False
    for line in readme.splitlines():
        if line.startswith("## "):
            inside = line.strip() == "## Layout"
            continue
        if inside and line.startswith("|"):
            first = line.split("|")[1]
            names.update(name.rstrip("/") for name in re.findall(r"`([^`]+)`", first))
    return names


def has_files(folder):
    for _, _, files in os.walk(folder):
        if files:
            return True
    return False


def split_rows(root, parent):
    """The component folders under a parent whose subfolders have rows of their own."""
    path = os.path.join(root, parent)
    required = {f"{parent}/{s}" for s in sorted(os.listdir(path))
                if os.path.isdir(os.path.join(path, s)) and s not in OWN_ROW_EXEMPT
                and has_files(os.path.join(path, s))}
    # The parent itself needs a row when it holds code of its own.
    if parent != "tests" and any(os.path.isfile(os.path.join(path, f)) and not f.endswith(".txt")
                                 for f in os.listdir(path)):
        required.add(parent)
    return required


def required_folders(root):
    required = set()
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if not os.path.isdir(path) or name in SKIPPED or name.startswith("build"):
            continue
        splits = [p for p in SPLIT if p == name or p.startswith(name + "/")]
        if splits:
            for parent in splits:
                if os.path.isdir(os.path.join(root, parent)):
                    required.update(split_rows(root, parent))
        elif has_files(path):
            required.add(name)
    return required


def problems(root, readme):
    named = named_folders(readme)
    found = [f"the layout table does not name {folder}/"
             for folder in sorted(required_folders(root) - named)]
    found += [f"the layout table names {folder}/, which does not exist"
              for folder in sorted(named) if not os.path.isdir(os.path.join(root, folder))]
    return found


def self_test(root, readme):
    """A row taken out and a row for a folder that does not exist are each reported."""
    rows = [line for line in readme.splitlines(keepends=True) if line.startswith("| `generator/base/`")]
    cases = [
        (readme.replace(rows[0], "") if rows else readme, "the layout table does not name generator/base/"),
        (readme.replace("| folder | what |\n|---|---|\n", "| folder | what |\n|---|---|\n| `nowhere/` | x |\n"),
         "the layout table names nowhere/, which does not exist"),
    ]
    ok = True
    for text, expected in cases:
        if problems(root, text) != [expected]:
            print(f"self-test: expected only {expected!r}, got {problems(root, text)}", file=sys.stderr)
            ok = False
    return ok


def main(argv):
    testing = "--self-test" in argv
    args = [a for a in argv if a != "--self-test"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    with open(os.path.join(args[0], "README.md"), encoding="utf-8") as f:
        readme = f.read()
    found = problems(args[0], readme)
    for line in found:
        print(line, file=sys.stderr)
    if testing and not self_test(args[0], readme):
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
