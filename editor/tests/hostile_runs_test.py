#!/usr/bin/env python3
"""Batch runs of the editor in a hostile environment: killed at every step that
writes, truncates, renames or removes a file; out of file space; two runs into
one folder at once; runs killed while a project is open; devices and pipes given
as the files to read. Every output file is the old one or the whole new one.

usage: hostile_runs_test.py ORVANEX DOCUMENT_FILE_TOOL"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from hostjob import write_job

ORVANEX, FILE_TOOL = (os.path.abspath(p) for p in sys.argv[1:3])
STRACE = shutil.which("strace")

root = tempfile.mkdtemp(prefix="orvanex-hostile-")
env = dict(os.environ)
env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config",
           TMPDIR=f"{root}/tmp", LINTARO_REGISTRY=f"{root}/registry.db")
for name in ("data", "config", "tmp"):
    os.makedirs(f"{root}/{name}")
temp_root = f"{root}/tmp/lintaro-{os.getuid()}"

project = f"{root}/project.lzp"
subprocess.run([FILE_TOOL, "save-sample", project], check=True)
# A second structure, so that an old and a new generation differ.
structure = f"{root}/structure.xml"
with open(structure, "w") as f:
    f.write("<sitemap><node href='new.htm'><text>NewCaption</text>"
            "<node href='sub.htm'><text>Below</text></node></node></sitemap>")

failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")


def run(args, timeout=60, preexec=None, prefix=()):
    p = subprocess.run(list(prefix) + [ORVANEX] + args, env=env, cwd=root, capture_output=True,
                       text=True, timeout=timeout, preexec_fn=preexec)
    return p.returncode, p.stderr


def snapshot(folder):
    """Every file below the folder with its bytes."""
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def generations(out, job):
    """The outputs of the old and of the new generation into `out`."""
    shutil.rmtree(out, ignore_errors=True)
    code, err = run(["--generate", f"--ini={job}", project])
    assert code == 0, err
    old = snapshot(out)
    code, err = run(["--generate", f"--ini={job}", f"--xml={structure}", project])
    assert code == 0, err
    new = snapshot(out)
    assert old["lintaro"] != new["lintaro"]
    return old, new


def torn(now, old, new):
    """Files that are neither their old nor their new whole selves; files that
    were not there before may still be missing."""
    bad = []
    for name in set(old) | set(new):
        if name.endswith(".tmp") or "/." in "/" + name:
            continue  # a killed run's own temporary file, never read
        if name not in now:
            if name in old:
                bad.append(f"{name} lost")
            continue
        if now[name] not in (old.get(name), new.get(name)):
            bad.append(f"{name} cut to {len(now[name])} bytes")
    return bad


# 1. A kill at every step that writes, truncates, renames or removes a file.
STEPS = "write,pwrite64,writev,truncate,ftruncate,rename,renameat,renameat2,unlink,unlinkat"
if STRACE:
    out = f"{root}/killed"
    job = f"{root}/killed.ini"
    write_job(job, out, 3)
    old, new = generations(out, job)
    n = 0
    while True:
        n += 1
        shutil.rmtree(out)
        for name, data in old.items():
            os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
        code, _ = run(["--generate", f"--ini={job}", f"--xml={structure}", project],
                      prefix=[STRACE, "-f", "-qq", "-o", "/dev/null", "-e", f"trace={STEPS}",
                              "-e", f"inject={STEPS}:signal=KILL:when={n}"])
        bad = torn(snapshot(out), old, new)
        check(f"generation killed at step {n}", not bad, bad)
        if code == 0 or n > 2000:
            break
    check("a generation killed at some step", n > 5, n)
    check("the unkilled generation writes the new output", snapshot(out) == new)

    scheme = f"{root}/scheme.qbs"
    code, err = run([f"--qbs={scheme}"])
    check("scheme export", code == 0, err)
    with open(scheme, "rb") as f:
        old_scheme = f.read()
    with open(scheme, "wb") as f:
        f.write(b"old scheme " * 200)
    kept = b"old scheme " * 200
    n = 0
    while True:
        n += 1
        code, _ = run([f"--qbs={scheme}", project],
                      prefix=[STRACE, "-f", "-qq", "-o", "/dev/null", "-e", f"trace={STEPS}",
                              "-e", f"inject={STEPS}:signal=KILL:when={n}"])
        with open(scheme, "rb") as f:
            now = f.read()
        check(f"scheme export killed at step {n}", now in (kept, old_scheme), len(now))
        if code == 0 or n > 200:
            break
        with open(scheme, "wb") as f:
            f.write(kept)
else:
    print("strace is missing: the kill steps are not run")
    failures.append("strace missing")


# 2. Out of file space: no page over the old one, exit 1, the old output whole.
def file_size_limit(limit):
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


out = f"{root}/full"
job = f"{root}/full.ini"
write_job(job, out, 3)
old, new = generations(out, job)
project_size = os.path.getsize(project)
largest = max(len(data) for data in new.values())
for limit in range(project_size + 1, largest, 1500):
    shutil.rmtree(out)
    for name, data in old.items():
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    code, err = run(["--generate", f"--ini={job}", f"--xml={structure}", project], preexec=file_size_limit(limit))
    now = snapshot(out)
    check(f"file size limit {limit}: exit code", code == 1, (code, err))
    check(f"file size limit {limit}: old page", now.get("lintaro") == old["lintaro"])
    bad = torn(now, old, new)
    check(f"file size limit {limit}: whole files", not bad, bad)

# The same on a real full disk: a small tmpfs, where mounting is allowed.
disk = f"{root}/disk"
os.makedirs(disk)
if os.geteuid() == 0 and subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk],
                                        capture_output=True).returncode == 0:
    try:
        job = f"{root}/disk.ini"
        write_job(job, f"{disk}/site", 3)
        for free_kb in (0, 8, 24):
            shutil.rmtree(f"{disk}/site", ignore_errors=True)
            for name in os.listdir(disk):
                os.remove(os.path.join(disk, name))
            for name, data in old.items():
                os.makedirs(os.path.dirname(os.path.join(disk, "site", name)), exist_ok=True)
                with open(os.path.join(disk, "site", name), "wb") as f:
                    f.write(data)
            # Fill the disk up to the space left free.
            with open(f"{disk}/filler", "wb") as f:
                try:
                    while os.statvfs(disk).f_bavail * os.statvfs(disk).f_frsize > free_kb * 1024:
                        f.write(b"x" * 4096)
                        f.flush()
                except OSError:
                    pass
            code, err = run(["--generate", f"--ini={job}", f"--xml={structure}", project])
            now = snapshot(f"{disk}/site")
            check(f"full disk, {free_kb} KB free: exit code", code == 1, (code, err))
            check(f"full disk, {free_kb} KB free: old page", now.get("lintaro") == old["lintaro"])
            bad = torn(now, old, new)
            check(f"full disk, {free_kb} KB free: whole files", not bad, bad)
    finally:
        subprocess.run(["umount", disk])
else:
    print("no tmpfs can be mounted here: the full-disk runs are left to the file size limit")

# 3. Two generations into one folder at once: each ends with 0, the script is whole.
out = f"{root}/race"
jobs = [f"{root}/race{i}.ini" for i in (0, 1)]
for j in jobs:
    write_job(j, out, 3)
code, err = run(["--generate", f"--ini={jobs[0]}", project])
script_path = f"{out}/menu-files/lintaro_m3_scr.js"
with open(script_path, "rb") as f:
    script = f.read()
torn_rounds = []
for i in range(50):
    runs = [subprocess.Popen([ORVANEX, "--generate", f"--ini={j}", project], env=env, cwd=root,
                             stderr=subprocess.PIPE, text=True) for j in jobs]
    results = [(p.wait(timeout=60), p.stderr.read()) for p in runs]
    with open(script_path, "rb") as f:
        whole = f.read() == script
    if not whole or any(code != 0 for code, _ in results):
        torn_rounds.append((i, whole, results))
check("two generations into one folder, 50 rounds", not torn_rounds, torn_rounds[:3])

# 4. Runs killed while their project is open leave their folders; later runs
# still work, and the leftovers go once they are old enough to be nobody's.
qbtemp = f"{temp_root}/QBTemp"
killed = 0
for i in range(100):
    p = subprocess.Popen([ORVANEX, f"--qbs={root}/k.qbs", project], env=env, cwd=root,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while time.time() < deadline and p.poll() is None:
        if os.path.isdir(qbtemp) and any(n.endswith("up") for n in os.listdir(qbtemp)):
            p.kill()
            killed += 1
            break
        time.sleep(0.0005)
    p.wait()
    if os.path.isdir(qbtemp):
        for n in os.listdir(qbtemp):  # as if they had been left long ago
            os.utime(os.path.join(qbtemp, n), (time.time() - 3600,) * 2)
code, err = run([f"--qbs={root}/after.qbs", project])
check("a load after killed loads", code == 0, err)
left = [n for n in os.listdir(qbtemp) if n.startswith("~QBUP")] if os.path.isdir(qbtemp) else []
check("leftovers of killed loads removed", not left, (killed, left[:5]))
check("some loads were killed while their folder existed", killed > 0, killed)

# 5. Devices and pipes are not files to read: a clear error, at once.
fifo = f"{root}/pipe"
os.mkfifo(fifo)
good_job = f"{root}/good.ini"
write_job(good_job, f"{root}/special-out", 3)
for label, args, text in [
    ("/dev/zero as the project", ["--generate", f"--ini={good_job}", "/dev/zero"], "/dev/zero"),
    ("a pipe as the project", ["--generate", f"--ini={good_job}", fifo], fifo),
    ("/dev/zero as the job file", ["--generate", "--ini=/dev/zero", project], "/dev/zero"),
    ("a pipe as the job file", ["--generate", f"--ini={fifo}", project], fifo),
    ("a pipe as the structure", ["--generate", f"--ini={good_job}", f"--xml={fifo}", project], fifo),
    ("a folder as the project", ["--generate", f"--ini={good_job}", root], root),
]:
    try:
        code, err = run(args, timeout=10)
        check(label, code == 1 and text in err and ("plain file" in err or "folder" in err), (code, err))
    except subprocess.TimeoutExpired:
        check(label, False, "still running after 10 s")
check("nothing written for special inputs", not os.path.exists(f"{root}/special-out/lintaro"))

for failure in failures:
    print("FAIL", failure)
if failures:
    print("left for inspection:", root)
    sys.exit(1)
print("hostile runs: all checks passed")
shutil.rmtree(root)
