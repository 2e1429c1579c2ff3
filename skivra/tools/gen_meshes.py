#!/usr/bin/env python3
"""Writes the Skivra's exterior and virtual-cockpit meshes, and the header
that names their groups for the module (skivra/SkivraMeshGroups.h).

The exterior is a lofted lifting body with its wings, fins, elevons, bay
doors and gear; the cockpit a dash, consoles and seats with the MFD screens,
the HUD glass, the painted panels and the levers, switches, buttons and
lamps. Every group the animations, the HUD, the MFDs and the painted cockpit
areas name keeps its index and lies where its animation turns it about its
hinge. Run from anywhere:

    python3 skivra/tools/gen_meshes.py [OUTPUT_DIR] [HEADER]

OUTPUT_DIR defaults to data/Meshes/Orlaq of the repository, HEADER to
skivra/SkivraMeshGroups.h.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from msh import (Part, add, box, cross, frustum, loft, mirrored, panel, plate, toggle, unit,  # noqa: E402
                 upright_panel, write_groups_header, write_mesh)


# Exterior mesh, in group order: (label, material). The shapes are built
# below; each moving part lies where the mesh stands at its animation's
# initial state (gear up, bay closed, surfaces neutral) and turns about the
# hinge line its animation gives.
EXTERIOR = [
    ("Fuselage", "Hull"),
    ("UpperFuselage", "Glass"),
    ("BayDoorRight", "Door"),
    ("BayDoorLeft", "Door"),
    ("MainGearLegLeft", "Gear"),
    ("MainGearLegRight", "Gear"),
    ("NoseGearLeg", "Gear"),
    ("NoseGearDoorLeft", "Tiles"),
    ("MainGearDoorRightInner", "Tiles"),
    ("FinLeft", "Fin"),
    ("FinRight", "Fin"),
    ("ElevonRight", "Elevon"),
    ("ElevonLeft", "Elevon"),
    ("MainGearDoorRightOuter", "Tiles"),
    ("MainGearDoorLeftOuter", "Tiles"),
    ("MainGearDoorLeftInner", "Tiles"),
    ("NoseGearDoorRight", "Tiles"),
]
EXTERIOR_MATERIALS = [
    ("Hull", (0.88, 0.88, 0.9)),
    ("Glass", (0.1, 0.14, 0.22)),
    ("Door", (0.93, 0.91, 0.84)),
    ("Gear", (0.45, 0.45, 0.48)),
    ("Tiles", (0.12, 0.12, 0.13)),
    ("Fin", (0.75, 0.2, 0.16)),
    ("Elevon", (0.3, 0.3, 0.33)),
]

# Hinge lines and reference points of the animations (vessel frame, m).
BAY_HINGE_Y = 0.352
BAY_HINGE_X0, BAY_HINGE_Z0, BAY_HINGE_SLOPE = 1.694, 0.833, 0.1477 / 0.989
BAY_FRONT, BAY_AFT = -0.5, -5.8
BAY_FLOOR_Y = -0.82
NOSE_HINGE = (0, -0.513, 6.126)
NOSE_DOOR_HINGE = ((-0.305, -1.115, 7.095), (0.295, -1.115, 7.095))
NOSE_DOOR_SLOPE = 0.0408 / 0.9992
MAIN_HINGE = (0, -0.813, -3.499)
MAIN_DOOR_Y = -1.1877
MAIN_DOOR_X = (1.74623, 2.77127)
ELEVON_REF = (2.348, -0.476, -10.854)
ELEVON_AXIS = (0.9627, -0.1787, -0.2031)
FIN_REF = (2.583, 0.545, -10.374)
FIN_AXIS = (0.7183, 0.6077, -0.3387)
TOUCHDOWN_Y = -2.663
MAIN_WHEEL_X = 2.263

# The hull's cross-sections: a flat belly below a low chine and sides that
# slope in to a rounded back (superellipses of exponent 5 below the chine,
# 1.5 above it). Stations from the nose aft: z, belly y, chine y, back y and
# the half-width at the chine; the bay section takes its width from the bay
# doors' hinge lines instead.
N_UPPER, N_LOWER = 1.5, 5.0
STATIONS = [
    (11.30, -0.50, -0.36, -0.10, 0.30),
    (11.20, -0.80, -0.55, 0.25, 0.80),
    (10.96, -0.96, -0.70, 0.50, 1.10),
    (10.00, -1.03, -0.74, 0.70, 1.52),
    (8.50, -1.08, -0.76, 0.95, 1.92),
    (7.10, -1.115, -0.77, 1.22, 2.18),
    (6.00, -1.15, -0.78, 1.45, 2.33),
    (5.00, -1.17, -0.78, 1.62, 2.42),
    (4.00, -1.18, -0.78, 1.72, 2.48),
    (1.16, -1.22, -0.78, 1.75, 2.53),
    (0.00, -1.21, -0.78, 1.52, 2.55),
    (BAY_FRONT, -1.20, -0.78, 1.48, None),
    (-2.63, -1.1877, -0.78, 1.42, None),
    (-4.00, -1.17, -0.76, 1.38, None),
    (BAY_AFT, -1.12, -0.72, 1.30, None),
    (-7.50, -1.00, -0.62, 1.10, 3.72),
    (-9.00, -0.85, -0.50, 0.90, 3.35),
    (-10.20, -0.72, -0.36, 0.75, 2.85),
    (-10.95, -0.64, -0.26, 0.66, 2.50),
]


def bay_hinge_x(z):
    """Half-width of the bay-door hinge lines at z."""
    return BAY_HINGE_X0 - BAY_HINGE_SLOPE * (z - BAY_HINGE_Z0)


def station(z):
    """(belly, chine, back, half-width) of the hull at z, interpolated."""
    for (z0, *a), (z1, *b) in zip(STATIONS, STATIONS[1:]):
        if z1 <= z <= z0:
            f = (z0 - z) / (z0 - z1)
            yb, yc, yt = (p + (q - p) * f for p, q in zip(a[:3], b[:3]))
            if BAY_AFT <= z <= BAY_FRONT:
                w = bay_width(z, yc, yt)
            else:
                wa = a[3] if a[3] is not None else bay_width(z0, a[1], a[2])
                wb = b[3] if b[3] is not None else bay_width(z1, b[1], b[2])
                w = wa + (wb - wa) * f
            return yb, yc, yt, w
    raise ValueError("z %g outside the hull" % z)


def bay_width(z, yc, yt):
    """The chine half-width that puts the hull's side through the hinge line."""
    s = (BAY_HINGE_Y - yc) / (yt - yc)
    return bay_hinge_x(z) / (1 - s ** N_UPPER) ** (1 / N_UPPER)


