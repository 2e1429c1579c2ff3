#!/usr/bin/env python3
"""The simulator's exported interface, read from its SDK headers.

Runs the compiler command given after "--" (a file that includes the SDK,
compiled for the MSVC target) twice: first as given, where it must pass, then
with clang's JSON syntax tree dump, in which every declaration carries the
decorated name the compiler emits for it. (The dump also tries to name
library templates it cannot mangle and says so on its error output; that is
left aside, as the first run showed the headers compile.) It writes

  --def FILE    the module-definition file of the simulator's executable:
                every function the SDK declares as imported (OAPIFUNC), by
                its decorated name;
  --stubs FILE  C++ definitions of those functions for the loader: each one
                records its call and answers a neutral value. Functions named
                in --skip FILE (one a line) are left to hand-written code;
                with --only FILE, only the functions it names (the ones the
                modules import) and every member of the --whole classes (the
                ones the loader constructs, whose virtual tables it holds).

  --imports DLL...  instead of the above: the decorated names a set of DLLs
                import from --library, one a line, to standard output.
"""
import argparse
import json
import subprocess
import sys

# Functions whose answer is the index of what they add, counted from 0 as the
# simulator numbers a vessel's animations, meshes and exhausts (modules
# keep these indices and pass them back).
INDEX_ANSWERS = {
    'VESSEL::CreateAnimation': 'animation',
    'VESSEL::AddMesh': 'mesh',
    'VESSEL::AddExhaust': 'exhaust',
}

FUNCTION_KINDS = ('FunctionDecl', 'CXXMethodDecl', 'CXXConstructorDecl', 'CXXDestructorDecl')
SCOPE_KINDS = ('NamespaceDecl', 'CXXRecordDecl')


class Walker:
    """Walks the tree in order, keeping the current file as clang's JSON
    writer does: a location names its file only when it changes."""

    def __init__(self, sdk):
        self.sdk = sdk
        self.file = None
        self.found = []

    def see(self, loc):
        """Follows one location; a macro's (spelling, then expansion) ends
        on the file where the declaration stands."""
        if not isinstance(loc, dict):
            return
        for key in ('spellingLoc', 'expansionLoc'):
            if key in loc:
                self.see(loc[key])
        if 'file' in loc:
            self.file = loc['file']

    def walk(self, node, scope):
        decl_file = None
        if 'loc' in node:
            self.see(node['loc'])
            decl_file = self.file
        rng = node.get('range')
        if isinstance(rng, dict):
            self.see(rng.get('begin'))
            self.see(rng.get('end'))
        kind = node.get('kind')
        inner = node.get('inner') or []
        if kind in FUNCTION_KINDS and decl_file and decl_file.startswith(self.sdk):
            attrs = [c.get('kind') for c in inner]
            if 'DLLImportAttr' in attrs and 'mangledName' in node and not node.get('pure'):
                self.found.append((node, [name for _, name in scope], 'CompoundStmt' in attrs))
        sub = scope
        if kind in SCOPE_KINDS and node.get('name'):
            sub = scope + [(kind, node['name'])]
        elif kind == 'FriendDecl':
            # A friend function belongs to the enclosing namespace.
            sub = [s for s in scope if s[0] == 'NamespaceDecl']
        for child in inner:
            self.walk(child, sub)


def decorated(node):
    name = node['mangledName']
    # The tree gives a destructor's name in its virtual-base form; the
    # executable exports the complete-object destructor.
    if node['kind'] == 'CXXDestructorDecl' and name.startswith('??_D'):
        name = '??1' + name[4:]
    return name


def split_function_type(t):
    """'R (A, B) const' -> ('R', ' const'); None for types it cannot split."""
    t = t.replace(' noexcept', '')
    depth = 0
    end = None
    for i in range(len(t) - 1, -1, -1):
        c = t[i]
        if c == ')':
            if depth == 0:
                end = i
            depth += 1
        elif c == '(':
            depth -= 1
            if depth == 0:
                return t[:i].strip(), t[end + 1:]
    return None


