#!/usr/bin/env python3
"""The extension's New and Edit through the test host with the real editor, on a
private Xvfb driven by xdotool: the editor is registered as the GoLive editor in
the host-extension registry; New starts it with the job file alone, Done asks
where to save the new menu; Edit starts it on the project, Done saves there;
Cancel ends it with nothing to read back. The answer is the job file's: object
number 8 after m2 and m7, and the fragment around the generated page's body.

usage: host_display_test.py GOLIVE_HOST LIBRARY ORVANEX REGISTRY_SET XVFB_HELPER_DIR PNG_DIR"""
import os
import re
import subprocess
import sys
import time

HOST, LIBRARY, ORVANEX, REGISTRY_SET, HELPERS, PNG_DIR = (os.path.abspath(p) for p in sys.argv[1:7])
sys.path.insert(0, HELPERS)
from xsession import Session  # noqa: E402
os.makedirs(PNG_DIR, exist_ok=True)

session = Session("1600x1000x24", "golive-host-run-", LINTARO_CHROMIUM="/nonexistent/chromium")
check, x, root = session.check, session.x, session.home


def press_in_editor(label, png, button_from_right, sample=False):
    """Waits for the editor's main window, takes its picture, presses a button;
    with sample, first fills the empty menu with the quick sample."""
    window = session.find_window("Lintaro", 15)
    if not check(label, window is not None, "no editor window within 15 s"):
        return False
    if sample:
        time.sleep(0.5)
        session.click(window, 341, 91)
    time.sleep(0.5)
    session.picture(window, os.path.join(PNG_DIR, png))
    g = session.geometry(window)
    session.click(window, g["WIDTH"] - button_from_right, g["HEIGHT"] - 27)
    return True


def host(label, *args):
    return subprocess.Popen([HOST, f"--result-file={root}/{label}.result", LIBRARY, *args], env=session.env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def host_ended(label, process):
    out, err = session.ended(label, process, 60)
    check(label, process.returncode == 0, f"host exit {process.returncode}; {out!r} {err!r}")
    return out


def read(path):
    if not os.path.isfile(path):
        return None
    with open(path, newline="") as f:
        return f.read()


def job_value(job, key):
    for line in (read(job) or "").split("\r\n"):
        if line.startswith(key + "="):
            return line[len(key) + 1:]
    return None


def fragment(number, project, page):
    """What the extension makes of the generated page: its body in a list item."""
    found = re.search(r"<body[^>]*>\s*(.*)\s*</body>", (read(page) or "").replace("\r\n", "\n"), re.S)
    if not check("generated page", found is not None, "no body"):
        return None
    return (f'<ul id="lintaro{number}" style="list-style: none; margin: 0; padding: 0">\n'
            '\t<li style="display: inline">\n'
            f'\t\t<!-- source: "{project}" -->\n'
            f"\t\t{found.group(1)}\n"
            "\t</li>\n"
            "</ul>\n")


try:
    registered = x(REGISTRY_SET, "HKCU", "Software\\Velmora\\Lintaro\\Plugin\\GoLive", "ProgramPath", ORVANEX)
    check("editor registered", registered.returncode == 0, registered.stderr)

    site = os.path.join(root, "my site")
    page = os.path.join(site, "pages", "index.html")
    os.makedirs(os.path.join(site, "menu-files"))
    os.makedirs(os.path.dirname(page))
    for name in ("index_m2_scr.js", "other_m7_scr.js"):
        open(os.path.join(site, "menu-files", name), "w").close()
    with open(page, "w") as f:
        f.write("<html><body></body></html>")
    project = os.path.join(site, "menus", "new menu.lzp")
    os.makedirs(os.path.dirname(project))
    work = os.path.join(root, "tmp", f"lintaro-{os.getuid()}", "Lintaro", "Plugin")
    job, generated = os.path.join(work, "lintaro.ini"), os.path.join(work, "lintaro")
    expected_output = "".join(f"registered {name}\n" for name in ("New", "Edit", "Delete", "Wrap", "Unwrap", "Draw"))
    expected_output += "JSAEntry returned 106\ncalls: 1 result(s), 0 error(s)\n"

    # New: the quick sample in the empty menu; Done asks where the new menu
    # goes, and the name is typed into the chooser.
    run = host("new", "New", site, page)
    if press_in_editor("new", "golive-new-editor.png", 140, sample=True):
        chooser = session.find_window("Select a file to save the menu", 10)
        if check("new", chooser is not None, "no file chooser after Done"):
            time.sleep(0.5)
            session.picture(chooser, os.path.join(PNG_DIR, "golive-new-save.png"))
            # The name typed over the whole of the suggested one.
            session.key(chooser, "ctrl+a")
            x("xdotool", "type", "--delay", "20", project)
            x("xdotool", "key", "Return")
    output = host_ended("new", run)
    check("new", output == expected_output, repr(output))
    check("new: object number", job_value(job, "ObjectNumber") == "8", job_value(job, "ObjectNumber"))
    check("new: project named", job_value(job, "LzpFile") == project, job_value(job, "LzpFile"))
    check("new: project saved", os.path.isfile(project))
    check("new: menu 8 generated", os.path.isfile(os.path.join(site, "menu-files", "lintaro_m8_scr.js")),
          os.listdir(os.path.join(site, "menu-files")))
    new_fragment = fragment(8, project, generated)
    check("new: result", new_fragment is not None and read(f"{root}/new.result") == new_fragment,
          read(f"{root}/new.result"))
    check("new: the sample's items", "Sample folder 1" in (read(f"{root}/new.result") or ""))

    # Edit: the quoted project path reaches the editor, Done saves it there.
    stamp = os.path.getmtime(project) if os.path.isfile(project) else 0
    if os.path.isfile(generated):
        os.remove(generated)
    run = host("edit", "Edit", site, page, f'"{project}"', "8")
    press_in_editor("edit", "golive-edit-editor.png", 140)
    output = host_ended("edit", run)
    check("edit", output == expected_output, repr(output))
    check("edit: project saved", os.path.isfile(project) and os.path.getmtime(project) >= stamp)
    edit_fragment = fragment(8, project, generated)
    check("edit: result", edit_fragment is not None and read(f"{root}/edit.result") == edit_fragment,
          read(f"{root}/edit.result"))
    check("edit: same menu", edit_fragment == new_fragment)

    # Cancel: the editor ends with 1 and the result is empty.
    run = host("cancel", "Edit", site, page, project, "8")
    press_in_editor("cancel", "golive-cancel-editor.png", 60)
    output = host_ended("cancel", run)
    check("cancel", output == expected_output, repr(output))
    check("cancel: empty result", read(f"{root}/cancel.result") == "", read(f"{root}/cancel.result"))
finally:
    session.close()
session.finish()