def profile(z, t):
    """The point of the cross-section at z for the angle parameter t (0 at
    the right chine, pi/2 on the back, -pi/2 on the belly)."""
    yb, yc, yt, w = station(z)
    c, s = math.cos(t), math.sin(t)
    n = N_UPPER if s >= 0 else N_LOWER
    x = w * math.copysign(abs(c) ** (2 / n), c)
    y = yc + (yt - yc if s >= 0 else yc - yb) * math.copysign(abs(s) ** (2 / n), s)
    return (x, y, z)


def profile_normal(z, t):
    """Outward normal of the cross-section's curve at t (in its plane)."""
    d = 1e-4
    a, b = profile(z, t - d), profile(z, t + d)
    tx, ty = b[0] - a[0], b[1] - a[1]
    n = math.hypot(tx, ty)
    return (ty / n, -tx / n)


def hinge_t(z):
    """The angle parameter of the bay-door hinge on the right side."""
    yb, yc, yt, w = station(z)
    return math.asin(((BAY_HINGE_Y - yc) / (yt - yc)) ** (N_UPPER / 2))


def stations_between(z0, z1, step):
    n = max(2, int(math.ceil(abs(z0 - z1) / step)) + 1)
    return [z0 + (z1 - z0) * i / (n - 1) for i in range(n)]


