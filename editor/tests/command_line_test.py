#!/usr/bin/env python3
"""Runs the editor program with command lines from a table and checks what it
prints on stderr, its exit code and the files and skins it leaves.

usage: command_line_test.py ORVANEX DOCUMENT_FILE_TOOL
Each run gets its own data, configuration and temporary folders."""
import os
import re
import shutil
import sqlite3
import stat
import subprocess
import sys
import tempfile

from hostjob import write_job

ORVANEX, FILE_TOOL = (os.path.abspath(p) for p in sys.argv[1:3])
PARSE = "Orvanex: Error: invalid command line options\n"
START = "Orvanex: Error: unable to initialize application\n"
# Runs here have no display: an interactive start says so and ends with 1.
INTERACTIVE = START + ("Error: no display is available for the editor window; "
                       "run with --generate, --import or --qbs\n")
# No browser can start in these runs: an import fails before storing anything.
NO_BROWSER = "/nonexistent/chromium"
SNAPSHOT = ("SchemeSnapshotTaker: unable to render snapshots\ncannot create browser instance\n"
            f"cannot start \"{NO_BROWSER}\": No such file or directory\n")

root = tempfile.mkdtemp(prefix="orvanex-cmdline-")
env = dict(os.environ)
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)
env.update(XDG_DATA_HOME=f"{root}/data", XDG_CONFIG_HOME=f"{root}/config",
           TMPDIR=f"{root}/tmp", LINTARO_REGISTRY=f"{root}/registry.db", LINTARO_CHROMIUM=NO_BROWSER)
for name in ("data", "config", "tmp", "schemes", "work"):
    os.makedirs(f"{root}/{name}")
database = f"{root}/data/Velmora/Lintaro/skins"

# Fixtures: a project whose path has spaces, a job file with its output folder,
# a structure file, and (written by the program itself) a scheme file and a
# gallery naming it.
project = f"{root}/my menu project.lzp"
subprocess.run([FILE_TOOL, "save-sample", project], check=True)
out = f"{root}/site out"
job = f"{root}/job.ini"
write_job(job, out, 3)
# A host that gives no output folder asks for a dry run.
dry_job = f"{root}/dry.ini"
with open(dry_job, "w", newline="") as f:
    f.write("[Output]\r\nObjectNumber=4\r\nOutputDir=\r\nOutputName=lintaro\r\n")
structure = f"{root}/structure.xml"
with open(structure, "w") as f:
    f.write("<sitemap><node href='xmlpage.htm'><text>CaptionFromXml</text></node></sitemap>")
damaged = f"{root}/damaged.lzp"
with open(damaged, "wb") as f:
    f.write(b"VCOMPFILE but nothing after it")
schemes = f"{root}/schemes"
page = f"{out}/lintaro"


def run(args, program=ORVANEX, **changes):
    p = subprocess.run([program] + args, env={**env, **changes}, cwd=f"{root}/work", capture_output=True,
                       text=True, timeout=60)
    return p.returncode, p.stderr


def skin_rows():
    with sqlite3.connect(database) as db:
        return tuple(db.execute(f"select count(*) from {t}").fetchone()[0] for t in ("Skins", "Guids"))


def read(path):
    with open(path, encoding="latin-1") as f:
        return f.read()


failures = []


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")


code, err = run([f"--qbs={schemes}/exported.qbs"])
check("scheme export", code == 0 and err == "", (code, err))
# A batch run builds its windows on the headless back end, unseen: neither the
# display module nor GTK is ever mapped, nor the drawing library, the text stack
# or the image decoders, since nothing is measured, drawn or decoded and the
# windows' regions are computed in the program (the loader names each library
# it starts).
code, err = run(["--qbs=lean.qbs"], LD_DEBUG="libs")
started = [line.split()[-1] for line in err.splitlines() if "calling init:" in line]
heavy = [path for path in started
         if re.match(r"lib(gtk|gdk-3|lintaro_display|cairo|pixman|pango|harfbuzz|fontconfig|gdk_pixbuf)",
                     os.path.basename(path))]
