#!/usr/bin/env python3
"""The program's link honours editor/function-order.txt, the list is not stale,
and the program exports none of the code linked into it.

usage: function_order_test.py ORVANEX ORDER_FILE

Fails when fewer than 90% of the listed functions are still in the program
(bench/order_functions.py writes the list afresh), or when the listed functions
spread over more than 60% of the code, as they do when the link ignores the
list (laid out by the link, they take about 40%, most of it SQLite's and
pixman's objects, which come whole). Exported copies of the linked-in
libraries would be bound by libraries loaded later, and every dladdr scans them."""
import subprocess
import sys

program, order_file = sys.argv[1], sys.argv[2]
with open(order_file) as f:
    listed = [line.strip() for line in f if line.strip() and not line.startswith("#")]
functions = {}
for line in subprocess.run(["nm", "--defined-only", "-S", program], check=True, capture_output=True,
                           text=True).stdout.splitlines():
    parts = line.split()
    if len(parts) == 4 and parts[2] in "tTwWi":
        functions.setdefault(parts[3], []).append((int(parts[0], 16), int(parts[1], 16)))

failures = []
found = [name for name in listed if name in functions]
if len(found) < 0.9 * len(listed):
    failures.append(f"only {len(found)} of the {len(listed)} listed functions are in the program: "
                    "run editor/bench/order_functions.py")
code = [address for spans in functions.values() for address, _ in spans]
placed = [(address, address + size) for name in found for address, size in functions[name]]
if placed:
    share = (max(end for _, end in placed) - min(start for start, _ in placed)) / (max(code) - min(code))
    if share > 0.6:
        failures.append(f"the listed functions spread over {share:.0%} of the code: the link ignored the list")
exported = [line.split()[7] for line in subprocess.run(["readelf", "--dyn-syms", "-W", program], check=True,
                                                      capture_output=True, text=True).stdout.splitlines()
            if len(line.split()) >= 8 and line.split()[0][:-1].isdigit() and line.split()[6] != "UND"]
# Only the C library's variables copied into the program may be defined there.
own = [name for name in exported if "@GLIBC_" not in name]
if own:
    failures.append(f"the program exports {len(own)} symbols, such as {', '.join(own[:3])}")
for failure in failures:
    print("FAIL:", failure)
print(f"{len(found)} of {len(listed)} listed functions in the program")
sys.exit(1 if failures else 0)