def hull_full(z0, z1, step, n=48):
    zs = [s[0] for s in STATIONS if z1 < s[0] < z0]
    zs = sorted(set(stations_between(z0, z1, step) + zs), reverse=True)
    return loft([[profile(z, 2 * math.pi * k / n) for k in range(n)] for z in zs])


def bay_ring(z, arc=36):
    """The hull's section along the bay: the outer skin from one hinge round
    the belly to the other, then the bay's walls and floor inside."""
    th = hinge_t(z)
    outer = [profile(z, th - (math.pi + 2 * th) * k / (arc - 1)) for k in range(arc)]
    xh = bay_hinge_x(z)
    inner = [(-xh + 0.12, BAY_HINGE_Y, z), (-xh + 0.3, BAY_FLOOR_Y, z), (xh - 0.3, BAY_FLOOR_Y, z),
             (xh - 0.12, BAY_HINGE_Y, z)]
    return outer + inner


def door_ring(z, side, count=14, thickness=0.06):
    """A bay door's section: its outer skin from the hinge to the centre
    line, then back along its inner face."""
    th = hinge_t(z)
    ts = [th + (math.pi / 2 - th) * k / (count - 1) for k in range(count)]
    if side < 0:
        ts = [math.pi - t for t in reversed(ts)]
    outer = [profile(z, t) for t in ts]
    inner = []
    for t, p in zip(ts, outer):
        nx, ny = profile_normal(z, t)
        inner.append((p[0] - nx * thickness, p[1] - ny * thickness, z))
    # Leave a hair's gap at the centre line between the two doors.
    return outer + list(reversed(inner))


def glazing_ring(z, half_width, count=12):
    """The windscreen band over the top of the nose: a thin shell on the
    hull's back between -half_width and +half_width."""
    yb, yc, yt, w = station(z)
    # Angle parameters whose points lie at +-half_width.
    t0 = math.acos(min(1.0, (half_width / w)) ** (N_UPPER / 2))
    ts = [t0 + (math.pi - 2 * t0) * k / (count - 1) for k in range(count)]
    outer, inner = [], []
    for t in ts:
        p = profile(z, t)
        nx, ny = profile_normal(z, t)
        outer.append((p[0] + nx * 0.03, p[1] + ny * 0.03, z))
        inner.append((p[0] - nx * 0.05, p[1] - ny * 0.05, z))
    return outer + list(reversed(inner))


def wing_geometry():
    """The right wing's plane: its hinge line with the elevon, the chord
    direction aft in that plane and the plane's normal."""
    h0 = ELEVON_REF
    axis = unit(ELEVON_AXIS)
    tip_le = (4.95, -1.06, -9.35)
    h1 = add(h0, axis, (4.92 - h0[0]) / axis[0])
    normal = unit(cross(add(h1, h0, -1), add(tip_le, h0, -1)))
    if normal[1] < 0:
        normal = tuple(-c for c in normal)
    aft = unit(cross(normal, axis))
    if aft[2] > 0:
        aft = tuple(-c for c in aft)
    return h0, h1, tip_le, normal, aft


def right_wing():
    h0, h1, tip_le, normal, aft = wing_geometry()
    # The root lies inside the hull, on the wing's plane.
    root_le_xz = (2.6, -4.6)
    d = add(tip_le, h0, -1)
    # Solve the root's y from the plane through h0 with this normal.
    y = h0[1] - (normal[0] * (root_le_xz[0] - h0[0]) + normal[2] * (root_le_xz[1] - h0[2])) / normal[1]
    root_le = (root_le_xz[0], y, root_le_xz[1])
    root_te = add(h0, aft, -0.02)
    tip_te = add(h1, aft, -0.02)
    return plate([root_le, tip_le, tip_te, root_te], normal, 0.16)


