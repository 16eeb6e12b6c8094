#!/usr/bin/env python3
"""Writes the stubs that load a shared library on its first call.

usage: make_stubs.py NM OBJDUMP LIBRARY ID OUT_DIR  (writes OUT_DIR/ID.c)

For every function LIBRARY exports, ID.c holds a hidden function of the same
name (in assembly) that jumps through a table; the table starts empty, and the
first call of any of them dlopen()s the library (by its SONAME) and looks that
one name up. A program linked with the stubs instead of the library maps it only
when it calls into it. Data symbols get no stub: a program that refers to one
fails to link, which is the place to learn that the library cannot be lazy.
x86-64 only."""
import os
import re
import subprocess
import sys


def exported_functions(nm, library):
    out = subprocess.run([nm, "-D", "--defined-only", library], check=True, capture_output=True,
                         text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        # Weak definitions are inline C++ code the program emits itself, and
        # what a library exports of the standard library is the program's own
        # too: a stub would take their place and load the library for them.
        if len(parts) != 3 or parts[1] not in ("T", "i"):
            continue
        name = parts[2].split("@")[0]
        if name in ("_init", "_fini") or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_.$]*", name):
            continue
        if re.match(r"_Z(N[KVRO]*)?S[tabsiod]", name):
            continue
        names.add(name)
    return sorted(names)


def soname(objdump, library):
    out = subprocess.run([objdump, "-p", library], check=True, capture_output=True, text=True).stdout
    found = re.search(r"^\s*SONAME\s+(\S+)", out, re.M)
    return found.group(1) if found else os.path.basename(library)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    with open(path, "w") as f:
        f.write(text)


def main():
    nm, objdump, library, ident, out_dir = sys.argv[1:6]
    names = exported_functions(nm, library)
    if not names:
        sys.exit(f"{library}: no exported functions")
    table, common, resolve = f"lz_{ident}_table", f"lz_{ident}_common", f"lz_{ident}_resolve"

    asm = ["\t.pushsection .text"]
    for i, name in enumerate(names):
        asm += [f"\t.globl {name}", f"\t.hidden {name}", f"\t.type {name}, @function", f"{name}:",
                f"\tmovq {table}+{8 * i}(%rip), %r11", "\ttestq %r11, %r11", "\tjz 1f", "\tjmp *%r11",
                f"1:\tmovl ${i}, %r11d", f"\tjmp {common}", f"\t.size {name}, .-{name}"]
    # First call of a stub: keep every argument register (and %al, the vector
    # count of variadic calls) while the symbol is looked up, then jump on.
    asm += [f"\t.type {common}, @function", f"{common}:"]
    asm += [f"\tpushq %{r}" for r in ("rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax")]
    asm += ["\tsubq $128, %rsp"]
    asm += [f"\tmovdqa %xmm{k}, {16 * k}(%rsp)" for k in range(8)]
    asm += ["\tmovl %r11d, %edi", f"\tcall {resolve}", "\tmovq %rax, %r11"]
    asm += [f"\tmovdqa {16 * k}(%rsp), %xmm{k}" for k in range(8)]
    asm += ["\taddq $128, %rsp"]
    asm += [f"\tpopq %{r}" for r in ("rax", "r9", "r8", "rcx", "rdx", "rsi", "rdi")]
    asm += ["\tjmp *%r11", f"\t.size {common}, .-{common}", "\t.popsection"]
    stubs = "\n".join('    "' + line.replace("\t", "\\t") + '\\n"' for line in asm)

    offsets, at = [], 0
    for name in names:
        offsets.append(at)
        at += len(name) + 1
    joined = "".join(f"{n}\\0" for n in names)
    c = f"""// Stubs of {soname(objdump, library)}, written by make_stubs.py.
#include "platform/lazyload/LazyLibrary.h"

__attribute__((visibility("hidden"))) void* {table}[{len(names)}];
static const unsigned offsets[{len(names)}] = {{{", ".join(map(str, offsets))}}};
static const char names[] = "{joined}";
static LintaroLazyLibrary library = LINTARO_LAZY_LIBRARY("{soname(objdump, library)}");

__attribute__((visibility("hidden"))) void* {resolve}(unsigned index) {{
    return LintaroLazySymbol(&library, &{table}[index], names + offsets[index]);
}}

__asm__(
{stubs}
);
"""
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, f"{ident}.c"), c)


if __name__ == "__main__":
    main()
