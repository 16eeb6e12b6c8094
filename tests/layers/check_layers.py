#!/usr/bin/env python3
"""Checks that the libraries' include lines point down only.

usage: check_layers.py SOURCE_DIR          check the tree, list every upward include
       check_layers.py --self-test SOURCE_DIR
                                           also plant one upward include of each
                                           kind in a copy and expect each to be caught

The layers, lowest first: platform/, foundation/, generator/base/ (what the menu
document builds on), document/, the rest of generator/, skins/, editor/. A file may
include headers of its own layer and of the layers below it. Besides:
- generator/base/ includes nothing of document/ or of the rest of generator/;
- platform/win32/Types.h does not include platform/mfc/Afx.h (the class library
  builds on the Win32 types, not the other way round).
Test and tool folders follow the rules of the code they sit in. Only includes in
double quotes that name a file of the tree count, and the test helpers (the
headers of testsupport/ and of the tests/ folders) are included by their path
from the tree's root, never by their bare name. The Windows probe programs
(platform/win32/tests/probe/) are built apart and keep their own includes."""
import os
import re
import shutil
import sys
import tempfile

LAYERS = ["platform", "foundation", "generator/base", "document", "generator", "skins", "editor"]
SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SKIPPED = {".git", "node_modules"}
# Upward includes that stand until they are moved: the class library's file and
# archive exceptions follow foundation's exception pattern.
KNOWN = {
    ("platform/mfc/CFile.h", "foundation/Exception.h"),
    ("platform/mfc/CArchive.h", "foundation/Exception.h"),
}


def layer_of(path):
    """The layer a repository path belongs to, or None outside the layers."""
    if path.startswith("generator/base/"):
        return "generator/base"
    top = path.split("/", 1)[0]
    return top if top in LAYERS else None


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build")]
        for name in files:
            if SOURCE.search(name):
                full = os.path.join(folder, name)
                yield os.path.relpath(full, root).replace(os.sep, "/")


PROBES = "platform/win32/tests/probe/"


def test_helpers(root):
    """The test helpers' paths: the headers of testsupport/ and of tests/ folders."""
    return [path for path in sources(root)
            if path.endswith(".h") and not path.startswith(PROBES)
            and (path.startswith("testsupport/") or "/tests/" in path)]


def violations(root):
    found = []
    helper_names = {os.path.basename(path) for path in test_helpers(root)}
    for path in sources(root):
        own = layer_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if match and match.group(1) in helper_names and not path.startswith(PROBES):
                    found.append(f"{path}:{number}: includes {match.group(1)} (a test helper, "
                                 "included by its path from the root)")
                    continue
                if not match or not os.path.isfile(os.path.join(root, match.group(1))):
                    continue
                header = match.group(1)
                target = layer_of(header)
                where = f"{path}:{number}: includes {header}"
                if path == "platform/win32/Types.h" and header == "platform/mfc/Afx.h":
                    found.append(f"{where} (the Win32 types sit below the class library)")
                elif own is None or target is None or (path, header) in KNOWN:
                    continue
                elif LAYERS.index(target) > LAYERS.index(own):
                    found.append(f"{where} ({own} sits below {target})")
    return found


# One planted include per rule: (file to change, header it must not include).
PLANTS = [
    ("document/Document.cpp", "generator/GenerationContext.h"),
    ("generator/base/UtilsPaths.cpp", "generator/MenuTree.h"),
    ("generator/base/UtilsPaths.cpp", "document/MenuSettings.h"),
    ("platform/win32/Types.h", "platform/mfc/Afx.h"),
    ("foundation/Exception.h", "document/Document.h"),
    ("skins/Qbs.h", "editor/Registry.h"),
    ("platform/win32/tests/windows_test.cpp", "WindowTestSupport.h"),
    ("document/tests/formats_project_test.cpp", "TestSupport.h"),
    ("generator/tests/writers_css_test.cpp", "writers_support.h"),
]


def self_test(root):
    """Each planted include alone must be reported, naming the planted line."""
    ok = True
    with tempfile.TemporaryDirectory(prefix="layers-") as copy:
        # The planted files as they are, and the headers they are made to include.
        helpers = test_helpers(root)
        for path, header in PLANTS:
            for name in [path] + ([header] if os.path.isfile(os.path.join(root, header)) else helpers):
                os.makedirs(os.path.dirname(os.path.join(copy, name)), exist_ok=True)
                shutil.copyfile(os.path.join(root, name), os.path.join(copy, name))
        before = violations(copy)
        for path, header in PLANTS:
            target = os.path.join(copy, path)
            with open(target, encoding="utf-8") as f:
                original = f.read()
            with open(target, "w", encoding="utf-8") as f:
                f.write(f'#include "{header}"\n' + original)
            caught = [v for v in violations(copy) if v not in before]
            with open(target, "w", encoding="utf-8") as f:
                f.write(original)
            if len(caught) != 1 or not caught[0].startswith(f"{path}:1: includes {header}"):
                print(f"self-test: planting {header} in {path} gave {caught}", file=sys.stderr)
                ok = False
    return ok


def main(argv):
    testing = "--self-test" in argv
    args = [a for a in argv if a != "--self-test"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    root = args[0]
    found = violations(root)
    for line in found:
        print(line, file=sys.stderr)
    if testing and not self_test(root):
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