def right_elevon():
    h0, h1, tip_le, normal, aft = wing_geometry()
    return plate([h0, h1, add(h1, aft, 0.62), add(h0, aft, 0.85)], normal, 0.1)


def right_fin():
    """An all-moving fin canted out from the tail, turning about its hinge
    line a little forward of mid-chord."""
    axis = unit(FIN_AXIS)
    fwd = unit(add((0, 0, 1), axis, -axis[2]))
    normal = unit(cross(axis, fwd))

    def at(s, c):
        return add(add(FIN_REF, axis, s), fwd, c)
    outline = [at(-0.9, 1.7), at(3.75, 0.95), at(3.75, -0.75), at(-0.9, -1.25)]
    return plate(outline, normal, 0.14)


def engines():
    part = Part()
    for x in (-1.1, 0.0, 1.1):
        part.add(frustum((x, 0, -10.7), (x, 0, -11.27), 0.26, 0.46, 20))
    for x in (-2.06, 2.06):
        part.add(frustum((x, 0, -10.8), (x, 0, -11.27), 0.12, 0.22, 16))
    return part


def dock_ring():
    # A short collar on the back, its top face at the docking port's height.
    return frustum((0, 1.3, 0), (0, 1.63, 0), 0.55, 0.5, 24)


def fuselage():
    part = hull_full(11.3, BAY_FRONT, 0.5)
    # The bay section reaches a little into the hull ahead and behind so that
    # its ends stay inside.
    part.add(loft([bay_ring(z) for z in stations_between(BAY_FRONT + 0.02, BAY_AFT - 0.02, 0.5)]))
    part.add(hull_full(BAY_AFT, -10.95, 0.4))
    wing = right_wing()
    part.add(wing).add(mirrored(wing))
    part.add(engines()).add(dock_ring())
    return part


def upper_fuselage():
    """The windscreen band over the crew cabin."""
    zs = stations_between(8.9, 5.6, 0.3)
    widths = [0.5 + 0.7 * min(1.0, (8.9 - z) / 1.2) for z in zs]
    return loft([glazing_ring(z, w) for z, w in zip(zs, widths)], cap="strip")


def bay_door(side):
    return loft([door_ring(z, side) for z in stations_between(BAY_FRONT, BAY_AFT, 0.35)], cap="strip")


def main_gear_leg(x):
    """A main gear leg stored retracted: from its hinge forward and a little
    up, so that the animation's +95 degrees stand it straight down with the
    wheel on the ground."""
    hinge = (x, MAIN_HINGE[1], MAIN_HINGE[2])
    radius = 0.42
    length = (MAIN_HINGE[1] - (TOUCHDOWN_Y + radius)) / math.sin(math.radians(95 - 5))
    angle = math.radians(5)
    d = (0.0, math.sin(angle), math.cos(angle))
    axle = add(hinge, d, length)
    part = frustum(hinge, add(hinge, d, length - 0.1), 0.11, 0.09, 12)
    part.add(box(add(axle, d, -0.12), (0.3, 0.16, 0.3)))
    part.add(frustum((x - 0.19, axle[1], axle[2]), (x + 0.19, axle[1], axle[2]), radius, radius, 20))
    return part


def nose_gear_leg():
    """The nose gear stored retracted, lying forward of its hinge: the
    animation's +90 degrees stand it straight down."""
    radius = 0.32
    length = NOSE_HINGE[1] - (TOUCHDOWN_Y + radius)
    axle = (0, NOSE_HINGE[1], NOSE_HINGE[2] + length)
    part = frustum(NOSE_HINGE, (0, NOSE_HINGE[1], axle[2] - 0.1), 0.08, 0.07, 12)
    part.add(box((0, axle[1], axle[2] - 0.1), (0.2, 0.14, 0.26)))
    for x in (-0.13, 0.13):
        w = 0.07 if x > 0 else -0.07
        part.add(frustum((x - w, axle[1], axle[2]), (x + w, axle[1], axle[2]), radius, radius, 18))
    return part


