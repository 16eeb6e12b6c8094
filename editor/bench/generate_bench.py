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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("orvanex")
    parser.add_argument("file_tool")
    parser.add_argument("--items", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    args.orvanex, args.file_tool = os.path.abspath(args.orvanex), os.path.abspath(args.file_tool)
    if args.smoke:
        args.items, args.runs = 500, 1

    root = tempfile.mkdtemp(prefix="orvanex-bench-")
    try:
        env = dict(os.environ)
        env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
                   LINTARO_REGISTRY=f"{root}/registry.db")
        for name in ("data", "config", "tmp"):
            os.makedirs(f"{root}/{name}")

        lines = tree(args.items)
        with open(f"{root}/big.txt", "w") as f:
            for level, caption in lines:
                f.write(f"item {level} {caption.encode().hex()}\n")
                f.write(f"prop URL {('page%d.htm' % len(caption)).encode().hex()}\n")
            f.write("placeholders\n")
        project = f"{root}/big.lzp"
        subprocess.run([args.file_tool, "save", f"{root}/big.txt", project], check=True)

        out = f"{root}/out"
        job = f"{root}/lintaro.ini"
        write_job(job, out, 1, "index.htm")

        generate = [args.orvanex, "--generate", f"--ini={job}", project]
        # The first start creates and seeds the skin database; later ones find it.
        timed([args.orvanex, f"--qbs={root}/warm.qbs"], env, root)
        walls, peaks = [], []
        for _ in range(args.runs):
            wall, peak, code, stderr = timed(generate, env, root)
            if code != 0:
                print(f"generation failed with exit {code}: {stderr}", file=sys.stderr)
                return 1
            walls.append(wall)
            peaks.append(peak)
        generated = open(f"{out}/index.htm", encoding="latin-1").read() + \
            open(f"{out}/menu-files/index_m1_scr.js", encoding="latin-1").read()
        last = lines[-1][1]
        if last not in generated:
            print(f"the output lacks \"{last}\"", file=sys.stderr)
            return 1

        starts, copies = [], []
        for _ in range(args.runs):
            wall, _, code, _ = timed([args.orvanex, "--refused-option"], env, root)
            if code != 1:
                print(f"a refused command line ended with {code}", file=sys.stderr)
                return 1
            starts.append(wall)
            shutil.rmtree(f"{root}/copy", ignore_errors=True)
            begin = time.perf_counter()
            shutil.copytree(out, f"{root}/copy")
            copies.append(time.perf_counter() - begin)

        size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(out) for f in fs)
        wall = statistics.median(walls)
        floor = statistics.median(starts) + statistics.median(copies)
        print(f"items: {args.items} over {LEVELS} levels, output {size} bytes")
        print(f"generation wall time: {wall:.3f} s (median of {args.runs})")
        print(f"peak memory: {max(peaks) / 1024:.1f} MiB")
        print(f"unavoidable work: {floor:.3f} s (start {statistics.median(starts):.3f} s"
              f" + copy {statistics.median(copies):.3f} s)")
        print(f"ratio: {wall / floor:.1f}")
        return 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
