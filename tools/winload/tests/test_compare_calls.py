#!/usr/bin/env python3
"""The loader check's comparison: what makes the module's calls under Wine
match or differ from the stand-in's call log."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
COMPARE = os.path.join(HERE, '..', 'compare_calls.py')

# The stand-in's sources, as far as the comparison reads them: the names of
# the operations it logs.
SIM_SOURCE = 'v->log("SetSize", x); v->log("CreateThruster", y); v->log("AddExhaust", z);\n'

STANDIN = ['ovcInit\t', 'clbkSetClassCaps\t', 'SetSize\t1.5', 'CreateThruster\t(0,0,1),5',
           'AddExhaust\t0,3', 'clbkSetStateEx\t', 'clbkPostCreation\t', 'SetSize\t2']
LOADER = ['ovcInit', 'VESSEL2::VESSEL2\tvessel,1', 'clbkSetClassCaps', 'VESSEL::SetSize\t1.5',
          'oapiGetSimStep', 'VESSEL::CreateThruster\t(0,0,1),5', 'VESSEL::AddExhaust\tVESSEL::CreateThruster#0,3,null',
          'clbkSetStateEx', 'VESSEL2::clbkSetStateEx\t?', 'clbkPostCreation', 'VESSEL::SetSize\t2', 'ovcExit',
          'VESSEL::SetSize\t9', 'unloaded']


def replace(lines, old, new):
    return [new if l == old else l for l in lines]


CASES = [
    # name, stand-in lines, loader lines, extra arguments, expected status
    ('the same calls, the loader\'s others and its trailing values aside', STANDIN, LOADER, [], 0),
    ('a value differs', STANDIN, replace(LOADER, 'VESSEL::SetSize\t1.5', 'VESSEL::SetSize\t1.6'), [], 1),
    ('a handle is not the stand-in\'s index', STANDIN,
     replace(LOADER, 'VESSEL::AddExhaust\tVESSEL::CreateThruster#0,3,null', 'VESSEL::AddExhaust\tVESSEL::CreateThruster#1,3'),
     [], 1),
    ('a call is missing', STANDIN, [l for l in LOADER if not l.startswith('VESSEL::CreateThruster')], [], 1),
    ('the order differs', STANDIN,
     LOADER[:3] + [LOADER[5], LOADER[3]] + LOADER[6:], [], 1),
    ('a value differs after the marker', STANDIN, replace(LOADER, 'VESSEL::SetSize\t2', 'VESSEL::SetSize\t3'), [], 1),
    ('a difference after the marker is not compared with --until', STANDIN,
     replace(LOADER, 'VESSEL::SetSize\t2', 'VESSEL::SetSize\t3'), ['--until', 'clbkPostCreation'], 0),
    ('a module\'s base callback is not the host\'s marker', STANDIN,
     [l for l in LOADER if l != 'clbkSetStateEx'], [], 1),
]


class CompareCalls(unittest.TestCase):
    def test_cases(self):
        with tempfile.TemporaryDirectory() as tmp:
            sim = os.path.join(tmp, 'sim')
            os.mkdir(sim)
            with open(os.path.join(sim, 'ops.cpp'), 'w') as f:
                f.write(SIM_SOURCE)
            for name, standin, loader, extra, status in CASES:
                with self.subTest(name):
                    s, l = os.path.join(tmp, 'standin'), os.path.join(tmp, 'loader')
                    with open(s, 'w') as f:
                        f.write('\n'.join(standin) + '\n')
                    with open(l, 'w') as f:
                        f.write('\n'.join(loader) + '\n')
                    r = subprocess.run([sys.executable, COMPARE, '--sim', sim] + extra + [s, l],
                                       stdout=subprocess.PIPE, universal_newlines=True)
                    self.assertEqual(r.returncode, status, r.stdout)

    def test_no_logged_operations_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            s = os.path.join(tmp, 'calls')
            with open(s, 'w') as f:
                f.write('ovcInit\t\n')
            r = subprocess.run([sys.executable, COMPARE, '--sim', tmp, s, s], stderr=subprocess.PIPE)
            self.assertEqual(r.returncode, 2)


if __name__ == '__main__':
    unittest.main()
