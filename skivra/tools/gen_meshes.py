#!/usr/bin/env python3
"""Writes the Skivra's exterior and virtual-cockpit meshes, and the header
that names their groups for the module (skivra/SkivraMeshGroups.h).

The shapes are plain boxes placed where each part sits on the vessel, so that
every mesh group the animations, the HUD, the MFDs and the painted cockpit
areas name exists and has geometry. Run from anywhere:

    python3 skivra/tools/gen_meshes.py [OUTPUT_DIR] [HEADER]

OUTPUT_DIR defaults to data/Meshes/Orlaq of the repository, HEADER to
skivra/SkivraMeshGroups.h.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from msh import Part, add, box, cross, frustum, loft, mirrored, plate, unit, write_groups_header, write_mesh  # noqa: E402,E501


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


# Cockpit mesh: the named groups; all others are panel pieces. Positions
# follow the cockpit's click areas.
COCKPIT_NAMED = {
    0: ("MfdLeft", (-0.169, 0.68, 6.68), (0.25, 0.2, 0.005)),
    1: ("MfdRight", (0.169, 0.68, 6.68), (0.25, 0.2, 0.005)),
    2: ("HudGlass", (0, 1.002, 6.597), (0.24, 0.24, 0.003)),
    4: ("GearLever", (-0.39, 0.69, 6.62), (0.02, 0.08, 0.02)),
    7: ("ThrottleLever", (-0.308, 0.575, 6.35), (0.03, 0.1, 0.03)),
    14: ("BtnAntiNormal", (0.487, 0.55, 6.544), (0.015, 0.008, 0.015)),
    18: ("EngineSelector", (-0.49, 0.697, 6.624), (0.02, 0.02, 0.01)),
    19: ("BayLever", (-0.35, 0.69, 6.62), (0.02, 0.08, 0.02)),
    20: ("RcsSelector", (-0.49, 0.687, 6.607), (0.02, 0.02, 0.01)),
    21: ("AeroSelector", (-0.445, 0.687, 6.607), (0.02, 0.02, 0.01)),
    22: ("InstrumentPanel", (0, 0.62, 6.70), (1.0, 0.3, 0.01)),
    23: ("CrewCargoPanel", (-0.42, 0.495, 6.38), (0.12, 0.005, 0.2)),
    28: ("SpareSwitch", (0.495, 0.5, 6.489), (0.01, 0.03, 0.01)),
    33: ("BtnNormal", (0.462, 0.55, 6.544), (0.015, 0.008, 0.015)),
    34: ("BtnRetrograde", (0.437, 0.55, 6.544), (0.015, 0.008, 0.015)),
    35: ("BtnPrograde", (0.412, 0.55, 6.544), (0.015, 0.008, 0.015)),
    36: ("BtnHLevel", (0.387, 0.55, 6.544), (0.015, 0.008, 0.015)),
    37: ("BtnKillRot", (0.362, 0.55, 6.544), (0.015, 0.008, 0.015)),
    38: ("BtnHudOff", (0.37, 0.514, 6.524), (0.015, 0.008, 0.015)),
    39: ("BtnHudOrbit", (0.407, 0.514, 6.524), (0.015, 0.008, 0.015)),
    40: ("BtnHudSurface", (0.444, 0.514, 6.524), (0.015, 0.008, 0.015)),
    41: ("BtnHudDocking", (0.481, 0.514, 6.524), (0.015, 0.008, 0.015)),
    53: ("BeaconSwitch", (0.366, 0.5, 6.489), (0.01, 0.03, 0.01)),
    54: ("NavLightSwitch", (0.366, 0.5, 6.458), (0.01, 0.03, 0.01)),
    55: ("StrobeSwitch", (0.409, 0.5, 6.489), (0.01, 0.03, 0.01)),
    66: ("LightLiftLoad", (-0.30, 0.77, 6.665), (0.02, 0.01, 0.005)),
    67: ("LightMasterAlarm", (-0.396, 0.768, 6.664), (0.02, 0.01, 0.005)),
    68: ("LightRightElevon", (-0.27, 0.77, 6.665), (0.02, 0.01, 0.005)),
    69: ("LightLeftElevon", (-0.24, 0.77, 6.665), (0.02, 0.01, 0.005)),
    70: ("LightHullBreach", (-0.36, 0.77, 6.665), (0.02, 0.01, 0.005)),
    71: ("LightGearSpeed", (-0.21, 0.77, 6.665), (0.02, 0.01, 0.005)),
    72: ("LightDynPressure", (-0.33, 0.77, 6.665), (0.02, 0.01, 0.005)),
    73: ("LightRightWing", (0.24, 0.77, 6.665), (0.02, 0.01, 0.005)),
    74: ("LightLeftWing", (0.27, 0.77, 6.665), (0.02, 0.01, 0.005)),
    76: ("LightOverheat", (0.30, 0.77, 6.665), (0.02, 0.01, 0.005)),
}
COCKPIT_GROUPS = 77

# Texture 10 carries the painted instruments, texture 20 the crew and cargo
# lists; both are painted at run time.
INSTRUMENT_TEXTURE = 10
CREW_CARGO_TEXTURE = 20
COCKPIT_TEXTURES = 20


def cockpit_groups():
    groups = []
    for i in range(COCKPIT_GROUPS):
        if i in COCKPIT_NAMED:
            label, centre, size = COCKPIT_NAMED[i]
        else:
            # Frame and console pieces, spread along the cockpit sill.
            label = "Panel%02d" % i
            centre = (-0.6 + 0.016 * i, 0.35, 6.2)
            size = (0.014, 0.05, 0.3)
        tex = 1 + i % COCKPIT_TEXTURES
        if label == "InstrumentPanel":
            tex = INSTRUMENT_TEXTURE
        elif label == "CrewCargoPanel":
            tex = CREW_CARGO_TEXTURE
        elif tex in (INSTRUMENT_TEXTURE, CREW_CARGO_TEXTURE):
            tex = 1
        groups.append((label, 2 if label.startswith("Light") else 1, tex, centre, size))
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
    write_mesh(os.path.join(out, "SkivraVC.msh"), cockpit_groups(),
               [("Panel", (0.3, 0.33, 0.3)), ("Lamp", (0.9, 0.2, 0.1))], textures)

    write_groups_header(hdr, "the Skivra's", "skivra/tools/gen_meshes.py", [
        ("Exterior mesh", "Orlaq\\Skivra", "SkivraGroups", list(enumerate(label for label, _ in EXTERIOR)), []),
        ("Virtual-cockpit mesh", "Orlaq\\SkivraVC", "SkivraVCGroups", sorted((i, g[0]) for i, g in COCKPIT_NAMED.items()),
         [("Textures painted at run time, as oapiGetTextureHandle counts (from 1)", "kInstrumentTexture",
           INSTRUMENT_TEXTURE), ("", "kCrewCargoTexture", CREW_CARGO_TEXTURE)]),
    ])


if __name__ == "__main__":
    main()
