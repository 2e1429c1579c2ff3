#!/usr/bin/env python3
"""The DLL check against the wrong module fixture: each fault is found and
named, and the same DLL passes when what is asked of it is what it has.

Usage: pe_check_test.py PE_CHECK FIXTURE_DLL
"""
import subprocess
import sys

RIGHT = ["ovcInit", "ovcExit", "GetModuleVersion", "SkivraTestCommand"]
MODULE = ["ovcInit", "ovcExit", "GetModuleVersion", "ModuleDate"]

# Found whatever is asked: the fixture imports from an outside add-on.
IMPORT = "imports Crew.dll, which is neither the simulator nor a system DLL"

# (what is asked, texts the report must hold besides IMPORT)
CASES = [
    ("what the fixture has", ["--exports"] + RIGHT + ["--bitmaps", "101"], []),
    ("a module's exports", ["--exports"] + MODULE, ["missing export ModuleDate", "unexpected export SkivraTestCommand"]),
    ("a bitmap it lacks", ["--exports"] + RIGHT + ["--bitmaps", "101", "102"], ["missing bitmap resource 102"]),
]


def main():
    check, dll = sys.argv[1], sys.argv[2]
    failed = 0
    for title, args, texts in CASES:
        texts = texts + [IMPORT]
        r = subprocess.run([sys.executable, check, dll, *args], capture_output=True, text=True)
        report = r.stdout + r.stderr
        faults = [line for line in report.splitlines() if line.strip()]
        wrong = []
        if r.returncode != 1:
            wrong.append("exit %d, expected 1" % r.returncode)
        wrong += ["no '%s'" % t for t in texts if t not in report]
        # Nothing reported beyond the faults the case names.
        extra = [f for f in faults if not any(t in f for t in texts)]
        wrong += ["unexpected '%s'" % f for f in extra]
        print("%s: %s" % ("ok" if not wrong else "FAIL", title))
        for w in wrong:
            print("    " + w)
        if wrong:
            print(report)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
