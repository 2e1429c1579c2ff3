#!/usr/bin/env python3
"""The zip layout check on zips made from a small data tree of its own, in a
temporary folder: the right zip passes, and each wrong one fails naming its
fault.

Usage: zip_check_test.py ZIP_CHECK
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

DATA = ["Config/Vessels/Tarsel.cfg", "Meshes/Orlaq/Tarsel.msh", "Scenarios/Orlaq/Stack.scn",
        "Textures/Orlaq/Panel.dds", "Textures/Orlaq/Panel.png", "Doc/Orlaq.html"]
RIGHT = ["Modules/Tarsel.dll", "Config/Vessels/Tarsel.cfg", "Meshes/Orlaq/Tarsel.msh",
         "Scenarios/Orlaq/Stack.scn", "Textures/Orlaq/Panel.dds", "Doc/Orlaq.html"]


def without(*names):
    return [f for f in RIGHT if f not in names]


# (what is wrong, zip entries, texts the report must hold; none: it passes)
CASES = [
    ("nothing", RIGHT, []),
    ("a module missing", without("Modules/Tarsel.dll"), ["lacks Modules/Tarsel.dll"]),
    ("the class file missing", without("Config/Vessels/Tarsel.cfg"),
     ["lacks Config/Vessels/Tarsel.cfg", "lacks the class file Config/Vessels/Tarsel.cfg"]),
    ("the guide missing", without("Doc/Orlaq.html"), ["lacks Doc/Orlaq.html"]),
    ("a PNG texture shipped", RIGHT + ["Textures/Orlaq/Panel.png"],
     ["holds Textures/Orlaq/Panel.png, which is not shipped"]),
    ("a folder the simulator has not", RIGHT + ["Orlaq/readme.txt"],
     ["holds Orlaq, which is none of the simulator's folders", "holds Orlaq/readme.txt, which is not shipped"]),
    ("no mesh", without("Meshes/Orlaq/Tarsel.msh"),
     ["lacks Meshes/Orlaq/Tarsel.msh", "holds no .msh file under Meshes/"]),
]


def main():
    check = sys.argv[1]
    work = tempfile.mkdtemp(prefix="orlaq-zip-check-test-")
    failed = 0
    try:
        data = os.path.join(work, "data")
        for f in DATA:
            os.makedirs(os.path.dirname(os.path.join(data, f)), exist_ok=True)
            with open(os.path.join(data, f), "w") as out:
                out.write(f)
        for i, (title, entries, texts) in enumerate(CASES):
            path = os.path.join(work, "case%d.zip" % i)
            with zipfile.ZipFile(path, "w") as z:
                for e in entries:
                    z.writestr(e, e)
            r = subprocess.run([sys.executable, check, "--cpack", "-", "--config", "-", "--name", "case.zip",
                                "--data", data, "--modules", "Tarsel.dll", "--zip", path],
                               capture_output=True, text=True)
            report = r.stdout + r.stderr
            faults = [l for l in report.splitlines() if l.strip() and "as shipped" not in l]
            wrong = []
            if r.returncode != (1 if texts else 0):
                wrong.append("exit %d" % r.returncode)
            wrong += ["no '%s'" % t for t in texts if t not in report]
            wrong += ["unexpected '%s'" % f for f in faults if not any(t in f for t in texts)]
            print("%s: %s" % ("ok" if not wrong else "FAIL", title))
            for w in wrong:
                print("    " + w)
            failed += bool(wrong)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
