#!/usr/bin/env python3
"""tools/host-check run against copies of the published SDK, each with one
fault put in: every copy must fail, naming what differs, and the untouched
copy must pass.

Usage: host_check_test.py PROJECT_ROOT. Skips (exit 77) with a message when
../shared is absent, unless ORLAQ_REQUIRE_SHARED is set.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

root = os.path.abspath(sys.argv[1])
sdk = os.path.join(root, "..", "shared", "reference", "sdk", "include")
if not os.path.isdir(sdk):
    msg = f"needs the folder ../shared/reference beside the repository ({sdk}), which is absent"
    if os.environ.get("ORLAQ_REQUIRE_SHARED", "") not in ("", "0"):
        sys.exit(msg + " (ORLAQ_REQUIRE_SHARED is set)")
    print("skipped: " + msg)
    sys.exit(77)

# name, header, text in it, its replacement, what the check must report
CASES = [
    ("untouched", None, None, None, None),
    ("broken header", "VesselAPI.h", "class OAPIFUNC VESSEL {", "class OAPIFUNC VESSEL this is not C++ {", "does not compile"),
    ("missing header", "DrawAPI.h", None, None, "does not compile"),
    ("default argument", "OrbiterAPI.h", "bool release_bmp = true", "bool release_bmp = false",
     "default arguments of oapiCreateSurface"),
    ("constructor's default argument", "VesselAPI.h", "VESSEL (OBJHANDLE hVessel, int fmodel = 1);",
     "VESSEL (OBJHANDLE hVessel, int fmodel = 0);", "default arguments of VESSEL(OBJHANDLE, int)"),
    ("constant", "OrbiterAPI.h", "const double GGRAV = 6.67259e-11;", "const double GGRAV = 6.67260e-11;",
     "value of GGRAV"),
    ("fields swapped", "OrbiterAPI.h", "\tdouble size;       ///<   beacon radius\n\tdouble falloff;",
     "\tdouble falloff;\n\tdouble size;", "offset of BEACONLIGHTSPEC::size"),
    ("inline body", "OrbiterAPI.h", "\treturn a / length(a);", "\tdouble l = length(a); return l > 0 ? a / l : a;",
     "body of unit(const VECTOR3 &)"),
]


def run_case(case):
    name, header, old, new, expect = case
    with tempfile.TemporaryDirectory(prefix="host-check-test-") as tmp:
        copy = os.path.join(tmp, "include")
        shutil.copytree(sdk, copy, symlinks=True)
        if header and old is None:
            os.remove(os.path.join(copy, header))
        elif header:
            path = os.path.join(copy, header)
            text = open(path, encoding="latin-1").read()
            if text.count(old) != 1:
                return f"{name}: the SDK's {header} no longer holds {old!r} once"
            open(path, "w", encoding="latin-1").write(text.replace(old, new))
        r = subprocess.run([os.path.join(root, "tools", "host-check")], cwd=root, capture_output=True, text=True,
                           env=dict(os.environ, ORLAQ_SDK=copy))
    out = r.stdout + r.stderr
    if expect is None:
        return None if r.returncode == 0 else f"{name}: fails on the untouched SDK:\n{out}"
    if r.returncode == 0:
        return f"{name}: passes against the faulty SDK:\n{out}"
    if expect not in out:
        return f"{name}: fails without reporting {expect!r}:\n{out}"
    return None


with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    faults = [f for f in pool.map(run_case, CASES) if f]
for f in faults:
    print("FAIL " + f)
sys.exit(1 if faults else 0)