def stub(node, scope):
    """A C++ definition of one declaration, or None where none is written."""
    kind = node['kind']
    name = node['name']
    parts = split_function_type(node['type']['qualType'])
    if parts is None:
        return None
    ret, quals = parts
    if '(' in ret or '[' in ret:
        return None
    params = [c for c in (node.get('inner') or []) if c.get('kind') == 'ParmVarDecl']
    plist = []
    names = []
    for i, p in enumerate(params):
        ptype = p['type']['qualType']
        if '(' in ptype or '[' in ptype:
            return None
        pname = 'a%d' % i
        plist.append('%s %s' % (ptype, pname))
        names.append(pname)
    if node.get('variadic'):
        plist.append('...')
    qual = '::'.join(scope)
    full = (qual + '::' if qual else '') + name
    label = '::'.join(scope[-1:] + [name]) if kind != 'FunctionDecl' else full
    args = ''.join(', ' + n for n in names)
    record = 'orlaq_stub::Record("%s"%s);' % (label, args)
    # What the simulator writes through a reference it is given, it answers
    # neutrally too: the referenced value is cleared before it is recorded.
    # So is a vector or matrix it writes through a pointer (the SDK's form of
    # those results; other pointers may be the module's own input arrays).
    clears = ''
    for n, p in zip(names, params):
        t = p['type']['qualType']
        if t.endswith('&') and not t.startswith('const '):
            clears += 'orlaq_stub::Clear(%s); ' % n
        elif t in ('VECTOR3 *', 'MATRIX3 *'):
            clears += 'if (%s) orlaq_stub::Clear(*%s); ' % (n, n)
    record = clears + record
    if kind == 'CXXConstructorDecl':
        return None  # constructors initialise their bases: written by hand
    if kind == 'CXXDestructorDecl':
        return '%s() { %s }' % (full, record)
    const = ' const' if 'const' in quals else ''
    if ret == 'void':
        body = record
    elif label in INDEX_ANSWERS:
        body = '%s return orlaq_stub::NextIndex("%s");' % (record, INDEX_ANSWERS[label])
    else:
        body = '%s return orlaq_stub::Neutral<%s>("%s");' % (record, ret, label)
    return '%s %s(%s)%s { %s }' % (ret, full, ', '.join(plist), const, body)


def print_imports(dlls, library):
    """The names each DLL imports from the library, read with llvm-readobj."""
    names = set()
    for dll in dlls:
        out = subprocess.run(['llvm-readobj-14', '--coff-imports', dll], stdout=subprocess.PIPE,
                             universal_newlines=True, check=True).stdout
        current = None
        for line in out.splitlines():
            line = line.strip()
            if line.startswith('Name: '):
                current = line[6:].strip().lower()
            elif line.startswith('Symbol: ') and current == library.lower():
                names.add(line[8:].rsplit(' (', 1)[0].strip())
    for n in sorted(names):
        print(n)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--sdk', help='folder of the SDK headers')
    ap.add_argument('--def', dest='deffile')
    ap.add_argument('--stubs')
    ap.add_argument('--skip')
    ap.add_argument('--only')
    ap.add_argument('--whole', default='', help='comma-separated class names')
    ap.add_argument('--imports', nargs='+')
    ap.add_argument('--library', default='orbiter.exe')
    ap.add_argument('compile', nargs=argparse.REMAINDER, help='-- compiler command')
    opts = ap.parse_args()
    if opts.imports:
        print_imports(opts.imports, opts.library)
        return
    if not opts.sdk:
        sys.exit('gen_orbiter_api: --sdk names the folder of the SDK headers')
    cmd = opts.compile[1:] if opts.compile[:1] == ['--'] else opts.compile
    if not cmd:
        sys.exit('gen_orbiter_api: no compiler command after --')
    if subprocess.run(cmd + ['-fsyntax-only']).returncode != 0:
        sys.exit('gen_orbiter_api: the SDK headers do not compile')
    dump = subprocess.run(cmd + ['-fsyntax-only', '-Xclang', '-ast-dump=json'],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        tree = json.loads(dump.stdout)
    except ValueError:
        sys.exit('gen_orbiter_api: the compiler gave no syntax tree')
    w = Walker(opts.sdk.rstrip('/') + '/')
    w.walk(tree, [])
    if not w.found:
        sys.exit('gen_orbiter_api: no imported declarations found under ' + opts.sdk)
    if opts.deffile:
        names = sorted({decorated(n) for n, _, _ in w.found})
        with open(opts.deffile, 'w') as f:
            f.write('LIBRARY %s\nEXPORTS\n' % opts.library)
            for n in names:
                f.write('    %s\n' % n)
    if opts.stubs:
        skip = set()
        if opts.skip:
            with open(opts.skip) as f:
                skip = {l.strip() for l in f if l.strip() and not l.startswith('#')}
        only = None
        if opts.only:
            with open(opts.only) as f:
                only = {l.strip() for l in f if l.strip()}
        whole = {c for c in opts.whole.split(',') if c}
        seen = set()
        out = ['// Generated by gen_orbiter_api.py from the SDK headers: do not edit.',
               '#include "loader/stub_support.h"', '']
        for node, scope, has_body in w.found:
            d = decorated(node)
            wanted = only is None or d in only or (scope and scope[-1] in whole)
            if has_body or node.get('isImplicit') or d in seen or d in skip or not wanted:
                continue
            seen.add(d)
            text = stub(node, scope)
            if text:
                out.append(text)
        with open(opts.stubs, 'w') as f:
            f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
