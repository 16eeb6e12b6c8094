#!/usr/bin/env python3
"""Every speed ratio of the program in one run, each against the work it cannot avoid.

usage: speed_bench.py BUILD [--runs N] [--quick] [--no-browser]

BUILD is the build folder (build/bin/Orvanex, build/tests/document_file_tool and
build/tests/search_bench are used). Prints, each as a median of paired runs:
  - batch generation of 10,000 and 50,000 items against a refused start plus a
    copy of what the generation writes (goal: at most 6);
  - the document file tool's load, placeholders and save of the 10,000-item
    project against cp of the file (goal: at most 8);
  - the skin search's count query on a database of 20,000 skins against the
    sqlite3 program running the same statements on the same file;
  - big pop-ups (526 and 1,000 entries) shown in Chromium against one frame of
    16 ms (goal: at most 1), by tests/browser/bench/popup_bench.js;
  - a batch start (--qbs) against /bin/true, a program that links only libc
    (goal: at most 4).
--quick takes fewer items and runs, to check that the benchmark works."""
import argparse
import os
import random
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate_bench  # noqa: E402


def timed(command, env=None, cwd=None, stdin=None):
    """Wall seconds of one run; raises when it fails."""
    start = time.perf_counter()
    result = subprocess.run(command, env=env, cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} ended with {result.returncode}: {result.stderr.decode(errors='replace')}")
    return wall


def paired(first, second, runs):
    """Medians of `runs` runs of two commands taken in turn (so load falls on both)."""
    a, b = [], []
    for _ in range(runs):
        a.append(first())
        b.append(second())
    return statistics.median(a), statistics.median(b)


def line(name, ours, floor, goal=None, unit="s"):
    scale = 1000 if unit == "ms" else 1
    text = f"{name}: {ours * scale:.1f} {unit} against {floor * scale:.1f} {unit}, ratio {ours / floor:.2f}"
    if goal is not None:
        text += f" (goal at most {goal}: {'met' if ours / floor <= goal else 'NOT met'})"
    print(text, flush=True)


def generation(build, items, runs):
    r = generate_bench.measure(f"{build}/bin/Orvanex", f"{build}/tests/document_file_tool", items, runs)
    line(f"generation of {items} items ({r['size']} bytes written)", r["wall"], r["start"] + r["copy"], 6, "ms")


def load_save(build, items, runs, root):
    tool = f"{build}/tests/document_file_tool"
    env = generate_bench.bench_environment(f"{root}/loadsave")
    generate_bench.write_project(tool, f"{root}/loadsave", items)
    project = f"{root}/loadsave/big.lzp"
    ours, floor = paired(lambda: timed([tool, "resave", project, f"{root}/loadsave/resaved.lzp"], env),
                         lambda: timed(["cp", project, f"{root}/loadsave/copy.lzp"], env), runs)
    line(f"load and save of the {items}-item project ({os.path.getsize(project)} bytes)", ours, floor, 8, "ms")


def skin_database(build, root, skins):
    """A skin database of the program's own schema (made by a batch start) with
    `skins` skins of three tags each."""
    env = generate_bench.bench_environment(f"{root}/search")
    timed([f"{build}/bin/Orvanex", f"--qbs={root}/search/warm.qbs"], env, root)
    path = f"{root}/search/data/Velmora/Lintaro/skins"
    words = ["blue", "green", "round", "flat", "glass", "metal", "soft", "dark", "light", "wide"]
    rng = random.Random(19)
    with sqlite3.connect(path) as db:
        first_tag = db.execute("SELECT COALESCE(MAX(tag_id), 0) + 1 FROM Tags").fetchone()[0]
        tags = [(first_tag + i, f"{w}-{n}") for i, (w, n) in enumerate((w, n) for w in words for n in range(20))]
        db.executemany("INSERT INTO Tags (tag_id, name) VALUES (?, ?)", tags)
        first_skin = db.execute("SELECT MAX((SELECT COALESCE(MAX(skin_id), 0) FROM Skins),"
                                " (SELECT COALESCE(MAX(skin_id), 0) FROM Guids)) + 1").fetchone()[0]
        for i in range(skins):
            skin = first_skin + i
            db.execute("INSERT INTO Skins (skin_id, name, snapshot, timestamp) VALUES (?, ?, x'00', ?)",
                       (skin, f"{rng.choice(words)} skin {i}", i))
            db.execute("INSERT INTO Guids (skin_id, guid) VALUES (?, ?)", (skin, f"{{bench-{i:08d}}}"))
            for tag in rng.sample(tags, 3):
                db.execute("INSERT INTO SkinsTags (skin_id, tag_id) VALUES (?, ?)", (skin, tag[0]))
    return path


def search(build, root, runs, skins, repeat):
    path = skin_database(build, root, skins)
    bench = f"{build}/tests/search_bench"
    words = ["blue", "round"]
    sql = subprocess.run([bench, path, str(repeat), *words, "--sql"], check=True, capture_output=True).stdout
    script = f"{root}/search/search.sql"
    with open(script, "wb") as f:
        f.write(sql)
    ours_count = subprocess.run([bench, path, "1", *words], check=True, capture_output=True, text=True).stdout
    theirs_count = subprocess.run(["sqlite3", path], input=sql.decode().splitlines()[0], check=True,
                                  capture_output=True, text=True).stdout
    if ours_count.strip() != theirs_count.strip():
        raise RuntimeError(f"the search counts {ours_count.strip()}, sqlite3 {theirs_count.strip()}")

    def theirs():
        with open(script, "rb") as f:
            return timed(["sqlite3", path], stdin=f)

    ours, floor = paired(lambda: timed([bench, path, str(repeat), *words]), theirs, runs)
    line(f"search of {skins} skins for {len(words)} words, {repeat} times (sqlite3 program)", ours, floor,
         unit="ms")


def popups(build, runs):
    if not shutil.which("node") or not os.path.exists("/usr/bin/chromium"):
        print("pop-ups: skipped (no node or chromium)")
        return
    env = dict(os.environ, LINTARO_BIN_DIR=f"{build}/bin")
    script = os.path.join(HERE, "..", "..", "tests", "browser", "bench", "popup_bench.js")
    result = subprocess.run(["node", script, "--runs", str(runs)], env=env, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"popup_bench.js failed: {result.stderr}")
    print(result.stdout, end="", flush=True)


def startup(build, root, runs):
    env = generate_bench.bench_environment(f"{root}/start")
    orvanex = f"{build}/bin/Orvanex"
    timed([orvanex, f"--qbs={root}/start/warm.qbs"], env, root)
    ours, floor = paired(lambda: timed([orvanex, f"--qbs={root}/start/x.qbs"], env, root),
                         lambda: timed(["/bin/true"], env, root), runs)
    line("batch start (--qbs) against /bin/true", ours, floor, 4, "ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--no-browser", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    runs = 1 if args.quick else args.runs
    sizes = [1000] if args.quick else [10000, 50000]
    load = os.getloadavg()[0]
    print(f"machine: {os.cpu_count()} cores, load average {load:.1f} at the start"
          f"{' (ratios are noisy under load)' if load > 1 else ''}", flush=True)
    root = tempfile.mkdtemp(prefix="speed-bench-")
    try:
        for items in sizes:
            generation(build, items, runs)
        load_save(build, sizes[0], runs * 3, root)
        search(build, root, runs, 2000 if args.quick else 20000, 20 if args.quick else 200)
        if not args.no_browser:
            popups(build, runs)
        startup(build, root, runs * 5)
    except RuntimeError as e:
        print(e, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
