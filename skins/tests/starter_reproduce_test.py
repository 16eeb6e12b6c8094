#!/usr/bin/env python3
"""The shipped starter skins are what their makers write.

Usage: starter_reproduce_test.py MAKE_STARTER_SKINS DATA_SKINS_FOLDER

Runs the scheme writer and the image script into fresh folders and compares
every file, byte for byte, with data/skins/schemes and data/skins/graphics:
a file missing on either side, or one byte different, fails.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

# Images stay small: they travel inside every skin record and generated menu.
MAX_IMAGE_BYTES = 4096


def compare(shipped, made, failures):
    shipped_names = set(os.listdir(shipped))
    made_names = set(os.listdir(made))
    for name in sorted(shipped_names - made_names):
        failures.append("%s/%s is shipped but not made" % (shipped, name))
    for name in sorted(made_names - shipped_names):
        failures.append("%s is made but not shipped in %s" % (name, shipped))
    for name in sorted(shipped_names & made_names):
        if not filecmp.cmp(os.path.join(shipped, name), os.path.join(made, name), shallow=False):
            failures.append("%s/%s differs from what is made" % (shipped, name))
    return sorted(shipped_names & made_names)


def main(argv):
    tool, data = argv[1], argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        schemes = os.path.join(work, "schemes")
        graphics = os.path.join(work, "graphics")
        subprocess.run([tool, schemes], check=True)
        subprocess.run([sys.executable, os.path.join(data, "make_skin_images.py"), graphics], check=True)
        # twice in a row: the second run must not depend on the first
        subprocess.run([tool, schemes], check=True)
        compare(os.path.join(data, "schemes"), schemes, failures)
        images = compare(os.path.join(data, "graphics"), graphics, failures)
        for name in images:
            with open(os.path.join(graphics, name), "rb") as f:
                content = f.read()
            if not content.startswith(b"GIF89a") or not content.endswith(b";"):
                failures.append("%s is not a whole GIF file" % name)
            if len(content) > MAX_IMAGE_BYTES:
                failures.append("%s has %d bytes" % (name, len(content)))
        if not images:
            failures.append("no images compared")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
