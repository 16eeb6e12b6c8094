#!/usr/bin/env python3
"""Writes the order in which the editor's link lays out the functions it runs.

usage: order_functions.py BUILD [--out FILE]

Runs build/bin/Orvanex under callgrind twice, a batch start (--qbs) and the
generation of a 10,000-item project (made with build/tests/document_file_tool),
finds the program's functions that ran (by their addresses and `nm`) and writes
their symbols to FILE (default editor/function-order.txt): first those of the
start, then those only the generation ran, each group in the program's address
order. The link places them at the front of the code, side by side, so that a
run touches a few hundred pages of code instead of most of its 6 MB. Run it
again after large changes to the code a start or a generation runs; it needs
valgrind (scripts/install-deps.sh installs it)."""
import argparse
import bisect
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate_bench  # noqa: E402
from generate_bench import write_job  # noqa: E402

HEADER = """\
# The functions a batch start runs, then those a generation adds, in the order the
# link lays them out (written by editor/bench/order_functions.py; do not edit).
"""


def program_functions(program):
    """(address, size, symbol) of every function defined in the program, sorted."""
    out = subprocess.run(["nm", "--defined-only", "-S", program], check=True, capture_output=True,
                         text=True).stdout
    functions = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwWi":
            functions.append((int(parts[0], 16), int(parts[1], 16), parts[3]))
    functions.sort()
    return functions


def executed_addresses(profile, program):
    """The addresses in `program` at which callgrind (--dump-instr=yes) saw an instruction."""
    objects, current, address, found = {}, None, 0, set()
    with open(profile) as f:
        for line in f:
            named = re.match(r"c?ob=\((\d+)\)(?: (.*))?", line.strip())
            if named:
                if named.group(2):
                    objects[named.group(1)] = named.group(2)
                if line.startswith("ob="):
                    current = objects.get(named.group(1))
                continue
            if line[:1] not in "0+-*" or line.startswith("calls"):
                continue
            position = line.split()[0]
            if position.startswith("0x"):
                address = int(position, 16)
            elif position[0] == "+":
                address += int(position[1:])
            elif position[0] == "-":
                address -= int(position[1:])
            if current is not None and os.path.realpath(current) == program:
                found.add(address)
    return found


def ran(functions, addresses):
    """The symbols of the functions holding any of the addresses, in address order."""
    starts = [f[0] for f in functions]
    names = {}
    for address in addresses:
        i = bisect.bisect_right(starts, address) - 1
        if i >= 0 and functions[i][0] <= address < functions[i][0] + max(functions[i][1], 1):
            names[functions[i][0]] = functions[i][2]
    return [names[a] for a in sorted(names)]


def profile(command, env, cwd, out):
    subprocess.run(["valgrind", "--tool=callgrind", "--dump-instr=yes", f"--callgrind-out-file={out}", *command],
                   env=env, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "function-order.txt")))
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        print("order_functions.py needs valgrind (scripts/install-deps.sh installs it)", file=sys.stderr)
        return 1
    program = os.path.realpath(f"{args.build}/bin/Orvanex")
    root = tempfile.mkdtemp(prefix="order-functions-")
    try:
        env = generate_bench.bench_environment(root)
        generate_bench.write_project(f"{args.build}/tests/document_file_tool", root, 10000)
        write_job(f"{root}/lintaro.ini", f"{root}/out", 1, "index.htm")
        # The first start creates the skin database; the profiled ones find it, as users' starts do.
        subprocess.run([program, f"--qbs={root}/warm.qbs"], env=env, cwd=root, check=True)
        profile([program, f"--qbs={root}/x.qbs"], env, root, f"{root}/start.out")
        profile([program, "--generate", f"--ini={root}/lintaro.ini", f"{root}/big.lzp"], env, root,
                f"{root}/generate.out")
        functions = program_functions(program)
        start = ran(functions, executed_addresses(f"{root}/start.out", program))
        seen = set(start)
        generation = [name for name in ran(functions, executed_addresses(f"{root}/generate.out", program))
                      if name not in seen]
    finally:
        shutil.rmtree(root, ignore_errors=True)
    with open(args.out, "w") as f:
        f.write(HEADER)
        for name in start + generation:
            f.write(name + "\n")
    print(f"{args.out}: {len(start)} functions of the start, {len(generation)} more of the generation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
