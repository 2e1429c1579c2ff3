#!/usr/bin/env python3
"""Compares the calls a module made under the loader (Wine, MSVC-ABI DLL)
with the calls the stand-in host recorded for the same vessel's life.

  compare_calls.py --sim SIM_SOURCE_DIR STANDIN_LOG LOADER_LOG

Only the operations the stand-in keeps in its call log are compared (their
names are read from the stand-in's sources: every log("Name", ...) call);
the loader's log of those is cut at ovcExit, where the stand-in's stops.
Both must list the same operations in the same order, and each operation's
values as the stand-in writes them must be the loader's first values (the
stand-in leaves out some trailing ones, and writes none for a few). Handles
the loader made are written by the count of the function that made them,
as the stand-in writes a thruster or tank by its index.

With --until MARKER only the calls before that marker are compared.

Exit status 0 when they match, 1 with the first difference otherwise, 2 on
unreadable input.
"""
import argparse
import glob
import os
import re
import sys

MARKERS = {'ovcInit', 'clbkSetClassCaps', 'clbkLoadStateEx', 'clbkSetStateEx', 'clbkPostCreation'}


def fields(args):
    """Splits 'a,(x,y,z),[1,2]' at the commas outside brackets."""
    out, depth, cur = [], 0, ''
    for c in args:
        if c in '([':
            depth += 1
        elif c in ')]':
            depth -= 1
        if c == ',' and depth == 0:
            out.append(cur)
            cur = ''
        else:
            cur += c
    if cur or out:
        out.append(cur)
    return out


def read(path):
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except OSError as e:
        sys.exit('compare_calls: %s' % e)
    calls = []
    for line in lines:
        op, _, args = line.partition('\t')
        calls.append((op, fields(args)))
    return calls


# Values the stand-in writes for arguments a shorter overload leaves out.
DEFAULTS = {
    'SetCameraDefaultDirection': ['(0,0,1)', '0'],
}

# Operations the stand-in writes only some arguments of: their positions.
PICKED = {
    'EditAirfoil': [1],  # the flags, not the airfoil's handle or values
}

HANDLE = re.compile(r'^[A-Za-z0-9_:]+#(\d+)$')


def loader_calls(calls, vocabulary):
    out = []
    for op, args in calls:
        if op == 'ovcExit':
            break
        # The vessel interface's own functions are logged by the stand-in
        # under their bare names; VESSEL2::clbk... (a module's base class
        # callbacks) are not the host's markers.
        if op.startswith('VESSEL::'):
            op = op[len('VESSEL::'):]
        if op not in vocabulary:
            continue
        norm = []
        for a in args:
            m = HANDLE.match(a)
            norm.append(m.group(1) if m else re.sub(r'[A-Za-z0-9_:]+#(\d+)', r'\1', a))
        if op in PICKED:
            norm = [norm[i] for i in PICKED[op] if i < len(norm)]
        if op in DEFAULTS and len(norm) < len(DEFAULTS[op]):
            norm += DEFAULTS[op][len(norm):]
        out.append((op, norm))
    return out


def cut(calls, marker):
    """The calls before the marker (all of them without one)."""
    for i, (op, _) in enumerate(calls):
        if op == marker:
            return calls[:i]
    return calls


def vocabulary_of(sim_dir):
    names = set(MARKERS)
    # The stand-in's sources stand in folders by concern (world, flight, ...);
    # its tests and fuzz targets are no part of it.
    for path in glob.glob(os.path.join(sim_dir, '**', '*.cpp'), recursive=True):
        if set(os.path.relpath(path, sim_dir).split(os.sep)) & {'tests', 'fuzz'}:
            continue
        with open(path) as f:
            names.update(re.findall(r'\blog\("([A-Za-z0-9_]+)"', f.read()))
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--sim', required=True)
    ap.add_argument('--until', default='', help='marker (for example clbkPostCreation) before which to stop')
    ap.add_argument('standin')
    ap.add_argument('loader')
    opts = ap.parse_args()
    vocab = vocabulary_of(opts.sim)
    if len(vocab) <= len(MARKERS):
        print('compare_calls: no logged operations found in %s' % opts.sim, file=sys.stderr)
        return 2
    want = [(op, args) for op, args in read(opts.standin) if op in vocab]
    got = loader_calls(read(opts.loader), vocab)
    if opts.until:
        want, got = cut(want, opts.until), cut(got, opts.until)
    for i in range(max(len(want), len(got))):
        w = want[i] if i < len(want) else None
        g = got[i] if i < len(got) else None
        same = w and g and w[0] == g[0] and (not w[1] or g[1][:len(w[1])] == w[1])
        if not same:
            show = lambda c: 'nothing' if c is None else '%s(%s)' % (c[0], ','.join(c[1]))
            print('call %d differs: stand-in %s, loader %s' % (i + 1, show(w), show(g)))
            for j in range(max(0, i - 3), i):
                print('  before: %s(%s)' % (want[j][0], ','.join(want[j][1])))
            return 1
    print('%d calls match' % len(want))
    return 0


if __name__ == '__main__':
    sys.exit(main())
