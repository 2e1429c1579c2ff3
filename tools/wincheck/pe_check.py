#!/usr/bin/env python3
"""Checks a module DLL as the simulator would take it, from its PE headers:

- its export table holds exactly the functions named (--exports), by name,
  and nothing exported by ordinal only;
- it imports from the simulator's executable and from Windows system DLLs
  only (the fixed list below), delay-loaded imports included;
- its resources hold a bitmap for every id named (--bitmaps).

Usage: pe_check.py DLL --exports NAME... [--bitmaps ID...]
Prints one line for each fault and exits 1 when there is any, 0 otherwise.
"""
import argparse
import fnmatch
import struct
import sys

# What a module may import: the simulator and the system's own DLLs.
ALLOWED_IMPORTS = [
    "orbiter.exe",
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll",
    "comctl32.dll", "comdlg32.dll", "uxtheme.dll", "ole32.dll", "winmm.dll",
    "msvcrt.dll", "ucrtbase.dll", "api-ms-win-crt-*.dll", "api-ms-win-core-*.dll",
]

RT_BITMAP = 2


class PeError(Exception):
    pass


class Pe:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("not a PE file (no MZ header)")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("not a PE file (no PE signature)")
        nsections, opt_size = struct.unpack_from("<2xH12xH", data, pe + 4)
        opt = pe + 24
        magic = self.u16(opt)
        if magic == 0x20B:
            dirs = opt + 112
        elif magic == 0x10B:
            dirs = opt + 96
        else:
            raise PeError("unknown optional header 0x%x" % magic)
        ndirs = self.u32(dirs - 4)
        self.dirs = [struct.unpack_from("<II", data, dirs + 8 * i) for i in range(min(ndirs, 16))]
        self.sections = []
        table = opt + opt_size
        for i in range(nsections):
            vsize, va, rawsize, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            self.sections.append((va, max(vsize, rawsize), raw, rawsize))

    def u16(self, off):
        return struct.unpack_from("<H", self.data, off)[0]

    def u32(self, off):
        if off < 0 or off + 4 > len(self.data):
            raise PeError("offset 0x%x outside the file" % off)
        return struct.unpack_from("<I", self.data, off)[0]

    def offset(self, rva):
        for va, size, raw, rawsize in self.sections:
            if va <= rva < va + size and rva - va < rawsize:
                return raw + rva - va
        raise PeError("address 0x%x in no section" % rva)

    def cstring(self, rva):
        off = self.offset(rva)
        end = self.data.find(b"\0", off)
        if end < 0:
            raise PeError("unterminated name at 0x%x" % rva)
        return self.data[off:end].decode("latin-1")

    def directory(self, index):
        return self.dirs[index] if index < len(self.dirs) else (0, 0)

    def exports(self):
        """(named exports, count of exports by ordinal only)"""
        rva, size = self.directory(0)
        if not rva:
            return [], 0
        d = self.offset(rva)
        nfuncs, nnames, _, names = struct.unpack_from("<IIII", self.data, d + 20)
        named = [self.cstring(self.u32(self.offset(names) + 4 * i)) for i in range(nnames)]
        funcs = self.offset(struct.unpack_from("<I", self.data, d + 28)[0]) if nfuncs else 0
        used = sum(1 for i in range(nfuncs) if self.u32(funcs + 4 * i))
        return named, max(used - nnames, 0)

    def imports(self):
        dlls = []
        for index, entry_size, name_field in ((1, 20, 12), (13, 32, 4)):  # normal, delay-loaded
            rva, _ = self.directory(index)
            if not rva:
                continue
            d = self.offset(rva)
            while True:
                name = self.u32(d + name_field)
                if not name:
                    break
                dlls.append(self.cstring(name))
                d += entry_size
        return dlls

    def resource_ids(self, rtype):
        rva, _ = self.directory(2)
        if not rva:
            return []
        base = self.offset(rva)

        def entries(d):
            named, ids = struct.unpack_from("<HH", self.data, d + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, d + 16 + 8 * i)
                yield name, target

        for name, target in entries(base):
            if not (name & 0x80000000) and name == rtype and target & 0x80000000:
                sub = base + (target & 0x7FFFFFFF)
                return [str(n) for n, _ in entries(sub) if not (n & 0x80000000)]
        return []


def allowed(dll):
    return any(fnmatch.fnmatch(dll.lower(), pattern) for pattern in ALLOWED_IMPORTS)


def check(path, exports, bitmaps):
    with open(path, "rb") as f:
        pe = Pe(f.read())
    faults = []
    named, unnamed = pe.exports()
    for name in sorted(set(exports) - set(named)):
        faults.append("missing export %s" % name)
    for name in sorted(set(named) - set(exports)):
        faults.append("unexpected export %s" % name)
    if unnamed:
        faults.append("%d exports by ordinal only" % unnamed)
    for dll in pe.imports():
        if not allowed(dll):
            faults.append("imports %s, which is neither the simulator nor a system DLL" % dll)
    present = set(pe.resource_ids(RT_BITMAP))
    for rid in bitmaps:
        if rid not in present:
            faults.append("missing bitmap resource %s" % rid)
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dll")
    ap.add_argument("--exports", nargs="+", required=True)
    ap.add_argument("--bitmaps", nargs="*", default=[])
    a = ap.parse_args()
    try:
        faults = check(a.dll, a.exports, a.bitmaps)
    except (OSError, PeError, struct.error) as e:
        print("%s: %s" % (a.dll, e))
        return 1
    for fault in faults:
        print("%s: %s" % (a.dll, fault))
    if not faults:
        print("%s: exports, imports and bitmaps as expected" % a.dll)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
