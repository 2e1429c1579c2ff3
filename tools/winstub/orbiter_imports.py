#!/usr/bin/env python3
"""Writes the module-definition file of orbiter.exe's import library for the
cross build: every symbol the modules' compiled code imports from the SDK.

The compiler names them: a call of a function the SDK declares OAPIFUNC
(dllimport) is compiled as a reference to __imp_<GNU-mangled name>. Virtual
functions of the SDK's imported classes (class OAPIFUNC VESSEL2 ...) that a
module's class inherits are referenced plainly from its vtable; they are
imports as well when the demangled name belongs to one of those classes. The
SDK's own C names (none today) and the system's stay with the system's import
libraries, and whatever else is undefined is left for the linker, which fails
on it (--no-undefined).

Usage: orbiter_imports.py --sdk INCLUDE --nm LLVM_NM --cxxfilt LLVM_CXXFILT --def OUT FILE...
"""
import argparse
import glob
import os
import re
import subprocess
import sys


def imported_classes(sdk):
    classes = set()
    for header in glob.glob(os.path.join(sdk, "*.h")):
        with open(header, encoding="latin-1") as f:
            classes.update(re.findall(r"\b(?:class|struct)\s+OAPIFUNC\s+(\w+)", f.read()))
    return classes


def undefined_symbols(nm, files):
    out = subprocess.run([nm, "--undefined-only", "--format=just-symbols", *files],
                         check=True, capture_output=True, text=True).stdout
    # Archive members and object files are headed by "name:" lines.
    return sorted({s for s in out.split() if not s.endswith(":")})


def demangled(cxxfilt, names):
    if not names:
        return []
    out = subprocess.run([cxxfilt], input="\n".join(names) + "\n", check=True, capture_output=True, text=True).stdout
    result = out.splitlines()
    if len(result) != len(names):
        sys.exit("orbiter_imports: the demangler gave %d names for %d" % (len(result), len(names)))
    return result


def scopes(name):
    """The class and namespace names a demangled member name lies in."""
    for prefix in ("vtable for ", "typeinfo for ", "typeinfo name for "):
        if name.startswith(prefix):
            return name[len(prefix):].split("::")
    return name.split("(", 1)[0].split("::")[:-1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sdk", required=True)
    ap.add_argument("--nm", required=True)
    ap.add_argument("--cxxfilt", required=True)
    ap.add_argument("--def", dest="deffile", required=True)
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()

    classes = imported_classes(a.sdk)
    if not classes:
        sys.exit("orbiter_imports: no OAPIFUNC classes in %s" % a.sdk)
    symbols = undefined_symbols(a.nm, a.files)
    imports = {s[len("__imp_"):] for s in symbols if s.startswith("__imp__Z")}
    plain = [s for s in symbols if s.startswith("_Z")]
    for sym, name in zip(plain, demangled(a.cxxfilt, plain)):
        if any(scope in classes for scope in scopes(name)):
            imports.add(sym)
    data = {s for s in imports if s.startswith(("_ZTV", "_ZTI", "_ZTS"))}

    with open(a.deffile, "w") as f:
        f.write("LIBRARY orbiter.exe\nEXPORTS\n")
        for s in sorted(imports):
            f.write("  %s%s\n" % (s, " DATA" if s in data else ""))


if __name__ == "__main__":
    main()