def nose_door(hinge, inner_x):
    """A nose gear door from its hinge line in to the centre line, lying in
    the belly along the hinge's slope."""
    z0, z1 = 5.9, 8.55
    def y(z):
        return hinge[1] + NOSE_DOOR_SLOPE * (z - hinge[2])
    pts = [(hinge[0], y(z0), z0), (hinge[0], y(z1), z1), (inner_x, y(z1), z1), (inner_x, y(z0), z0)]
    # The outer face lies on the hinge line, the door's thickness inside.
    return plate([(p[0], p[1] + 0.025, p[2]) for p in pts], (0, 1, 0), 0.05)


def main_door(hinge_x, inner_x):
    z0, z1 = -3.8, -1.45
    pts = [(hinge_x, MAIN_DOOR_Y + 0.025, z0), (hinge_x, MAIN_DOOR_Y + 0.025, z1),
           (inner_x, MAIN_DOOR_Y + 0.025, z1), (inner_x, MAIN_DOOR_Y + 0.025, z0)]
    return plate(pts, (0, 1, 0), 0.05)


def exterior_parts():
    mid = (MAIN_DOOR_X[0] + MAIN_DOOR_X[1]) / 2
    fin, elevon = right_fin(), right_elevon()
    inner, outer = MAIN_DOOR_X
    return [
        fuselage(),
        upper_fuselage(),
        bay_door(+1),
        bay_door(-1),
        main_gear_leg(-MAIN_WHEEL_X),
        main_gear_leg(MAIN_WHEEL_X),
        nose_gear_leg(),
        nose_door(NOSE_DOOR_HINGE[0], -0.004),
        main_door(inner, mid - 0.004),
        mirrored(fin),
        fin,
        elevon,
        mirrored(elevon),
        main_door(outer, mid + 0.004),
        main_door(-outer, -mid - 0.004),
        main_door(-inner, -mid + 0.004),
        nose_door(NOSE_DOOR_HINGE[1], 0.004),
    ]


# Cockpit mesh: the groups the module names, by index; every other index is
# a piece of the cockpit's structure (dash, consoles, frame, seats). The
# parts stand where the cockpit's click areas and the animations' hinge
# lines put them: the two MFDs and the HUD glass, the instrument panel on
# the right console (texture 10), the crew and cargo panel on the left
# console (texture 20), levers, selectors, switches, buttons and lamps.
COCKPIT_NAMED = {
    0: "MfdLeft", 1: "MfdRight", 2: "HudGlass", 4: "GearLever", 7: "ThrottleLever", 14: "BtnAntiNormal",
    18: "EngineSelector", 19: "BayLever", 20: "RcsSelector", 21: "AeroSelector", 22: "InstrumentPanel",
    23: "CrewCargoPanel", 28: "SpareSwitch", 33: "BtnNormal", 34: "BtnRetrograde", 35: "BtnPrograde",
    36: "BtnHLevel", 37: "BtnKillRot", 38: "BtnHudOff", 39: "BtnHudOrbit", 40: "BtnHudSurface",
    41: "BtnHudDocking", 53: "BeaconSwitch", 54: "NavLightSwitch", 55: "StrobeSwitch", 66: "LightLiftLoad",
    67: "LightMasterAlarm", 68: "LightRightElevon", 69: "LightLeftElevon", 70: "LightHullBreach",
    71: "LightGearSpeed", 72: "LightDynPressure", 73: "LightRightWing", 74: "LightLeftWing", 76: "LightOverheat",
}
COCKPIT_GROUPS = 77

# Texture 10 carries the painted instruments, texture 20 the crew and cargo
# lists; both are painted at run time.
INSTRUMENT_TEXTURE = 10
CREW_CARGO_TEXTURE = 20
COCKPIT_TEXTURES = 20

