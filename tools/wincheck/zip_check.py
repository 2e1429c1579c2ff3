#!/usr/bin/env python3
"""Makes the add-on zip with cpack in a temporary folder of its own and checks
its layout: the simulator's folders, unpacked into its own folder, with

- Modules/: the module DLLs named (--modules), and a class file
  Config/Vessels/<Module>.cfg for each;
- Config/, Meshes/, Scenarios/: every file of the same folders of the
  project's data tree (--data);
- Textures/: every DDS texture of data/Textures (the simulator reads DDS);
- Doc/: every file of data/Doc, the player's guide;

and nothing else. The zip's file name must be the one given (--name).

Usage: zip_check.py --cpack CPACK --config CPackConfig.cmake [--build-config C]
                    --name FILE.zip --data DIR --modules DLL...
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

MIRRORED = ["Config", "Meshes", "Scenarios", "Textures", "Doc"]


def shipped(data):
    """Paths in the zip of the data tree's shipped files."""
    files = set()
    for top in MIRRORED:
        root = os.path.join(data, top)
        for folder, _, names in os.walk(root):
            for name in names:
                if top == "Textures" and not name.lower().endswith(".dds"):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), data)
                files.add(rel.replace(os.sep, "/"))
    return files


def layout_faults(entries, data, modules):
    faults = []
    files = {e for e in entries if not e.endswith("/")}
    expected = shipped(data) | {"Modules/" + m for m in modules}
    for top in sorted({e.split("/", 1)[0] for e in entries}):
        if top not in MIRRORED + ["Modules"]:
            faults.append("holds %s, which is none of the simulator's folders" % top)
    faults += ["lacks %s" % f for f in sorted(expected - files)]
    faults += ["holds %s, which is not shipped" % f for f in sorted(files - expected)]
    for m in modules:
        cfg = "Config/Vessels/%s.cfg" % os.path.splitext(m)[0]
        if cfg not in files:
            faults.append("lacks the class file %s" % cfg)
    for top, ext in (("Meshes", ".msh"), ("Scenarios", ".scn")):
        if not any(f.startswith(top + "/") and f.endswith(ext) for f in files):
            faults.append("holds no %s file under %s/" % (ext, top))
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cpack", required=True)
    ap.add_argument("--config", required=True)
    ap.add_argument("--build-config", default="")
    ap.add_argument("--name", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--modules", nargs="+", required=True)
    ap.add_argument("--zip", help="check this zip instead of making one")
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="orlaq-zip-check-")
    try:
        if a.zip:
            path = a.zip
        else:
            cmd = [a.cpack, "-G", "ZIP", "--config", a.config, "-B", work]
            if a.build_config:
                cmd += ["-C", a.build_config]
            r = subprocess.run(cmd, capture_output=True, text=True)
            if r.returncode != 0:
                print(r.stdout + r.stderr)
                print("zip_check: cpack failed")
                return 1
            zips = [f for f in os.listdir(work) if f.endswith(".zip")]
            if zips != [a.name]:
                print("zip_check: cpack made %s, expected %s" % (zips or "no zip", a.name))
                return 1
            path = os.path.join(work, a.name)
        with zipfile.ZipFile(path) as z:
            entries = z.namelist()
        faults = layout_faults(entries, a.data, a.modules)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in faults:
        print("%s: %s" % (os.path.basename(path), f))
    if not faults:
        print("%s: %d files in the simulator's folders, as shipped" % (os.path.basename(path), len(entries)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
