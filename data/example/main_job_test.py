"""The main job of scripts/run.sh, on a scratch folder: scripts/main-job.sh
writes the job file, runs Orvanex in batch mode on the example project and
prints the page, which holds the menu's script and the project's top level.

Environment: ORVANEX_DIR (the program folder holding Orvanex), FILE_TOOL
(document_file_tool, which lists the project's items)."""
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
MAIN_JOB = ROOT / "scripts" / "main-job.sh"
PROJECT = ROOT / "data" / "example" / "example.lzp"


def top_level_captions():
    listing = subprocess.run([os.environ["FILE_TOOL"], "load", str(PROJECT)],
                             capture_output=True, text=True, check=True).stdout
    captions = []
    for line in listing.splitlines():
        parts = line.split()
        if parts[:2] == ["item", "1"] and parts[2] != "-":
            captions.append(bytes.fromhex(parts[2]).decode("cp1252"))
    return captions


def run_main_job(bin_dir, scratch):
    # Started from the scratch folder, not from the program folder.
    return subprocess.run(["bash", str(MAIN_JOB), str(bin_dir), "job", "out"], cwd=scratch,
                          capture_output=True, text=True, timeout=120)


class MainJob(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="main-job-"))
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def test_generates_the_example_page(self):
        result = run_main_job(os.environ["ORVANEX_DIR"], self.scratch)
        self.assertEqual(result.returncode, 0, result.stderr)
        page = self.scratch / "out" / "index.htm"
        self.assertIn(f"  {page}\n", result.stdout)
        self.assertIn(f"  file://{page}\n", result.stdout)

        job = (self.scratch / "job" / "example.ini").read_bytes()
        self.assertIn(f"OutputDir={self.scratch / 'out'}\r\n".encode(), job)

        markup = page.read_text(encoding="cp1252")
        scripts = re.findall(r'<script type="text/javascript" src="([^"]*_scr\.js)"></script>', markup)
        self.assertEqual(len(scripts), 1, markup)
        self.assertTrue((page.parent / scripts[0]).is_file(), scripts[0])

        captions = top_level_captions()
        self.assertEqual(len(captions), 2)
        for caption in captions:
            self.assertIn(f">{caption}<", markup)

    def test_failures_end_with_a_message_and_no_page(self):
        failing = self.scratch / "failing"
        failing.mkdir()
        (failing / "Orvanex").write_text("#!/bin/sh\necho 'Error: refused' >&2\nexit 1\n")
        (failing / "Orvanex").chmod(0o755)
        cases = [
            (self.scratch / "empty", "does not exist; it has not been built"),
            (failing, "Orvanex ended with exit code 1"),
        ]
        for bin_dir, message in cases:
            with self.subTest(bin_dir=bin_dir.name):
                bin_dir.mkdir(exist_ok=True)
                result = run_main_job(bin_dir, self.scratch)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse((self.scratch / "out" / "index.htm").exists())


if __name__ == "__main__":
    unittest.main()