# The painted panels are white ("Display"), so that their textures show in
# their own colours; the HUD glass is see-through.
COCKPIT_MATERIALS = [("Panel", (0.3, 0.33, 0.3)), ("Lamp", (0.9, 0.2, 0.1)), ("Frame", (0.18, 0.19, 0.2)),
                     ("Screen", (0.05, 0.07, 0.06)), ("Knob", (0.75, 0.75, 0.72)), ("Seat", (0.35, 0.25, 0.18)),
                     ("Glass", (0.5, 0.65, 0.6, 0.2)), ("Display", (1, 1, 1))]

# The side consoles slope back from the pilot: their face runs up and
# forward along CONSOLE_UP through CONSOLE_BASE (the plane just behind the
# trim and lift-reference buttons' centres); CONSOLE_OUT points at the pilot.
CONSOLE_UP = unit((0, 0.057, 0.031))
CONSOLE_OUT = (0, CONSOLE_UP[2], -CONSOLE_UP[1])
CONSOLE_BASE = add((0, 0.59, 6.569), CONSOLE_OUT, -0.01)
MFD_Z = 6.676
MFD_CENTRE_X, MFD_CENTRE_Y, MFD_SIZE = 0.1685, 0.6815, 0.185


def console_point(x, s):
    """The point of a console face at x, s metres up its slope."""
    return (x, CONSOLE_BASE[1] + CONSOLE_UP[1] * s, CONSOLE_BASE[2] + CONSOLE_UP[2] * s)


def console_panel(x0, x1, s0, s1):
    """A panel on the console face from x0 to x1 and s0 to s1 up the slope,
    its image upright to the pilot."""
    return panel(console_point(x0, s1), console_point(x1, s1), console_point(x0, s0), add((0, 0, 0), CONSOLE_OUT, -0.01))


def knob(centre, axis):
    """A rotary selector: a short cylinder along its axis, with a pointer
    bar across its face so that its turn shows."""
    a = unit(axis)
    face = add(centre, a, -0.012)
    part = frustum(add(centre, a, 0.004), face, 0.012, 0.011, 14)
    side = unit(cross(a, (1, 0, 0)))
    part.add(plate([add(add(face, side, 0.014), (0.003, 0, 0)), add(add(face, side, 0.014), (-0.003, 0, 0)),
                    add(face, (-0.003, 0, 0)), add(face, (0.003, 0, 0))], a, 0.006))
    return part


def button(centre, size=0.016):
    return box(centre, (size, 0.008, size))


def lamp(x, y, z=6.680):
    return box((x, y, z), (0.022, 0.012, 0.006))


LAMPS = {"LightLiftLoad": -0.30, "LightRightElevon": -0.27, "LightLeftElevon": -0.24, "LightHullBreach": -0.21,
         "LightGearSpeed": -0.18, "LightDynPressure": -0.15, "LightRightWing": 0.15, "LightLeftWing": 0.18,
         "LightOverheat": 0.21}
LAMP_Y = 0.789