check("a batch run maps no display, drawing, text or image libraries", code == 0 and started and not heavy,
      (code, heavy))
with open(f"{schemes}/mixed.GAL", "w") as f:
    f.write("exported\n")
with open(f"{schemes}/ghosts.gal", "w") as f:
    f.write("gone\nlost\n")
with open(f"{schemes}/empty.gal", "w") as f:
    f.write("\n")

# (label, arguments, exit code, stderr: the exact text, or a tuple of parts it
# must hold, files that must exist afterwards, files that must not)
CASES = [
    ("unknown option", ["--bogus"], 1, PARSE + "unrecognised option '--bogus'\n", [], []),
    ("single dash", ["-q"], 1, PARSE + "unrecognised option '-q'\n", [], []),
    ("flag given twice", ["--generate", "--generate"], 1,
     PARSE + "option '--generate' cannot be specified more than once\n", [], []),
    ("positional and --edit", [project, f"--edit={project}"], 1,
     PARSE + "option '--edit' cannot be specified more than once\n", [], []),
    ("two positional", [project, project], 1,
     PARSE + "too many positional options have been specified on the command line\n", [], []),
    ("value missing", ["--import"], 1, PARSE + "the required argument for option '--import' is missing\n",
     [], []),
    ("ambiguous prefix", ["--g"], 1,
     PARSE + "option '--g' is ambiguous and matches '--generate', '--graphics', and '--guid'\n", [], []),
    ("missing guid", ["--import=exported.qbs", f"--schemes={schemes}"], 1,
     START + "Error: missing --guid flag\n", [], []),
    ("unrecognised extension", ["--import=menu.txt", "--qbs=never.qbs"], 1,
     START + "Error: unable to import \"menu.txt\" file, unrecognized extension\n", [], ["never.qbs"]),
    ("missing schemes folder", [f"--schemes={root}/no such", "--qbs=never.qbs"], 1,
     START + f"Error: the directory \"{root}/no such\" does not exist\n", [], ["never.qbs"]),
    ("missing project in a batch run", ["--generate", f"--ini={job}", f"{root}/no such.lzp"], 1,
     START + f"Error: The menu document cannot be found under \"{root}/no such.lzp\". "
     "Please, select a new document location.\n", [], [page]),
    ("damaged project", ["--qbs=never.qbs", damaged], 1, (START + f"Document: Cannot open \"{damaged}\"",),
     [], ["never.qbs"]),
    ("structure file that is not there", [f"--xml={root}/none.xml", "--qbs=never.qbs"], 1,
     START + f"Document: file does not exist \"{root}/none.xml\"\n", [], ["never.qbs"]),
    ("import of a scheme", ["--import=exported.qbs", "--guid=0123456789ABCDEF0123456789ABCDEF",
                            f"--schemes={schemes}", "--qbs=never.qbs"], 1, START + SNAPSHOT, [], ["never.qbs"]),
    ("gallery that is not there", ["--import=none.gal", f"--schemes={schemes}"], 1,
     START + f"Error: unable to import \"none.gal\" file, \"{schemes}/none.gal\" does not exist (--import "
     "takes the name of a file in the schemes folder, set with --schemes)\n", [], []),
    ("gallery given as a path", [f"--import={schemes}/mixed.GAL", f"--schemes={schemes}"], 1,
     START + f"Error: unable to import \"{schemes}/mixed.GAL\": --import takes the name of a file in the "
     f"schemes folder \"{schemes}\" (set with --schemes)\n", [], []),
    ("scheme given as a path", [f"--import={schemes}/exported.qbs", "--guid=0123456789ABCDEF0123456789ABCDEF",
                                f"--schemes={schemes}"], 1,
     START + f"Error: unable to import \"{schemes}/exported.qbs\": --import takes the name of a file in the "
     f"schemes folder \"{schemes}\" (set with --schemes)\n", [], []),
    ("gallery none of whose schemes load", ["--import=ghosts.gal", f"--schemes={schemes}"], 1,
     (START + "Error: unable to import \"ghosts.gal\" file, none of its schemes could be loaded:\n",
      f"unable to load scheme \"{schemes}/gone.qbs\", file does not exist\n",
      f"unable to load scheme \"{schemes}/lost.qbs\", file does not exist\n"), [], []),
    ("gallery that lists nothing", ["--import=empty.gal", f"--schemes={schemes}"], 1,
     START + "Error: unable to import \"empty.gal\" file, it lists no scheme\n", [], []),
    ("gallery in capitals", ["--import=mixed.GAL", f"--schemes={schemes}"], 1, START + SNAPSHOT, [], []),
    ("generate wins over import and qbs",
     ["--generate", f"--ini={job}", "--import=exported.qbs", f"--schemes={schemes}", "--qbs=never.qbs",
      project], 0, "", [page], ["never.qbs"]),
    ("generate again: quiet, no overwrite question", ["--generate", f"--ini={job}", project], 0, "",
     [page], []),
    ("generation failure", ["--generate"], 1,
     ("Error: Output directory for menu files not specified.",
      START + "OutputController: unable to generate the menu\n"), [], []),
    ("dry run counts as done", ["--generate", f"--ini={dry_job}", project], 0, "", [], []),
    ("help alone", ["--help"], 1, INTERACTIVE, [], []),
    ("no options", [], 1, INTERACTIVE, [], []),
    ("help with a batch option", ["--help", "--qbs=help.qbs"], 0, "", ["help.qbs"], []),
    # A display named but not there: the display's module is loaded and fails.
    ("display that cannot be opened", [], 1, (START, "cannot open the display"), [], []),
    ("batch run needs no display", ["--qbs=nodisplay.qbs"], 0, "", ["nodisplay.qbs"], []),
    ("job file that does not exist", [f"--ini={root}/none.ini", "--qbs=noini.qbs"], 0, "", ["noini.qbs"], []),
]

