#!/usr/bin/env python3
"""Writes the launch stack's meshes: Tarsel, Pelmora, Quorvane_main and
Quorvane_int, and the header that names the Pelmora's groups for its module
(stack/pelmora/PelmoraMeshGroups.h); the other modules name no group.

Every part is a plain box placed where it sits on the vessel, so that each
group the animations name exists and has geometry (the Pelmora's shell
animations move groups 0 and 3-7). Run from anywhere:

    python3 stack/tools/gen_meshes.py [OUTPUT_DIR] [HEADER]

OUTPUT_DIR defaults to data/Meshes/Orlaq of the repository, HEADER to
stack/pelmora/PelmoraMeshGroups.h.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from msh import write_groups_header, write_mesh as write_msh  # noqa: E402


def write_mesh(path, groups, materials):
    """groups: (label, material, centre, size); the stack's meshes carry no textures."""
    write_msh(path, [(label, mtrl, 0, centre, size) for label, mtrl, centre, size in groups], materials)


HULL = ("Hull", (0.8, 0.8, 0.82))
DARK = ("Dark", (0.2, 0.2, 0.22))
GOLD = ("Foil", (0.85, 0.7, 0.3))
PANEL = ("Panel", (0.15, 0.2, 0.45))

TARSEL = [
    ("Tank", 1, (0, 0, -0.15), (0.9, 0.9, 0.8)),
    ("DockCollar", 2, (0, 0, 0.35), (0.4, 0.4, 0.2)),
    ("Nozzle", 2, (0, 0, -0.7), (0.4, 0.4, 0.3)),
    ("RcsPods", 2, (0, 0, 0), (0.96, 0.96, 0.12)),
]

# Groups 0 and 7 are the aft and fore shells, 3-6 the four sliding panels.
PELMORA = [
    ("AftShell", 1, (0, 0, -0.375), (1.0, 1.0, 0.75)),
    ("Core", 2, (0, 0, 0), (0.6, 0.6, 1.4)),
    ("DockRing", 2, (0, 0, -0.45), (0.35, 0.35, 0.1)),
    ("Slide1", 1, (0.225, 0.52, 0), (0.15, 0.04, 0.3)),
    ("Slide2", 1, (0.075, 0.52, 0), (0.15, 0.04, 0.3)),
    ("Slide3", 1, (-0.075, 0.52, 0), (0.15, 0.04, 0.3)),
    ("Slide4", 1, (-0.225, 0.52, 0), (0.15, 0.04, 0.3)),
    ("ForeShell", 1, (0, 0, 0.375), (1.0, 1.0, 0.75)),
]

QUORVANE_MAIN = [
    ("Tube", 1, (0, 0, 0.2), (2.2, 2.2, 2.2)),
    ("Aperture", 2, (0, 0, 1.35), (1.6, 1.6, 0.1)),
    ("Bus", 3, (0, 0, -0.9), (2.4, 2.4, 0.5)),
    ("SolarLeft", 4, (-2.1, 0, -0.9), (1.8, 0.05, 1.0)),
    ("SolarRight", 4, (2.1, 0, -0.9), (1.8, 0.05, 1.0)),
]

QUORVANE_INT = [
    ("Bench", 2, (0, 0, 0.2), (1.6, 1.6, 1.8)),
    ("Mirror", 1, (0, 0, -0.5), (1.2, 1.2, 0.1)),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "Meshes", "Orlaq")
    hdr = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "pelmora", "PelmoraMeshGroups.h")
    os.makedirs(out, exist_ok=True)
    write_mesh(os.path.join(out, "Tarsel.msh"), TARSEL, [HULL, DARK])
    write_mesh(os.path.join(out, "Pelmora.msh"), PELMORA, [HULL, DARK])
    write_mesh(os.path.join(out, "Quorvane_main.msh"), QUORVANE_MAIN, [HULL, DARK, GOLD, PANEL])
    write_mesh(os.path.join(out, "Quorvane_int.msh"), QUORVANE_INT, [HULL, DARK])
    write_groups_header(hdr, "the Pelmora's", "stack/tools/gen_meshes.py", [
        ("Shell mesh", "Orlaq\\Pelmora", "PelmoraGroups", list(enumerate(label for label, _, _, _ in PELMORA)), []),
    ])


if __name__ == "__main__":
    main()