def cockpit_part(label):
    """Geometry and material of a named cockpit group."""
    if label in ("MfdLeft", "MfdRight"):
        x = -MFD_CENTRE_X if label == "MfdLeft" else MFD_CENTRE_X
        h = MFD_SIZE / 2
        return "Screen", upright_panel(x - h, x + h, MFD_CENTRE_Y - h, MFD_CENTRE_Y + h, MFD_Z)
    if label == "HudGlass":
        h = 0.239 / 2
        return "Glass", upright_panel(-h, h, 1.002 - h, 1.002 + h, 6.597, 0.003)
    if label == "InstrumentPanel":
        return "Display", console_panel(0.335, 0.545, -0.085, 0.21)
    if label == "CrewCargoPanel":
        return "Display", panel((-0.53, 0.488, 6.50), (-0.33, 0.488, 6.50), (-0.53, 0.488, 6.27), (0, -0.01, 0))
    if label in ("GearLever", "BayLever"):
        # Stored at state 1; the animation turns them about the x axis
        # through (y 0.716, z 6.639).
        x = -0.39 if label == "GearLever" else -0.352
        return "Knob", toggle((x, 0.716, 6.639), (0, 0.03, 0.0))
    if label == "ThrottleLever":
        # Stored at mid travel, about its pivot low in the left console.
        return "Knob", toggle((-0.308, 0.452, 6.38), (0, 0.14, -0.02))
    if label in ("RcsSelector", "AeroSelector", "EngineSelector"):
        centre = {"RcsSelector": (-0.492, 0.667, 6.607), "AeroSelector": (-0.448, 0.667, 6.607),
                  "EngineSelector": (-0.492, 0.697, 6.624)}[label]
        return "Knob", knob(centre, (0, 0.3162, -0.9486))
    if label in ("NavLightSwitch", "BeaconSwitch", "StrobeSwitch", "SpareSwitch"):
        x, z = {"NavLightSwitch": (0.366, 6.458), "BeaconSwitch": (0.366, 6.489), "StrobeSwitch": (0.409, 6.489),
                "SpareSwitch": (0.495, 6.489)}[label]
        return "Knob", toggle((x, 0.49, z), (0, 0.025, 0))
    autopilot = ["BtnKillRot", "BtnHLevel", "BtnPrograde", "BtnRetrograde", "BtnNormal", "BtnAntiNormal"]
    if label in autopilot:
        return "Knob", button((0.362 + 0.025 * autopilot.index(label), 0.55, 6.544))
    hud = ["BtnHudOff", "BtnHudOrbit", "BtnHudSurface", "BtnHudDocking"]
    if label in hud:
        return "Knob", button((0.37 + 0.037 * hud.index(label), 0.514, 6.524))
    if label == "LightMasterAlarm":
        return "Lamp", box((-0.396, 0.768, 6.664), (0.03, 0.016, 0.006))
    return "Lamp", lamp(LAMPS[label], LAMP_Y)


def cockpit_structure():
    """The pieces of the cockpit no animation or area names, in the order
    they fill the free group indices."""
    parts = [
        box((0, 0.66, 6.692), (0.67, 0.28, 0.012)),                      # dash face
        console_panel(-0.545, -0.335, -0.085, 0.21),                      # left console face
        box((0, 0.815, 6.72), (1.12, 0.03, 0.2)),                        # glare shield
    ]
    for x in (-MFD_CENTRE_X, MFD_CENTRE_X):                              # MFD bezels with their button columns
        parts += [box((x - 0.142, 0.68, 6.679), (0.028, 0.2, 0.006)), box((x + 0.142, 0.68, 6.679), (0.028, 0.2, 0.006)),
                  box((x, 0.7775, 6.679), (0.312, 0.007, 0.006)), box((x, 0.5525, 6.679), (0.312, 0.065, 0.006))]
    parts += [
        box((-0.125, 0.86, 6.6), (0.008, 0.06, 0.008)), box((0.125, 0.86, 6.6), (0.008, 0.06, 0.008)),  # HUD posts
        frustum((-0.78, 0.83, 6.85), (-0.6, 1.45, 6.3), 0.03, 0.03, 8),   # canopy frame: pillars and arch
        frustum((0.78, 0.83, 6.85), (0.6, 1.45, 6.3), 0.03, 0.03, 8),
        box((0, 1.47, 6.3), (1.25, 0.05, 0.12)),
        box((-0.465, 0.44, 6.33), (0.27, 0.09, 0.46)),                    # left console
        box((0.465, 0.44, 6.32), (0.27, 0.09, 0.44)),                     # right console with the switch sill
        box((-0.308, 0.44, 6.35), (0.045, 0.09, 0.2)),                    # throttle quadrant
        box((0, 0.01, 5.65), (1.4, 0.02, 2.3)),                           # floor
        box((-0.72, 0.7, 5.65), (0.02, 1.4, 2.3)), box((0.72, 0.7, 5.65), (0.02, 1.4, 2.3)),  # side walls
        box((0, 0.45, 5.75), (0.5, 0.1, 0.5)), box((0, 0.85, 5.47), (0.5, 0.7, 0.1)),        # pilot's seat
    ]
    for z in (2.6, 1.6):                                                 # cabin seats, two rows of two
        for x in (-0.45, 0.45):
            parts += [box((x, 0.3, z), (0.48, 0.1, 0.48)), box((x, 0.7, z - 0.26), (0.48, 0.7, 0.08))]
    parts += [
        box((0, 0.75, 0.9), (1.5, 1.5, 0.05)),                            # cabin's rear bulkhead
        box((0, 0.01, 2.7), (1.5, 0.02, 3.6)),                            # cabin floor
        box((-0.76, 0.75, 2.7), (0.02, 1.5, 3.6)), box((0.76, 0.75, 2.7), (0.02, 1.5, 3.6)),  # cabin walls
        box((-0.7, 0.83, 6.2), (0.06, 0.03, 1.2)), box((0.7, 0.83, 6.2), (0.06, 0.03, 1.2)),  # window sills
        box((0, 1.48, 5.95), (0.6, 0.04, 0.7)),                           # overhead panel
        box((0, 0.22, 6.4), (0.2, 0.44, 0.4)),                            # centre pedestal
        box((-0.15, 0.12, 6.6), (0.1, 0.1, 0.04)), box((0.15, 0.12, 6.6), (0.1, 0.1, 0.04)),  # rudder pedals
    ]
    return parts