skins_before = skin_rows()
for label, args, want_code, want_err, present, absent in CASES:
    code, err = run(args, **({"DISPLAY": ":9999"} if "display" in label else {}))
    check(label, code == want_code, f"exit {code}, wanted {want_code}; stderr {err!r}")
    if isinstance(want_err, str):
        check(label, err == want_err, f"stderr {err!r}, wanted {want_err!r}")
    else:
        check(label, all(part in err for part in want_err), f"stderr {err!r} lacks one of {want_err!r}")
    for name in present:
        check(label, os.path.exists(os.path.join(f"{root}/work", name)), f"{name} missing")
    for name in absent:
        check(label, not os.path.exists(os.path.join(f"{root}/work", name)), f"{name} written")
check("failed imports store nothing", skin_rows() == skins_before, (skin_rows(), skins_before))

# The job file's folders hold the page with the project's items and the menu's
# separate configuration script.
check("page", "Sample folder 1" in read(page) and os.path.exists(f"{out}/menu-files/lintaro_m3_scr.js"),
      os.listdir(out))

# A structure file replaces the project's items before the generation.
code, err = run(["--generate", f"--ini={job}", f"--xml={structure}", project])
check("xml", code == 0 and err == "", (code, err))
generated = read(page) + read(f"{out}/menu-files/lintaro_m3_scr.js")
check("xml items", "CaptionFromXml" in generated and "Sample folder" not in generated, generated[:200])

# Text in any language. Under a UTF-8 locale captions, arguments and the page
# are UTF-8 and the page says so; under another locale (code page 1252) a text
# it cannot hold fails the run, naming the text; the profile's code page wins
# over the locale.
UTF8, LATIN = dict(LC_ALL="C.UTF-8"), dict(LC_ALL="C")
intl = f"{root}/проект 日本語"
os.makedirs(intl)
write_job(f"{intl}/job.ini", f"{intl}/out", 7)
latin_out = f"{root}/latin out"
write_job(f"{root}/latin.ini", latin_out, 7)
profile_config = f"{root}/config 1251"
os.makedirs(f"{profile_config}/Velmora")
with open(f"{profile_config}/Velmora/Orvanex.ini", "w", newline="") as f:
    f.write("[Settings]\r\nCodepage=1251\r\n")


