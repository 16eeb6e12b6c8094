#!/usr/bin/env python3
"""Times the editor's batch generation of a large project.

usage: generate_bench.py ORVANEX DOCUMENT_FILE_TOOL [--items N] [--runs N] [--smoke]

Builds a project of N items (default 10,000) over five levels, generates it
with a job file as a host would, and prints the wall time, the peak memory and
the ratio to the work no generation can avoid: starting the program (timed on
a command line it refuses at once) plus copying the bytes it writes. --smoke
makes it small and quick, for CI."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from hostjob import write_job  # noqa: E402

LEVELS = 5


def tree(items):
    """(level, caption) in depth-first order: four items under each of the
    first four levels' items, the rest spread over the fourth level's items."""
    upper = [4 ** n for n in range(1, LEVELS)]  # 4, 16, 64, 256 items per level
    if items <= sum(upper):
        raise SystemExit(f"--items must be above {sum(upper)} to fill {LEVELS} levels")
    leaves = items - sum(upper)
    parents = upper[-1]
    counter = iter(range(1, items + 1))
    lines = []

    def add(level, index):
        lines.append((level, f"Item {next(counter)} at level {level}"))
        if level < LEVELS - 1:
            for child in range(4):
                add(level + 1, index * 4 + child)
        elif level == LEVELS - 1:
            share = leaves // parents + (1 if index < leaves % parents else 0)
            for _ in range(share):
                lines.append((LEVELS, f"Item {next(counter)} at level {LEVELS}"))

    for top in range(4):
        add(1, top)
    assert len(lines) == items, len(lines)
    return lines


def timed(command, env, cwd):
    """Wall seconds, peak resident KiB and the exit status of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    stderr = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    return wall, usage.ru_maxrss, process.returncode, stderr


def bench_environment(root):
    """The variables that keep a run's data, settings and temporary files in root."""
    env = dict(os.environ)
    env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
               LINTARO_REGISTRY=f"{root}/registry.db")
    for name in ("data", "config", "tmp"):
        os.makedirs(f"{root}/{name}", exist_ok=True)
    return env


def write_project(file_tool, root, items):
    """The project of `items` items in root/big.lzp; answers the tree's lines."""
    lines = tree(items)
    with open(f"{root}/big.txt", "w") as f:
        for level, caption in lines:
            f.write(f"item {level} {caption.encode().hex()}\n")
            f.write(f"prop URL {('page%d.htm' % len(caption)).encode().hex()}\n")
        f.write("placeholders\n")
    subprocess.run([file_tool, "save", f"{root}/big.txt", f"{root}/big.lzp"], check=True)
    return lines


def measure(orvanex, file_tool, items, runs):
    """Generates a project of `items` items `runs` times, each run paired with the
    floor (a refused start and a copy of the output). Answers a dict of medians,
    or raises RuntimeError when a run fails."""
    root = tempfile.mkdtemp(prefix="orvanex-bench-")
    try:
        env = bench_environment(root)
        lines = write_project(file_tool, root, items)
        project = f"{root}/big.lzp"
        out = f"{root}/out"
        job = f"{root}/lintaro.ini"
        write_job(job, out, 1, "index.htm")

        generate = [orvanex, "--generate", f"--ini={job}", project]
        # The first start creates and seeds the skin database; later ones find it.
        timed([orvanex, f"--qbs={root}/warm.qbs"], env, root)
        walls, peaks, starts, copies = [], [], [], []
        for _ in range(runs):
            wall, peak, code, stderr = timed(generate, env, root)
            if code != 0:
                raise RuntimeError(f"generation failed with exit {code}: {stderr}")
            walls.append(wall)
            peaks.append(peak)
            wall, _, code, _ = timed([orvanex, "--refused-option"], env, root)
            if code != 1:
                raise RuntimeError(f"a refused command line ended with {code}")
            starts.append(wall)
            shutil.rmtree(f"{root}/copy", ignore_errors=True)
            begin = time.perf_counter()
            shutil.copytree(out, f"{root}/copy")
            copies.append(time.perf_counter() - begin)
        generated = open(f"{out}/index.htm", encoding="latin-1").read() + \
            open(f"{out}/menu-files/index_m1_scr.js", encoding="latin-1").read()
        last = lines[-1][1]
        if last not in generated:
            raise RuntimeError(f"the output lacks \"{last}\"")
        size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(out) for f in fs)
        wall = statistics.median(walls)
        start, copy = statistics.median(starts), statistics.median(copies)
        return dict(items=items, size=size, wall=wall, peak=max(peaks) / 1024, start=start, copy=copy,
                    ratio=wall / (start + copy))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("orvanex")
    parser.add_argument("file_tool")
    parser.add_argument("--items", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        args.items, args.runs = 500, 1
    try:
        r = measure(os.path.abspath(args.orvanex), os.path.abspath(args.file_tool), args.items, args.runs)
    except RuntimeError as e:
        print(e, file=sys.stderr)
        return 1
    print(f"items: {r['items']} over {LEVELS} levels, output {r['size']} bytes")
    print(f"generation wall time: {r['wall']:.3f} s (median of {args.runs})")
    print(f"peak memory: {r['peak']:.1f} MiB")
    print(f"unavoidable work: {r['start'] + r['copy']:.3f} s (start {r['start']:.3f} s"
          f" + copy {r['copy']:.3f} s)")
    print(f"ratio: {r['ratio']:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