def cockpit_groups():
    free = [i for i in range(COCKPIT_GROUPS) if i not in COCKPIT_NAMED]
    structure = cockpit_structure()
    if len(structure) != len(free):
        raise ValueError("%d structure pieces for %d free groups" % (len(structure), len(free)))
    names = [m[0] for m in COCKPIT_MATERIALS]
    groups = [None] * COCKPIT_GROUPS
    for i, part in zip(free, structure):
        groups[i] = ("Panel%02d" % i, names.index("Frame") + 1, 0, part)
    for i, label in COCKPIT_NAMED.items():
        mtrl, part = cockpit_part(label)
        tex = {"InstrumentPanel": INSTRUMENT_TEXTURE, "CrewCargoPanel": CREW_CARGO_TEXTURE}.get(label, 0)
        groups[i] = (label, names.index(mtrl) + 1, tex, part)
    return groups


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "Meshes", "Orlaq")
    hdr = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "SkivraMeshGroups.h")
    os.makedirs(out, exist_ok=True)

    materials = [name for name, _ in EXTERIOR_MATERIALS]
    exterior = [(label, materials.index(mtrl) + 1, 0, part)
                for (label, mtrl), part in zip(EXTERIOR, exterior_parts())]
    write_mesh(os.path.join(out, "Skivra.msh"), exterior, EXTERIOR_MATERIALS)

    textures = []
    for t in range(1, COCKPIT_TEXTURES + 1):
        if t == INSTRUMENT_TEXTURE:
            textures.append(("Orlaq\\SkivraVC_instruments.dds", True))
        elif t == CREW_CARGO_TEXTURE:
            textures.append(("Orlaq\\SkivraVC_crewcargo.dds", True))
        else:
            textures.append(("Orlaq\\SkivraVC_%02d.dds" % t, False))
    write_mesh(os.path.join(out, "SkivraVC.msh"), cockpit_groups(), COCKPIT_MATERIALS, textures)

    write_groups_header(hdr, "the Skivra's", "skivra/tools/gen_meshes.py", [
        ("Exterior mesh", "Orlaq\\Skivra", "SkivraGroups", list(enumerate(label for label, _ in EXTERIOR)), []),
        ("Virtual-cockpit mesh", "Orlaq\\SkivraVC", "SkivraVCGroups", sorted(COCKPIT_NAMED.items()),
         [("Textures painted at run time, as oapiGetTextureHandle counts (from 1)", "kInstrumentTexture",
           INSTRUMENT_TEXTURE), ("", "kCrewCargoTexture", CREW_CARGO_TEXTURE)]),
    ])


if __name__ == "__main__":
    main()