def structure_file(name, captions):
    path = f"{root}/{name}.xml"
    with open(path, "w", encoding="utf-8") as f:
        f.write("<sitemap>" + "".join(f"<node href='p{i}.htm'><text>{c}</text></node>"
                                      for i, c in enumerate(captions)) + "</sitemap>")
    return path


# (label, captions, job file, its output folder, the page's encoding, the
# charset it declares, the environment)
for label, captions, job_file, folder, encoding, charset, changes in [
        ("utf-8 locale, job in a Cyrillic folder", ["Контакты", "日本語", "Contact – Kontakt"], f"{intl}/job.ini",
         f"{intl}/out", "utf-8", "utf-8", UTF8),
        ("code page 1252", ["Café – Kontakt"], f"{root}/latin.ini", latin_out, "cp1252", "windows-1252", LATIN),
        ("the profile's code page over the locale's", ["Контакты"], f"{root}/latin.ini", latin_out, "cp1251",
         "windows-1251", dict(XDG_CONFIG_HOME=profile_config, **UTF8))]:
    code, err = run(["--generate", f"--ini={job_file}", f"--xml={structure_file('captions', captions)}", project],
                    **changes)
    check(label, code == 0 and err == "", (code, err))
    if code == 0:
        with open(f"{folder}/lintaro", "rb") as page, open(f"{folder}/menu-files/lintaro_m7_scr.js", "rb") as script:
            page_bytes = page.read()
            written = page_bytes + script.read()
        check(label + ": captions", all(c.encode(encoding) in written for c in captions), written[-300:])
        # The page is written in text mode.
        check(label + ": declared", f'<head>\r\n<meta http-equiv="Content-Type" content="text/html; '
              f'charset={charset}" />\r\n<title>'.encode() in page_bytes, page_bytes[:400])
code, err = run([f"--qbs={intl}/scheme.qbs"], **UTF8)
check("utf-8 locale: path argument", code == 0 and os.path.exists(f"{intl}/scheme.qbs"), (code, err))

# A path relative to the work folder, so that the message names all of it.
code, err = run(["--qbs=../проект 日本語/never.qbs"], **LATIN)
check("code page 1252: path argument", code == 1 and err == "Orvanex: Error: the command-line argument "
      "\"--qbs=../\\u043F\\u0440\\u043E\\u0435\\u043A\\u0442 \\u65E5\\u672C\\u8A9E/never.qbs\" has characters "
      "that code page 1252 cannot hold\n" and not os.path.exists(f"{intl}/never.qbs"), (code, err))
with open(f"{latin_out}/lintaro", "w") as f:
    f.write("old page")
code, err = run(["--generate", f"--ini={root}/latin.ini", f"--xml={structure_file('cyrillic', ['Контакты'])}",
                 project], **LATIN)
check("code page 1252: captions it cannot hold", code == 1 and "the text \"\\u041A\\u043E\\u043D\\u0442\\u0430"
      "\\u043A\\u0442\\u044B\" has characters that code page 1252 cannot hold" in err, (code, err))
check("code page 1252: old page kept", read(f"{latin_out}/lintaro") == "old page", read(f"{latin_out}/lintaro")[:80])

# A generation that cannot write its menu files fails and leaves the old page.
blocked = f"{root}/blocked"
with open(blocked, "w") as f:
    f.write("a file, not a folder")
