#!/usr/bin/env python3
"""Writes the launch stack's meshes: Tarsel, Pelmora, Quorvane_main and
Quorvane_int, and the header that names the Pelmora's groups for its module
(stack/pelmora/PelmoraMeshGroups.h); the other modules name no group.

Each part is built where it sits on the vessel, so that each group the
animations name exists where it moves (the Pelmora's shell animations move
groups 0 and 3-7). Run from anywhere:

    python3 stack/tools/gen_meshes.py [OUTPUT_DIR] [HEADER]

OUTPUT_DIR defaults to data/Meshes/Orlaq of the repository, HEADER to
stack/pelmora/PelmoraMeshGroups.h.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from msh import Part, box, frustum, loft, plate, write_groups_header, write_mesh as write_msh  # noqa: E402


def write_mesh(path, groups, materials):
    """groups: (label, material, part); the stack's meshes carry no textures."""
    write_msh(path, [(label, mtrl, 0, part) for label, mtrl, part in groups], materials)


HULL = ("Hull", (0.8, 0.8, 0.82))
DARK = ("Dark", (0.2, 0.2, 0.22))
GOLD = ("Foil", (0.85, 0.7, 0.3))
PANEL = ("Panel", (0.15, 0.2, 0.45))
SHELL = ("Shell", (0.9, 0.55, 0.2))


def tube(r_out, r_in, z0, z1, sides=28):
    """A hollow cylinder along z."""
    rings = []
    for z in (z0, z1):
        outer = [(r_out * math.cos(2 * math.pi * k / sides), r_out * math.sin(2 * math.pi * k / sides), z)
                 for k in range(sides + 1)]
        inner = [(r_in * x / r_out, r_in * y / r_out, z) for x, y, _ in outer]
        rings.append(outer + list(reversed(inner)))
    return loft(rings, cap="strip")


def cylinder(r, z0, z1, sides=28):
    return frustum((0, 0, z0), (0, 0, z1), r, r, sides)


def tarsel():
    """A short stage: tank, docking collar in front, bell nozzle aft and a
    ring of attitude-thruster pods at mid-length."""
    pods = Part()
    for k in range(4):
        a = math.pi / 2 * k
        pods.add(box((0.467 * math.cos(a), 0.467 * math.sin(a), 0), (0.1 if k % 2 == 0 else 0.16,
                                                                       0.16 if k % 2 == 0 else 0.1, 0.18)))
    return [
        ("Tank", 1, cylinder(0.42, -0.55, 0.1).add(frustum((0, 0, 0.1), (0, 0, 0.2), 0.42, 0.3, 28))),
        ("DockCollar", 2, tube(0.22, 0.16, 0.15, 0.25)),
        ("Nozzle", 2, frustum((0, 0, -0.5), (0, 0, -0.8), 0.12, 0.3, 24)),
        ("RcsPods", 2, pods),
    ]


def pelmora():
    """The shell module: two half-shells meeting at mid-length round a core,
    a docking ring aft and four cover slats on the back that slide aside
    once the shells have parted (groups 0 and 7 are the aft and fore shells,
    3-6 the slats)."""
    def slat(x):
        return plate([(x - 0.075, 0.52, -0.15), (x + 0.075, 0.52, -0.15), (x + 0.075, 0.52, 0.15),
                       (x - 0.075, 0.52, 0.15)], (0, 1, 0), 0.04)
    aft = tube(0.5, 0.46, -0.75, -0.005).add(tube(0.5, 0.24, -0.75, -0.71))
    fore = tube(0.5, 0.46, 0.005, 0.75).add(cylinder(0.5, 0.71, 0.75))
    return [
        ("AftShell", 5, aft),
        ("Core", 2, cylinder(0.3, -0.7, 0.7)),
        ("DockRing", 2, tube(0.22, 0.16, -0.52, -0.4)),
        ("Slide1", 1, slat(0.225)),
        ("Slide2", 1, slat(0.075)),
        ("Slide3", 1, slat(-0.075)),
        ("Slide4", 1, slat(-0.225)),
        ("ForeShell", 5, fore),
    ]


def quorvane_main():
    """The telescope: its tube with a dark aperture ring in front, the
    service bus behind and a solar panel along each side. It stands upright
    in a spaceplane's bay on its payload point, so it stays narrow enough for
    the closed bay doors."""
    def side_panel(x):
        return plate([(x, -0.55, -0.6), (x, 0.55, -0.6), (x, 0.55, 0.75), (x, -0.55, 0.75)], (1, 0, 0), 0.03)
    return [
        ("Tube", 1, tube(0.95, 0.9, -0.7, 0.9).add(cylinder(0.92, -0.7, -0.62))),
        ("Aperture", 2, tube(0.98, 0.75, 0.88, 0.97)),
        ("Bus", 3, frustum((0, 0, -0.62), (0, 0, -0.85), 1.0, 1.0, 6)),
        ("SolarLeft", 4, side_panel(-0.99)),
        ("SolarRight", 4, side_panel(0.99)),
    ]


def quorvane_int():
    """Inside the tube: the instrument bench and the primary mirror."""
    return [
        ("Bench", 2, cylinder(0.5, -0.5, 0.4)),
        ("Mirror", 1, frustum((0, 0, -0.55), (0, 0, -0.45), 0.85, 0.8, 32)),
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "Meshes", "Orlaq")
    hdr = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "pelmora", "PelmoraMeshGroups.h")
    os.makedirs(out, exist_ok=True)
    write_mesh(os.path.join(out, "Tarsel.msh"), tarsel(), [HULL, DARK])
    write_mesh(os.path.join(out, "Pelmora.msh"), pelmora(), [HULL, DARK, GOLD, PANEL, SHELL])
    write_mesh(os.path.join(out, "Quorvane_main.msh"), quorvane_main(), [HULL, DARK, GOLD, PANEL])
    write_mesh(os.path.join(out, "Quorvane_int.msh"), quorvane_int(), [HULL, DARK])
    write_groups_header(hdr, "the Pelmora's", "stack/tools/gen_meshes.py", [
        ("Shell mesh", "Orlaq\\Pelmora", "PelmoraGroups", list(enumerate(label for label, _, _ in pelmora())), []),
    ])


if __name__ == "__main__":
    main()