failing = f"{root}/failing out"
for label, upload, name in [("script folder inside a file", f"{blocked}/menu-files", "lintaro"),
                            ("page name with a folder the script folder lacks", None, "sub/lintaro")]:
    os.makedirs(os.path.dirname(f"{failing}/{name}"), exist_ok=True)
    with open(f"{failing}/{name}", "w") as f:
        f.write("old page")
    write_job(f"{root}/failing.ini", failing, 5, name, upload)
    code, err = run(["--generate", f"--ini={root}/failing.ini", project])
    check(label, code == 1 and "Error: could not create " in err and
          "OutputController: unable to generate the menu" in err, (code, err))
    check(label + ": old page kept", read(f"{failing}/{name}") == "old page", read(f"{failing}/{name}")[:80])

# Without a working script optimiser the unprocessed scripts are used, which
# work: still a success, and the log says so.
program = f"{root}/program"
os.makedirs(f"{program}/extensions")
bin_dir = os.path.dirname(ORVANEX)
try:
    os.link(ORVANEX, f"{program}/Orvanex")
except OSError:
    shutil.copy2(ORVANEX, f"{program}/Orvanex")
for name in os.listdir(bin_dir):
    if name not in ("Orvanex", "extensions"):
        os.symlink(f"{bin_dir}/{name}", f"{program}/{name}")
os.symlink(f"{bin_dir}/extensions/GlintworkPlugIn.so", f"{program}/extensions/GlintworkPlugIn.so")
with open(f"{program}/extensions/Trindle", "w") as f:
    f.write("#!/bin/sh\nexit 3\n")
os.chmod(f"{program}/extensions/Trindle", 0o755)
fallback_out = f"{root}/fallback out"
write_job(f"{root}/fallback.ini", fallback_out, 6)
code, err = run(["--generate", f"--ini={root}/fallback.ini", project], program=f"{program}/Orvanex")
check("optimiser fallback", code == 0 and "Error" not in err and
      "Failed to optimize JavaScript file: menu_dom.js; the unprocessed script was used" in err, (code, err))
check("optimiser fallback files", os.path.exists(f"{fallback_out}/lintaro") and
      os.path.exists(f"{fallback_out}/menu-files/menu_dom.js"), os.listdir(root))

# The exported scheme reads back into a record that writes the same bytes.
dump = subprocess.run([FILE_TOOL, "read-scheme", f"{schemes}/exported.qbs", "--quiet"], check=True,
                      capture_output=True, text=True).stdout
with open(f"{root}/dump.txt", "w") as f:
    f.write(dump)
subprocess.run([FILE_TOOL, "write-scheme", f"{root}/dump.txt", f"{root}/again.qbs", "--quiet"], check=True)
with open(f"{schemes}/exported.qbs", "rb") as a, open(f"{root}/again.qbs", "rb") as b:
    check("scheme round trip", a.read() == b.read())

# The compatibility folder lies in the user's private temporary root and is
# reused with what it holds.
private = [d for d in os.listdir(f"{root}/tmp") if os.path.isdir(f"{root}/tmp/{d}/Lintaro/Compatibility")]
check("compatibility folder", len(private) == 1, os.listdir(f"{root}/tmp"))
if private:
    base = f"{root}/tmp/{private[0]}"
    check("private root", stat.S_IMODE(os.stat(base).st_mode) == 0o700, oct(os.stat(base).st_mode))
    kept = f"{base}/Lintaro/Compatibility/kept.txt"
    with open(kept, "w") as f:
        f.write("x")
    code, err = run(["--qbs=reuse.qbs"])
    check("compatibility folder reused", code == 0 and os.path.exists(kept), (code, err))

# Without a usable temporary folder there is no compatibility folder.
code, err = run(["--qbs=notemp.qbs"], TMPDIR=job)
check("no temporary folder", code == 1 and err == "Orvanex: Error: Unable to initialize compatibility layer. "
      "Filesystem: unable to get temporary folder location\n", (code, err))

for failure in failures:
    print("FAIL", failure)
print(f"{len(CASES)} command lines from the table run; {len(failures)} failed checks")
if failures:
    print("left for inspection:", root)
    sys.exit(1)
shutil.rmtree(root)
