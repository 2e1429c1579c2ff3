#!/usr/bin/env python3
"""Writes the Dovrane's exterior and virtual-cockpit meshes, and the header
that names their groups for the module (dovrane/DovraneMeshGroups.h).

The exterior is a carrier aircraft: fuselage, delta wing with folding outer
panels, canard, engine box, fins, elevons, the payload saddle and the gear;
the cockpit a flight deck with four MFDs, two HUD glasses, the painted panel
and its controls. Every group the animations, the HUDs, the MFDs and the
painted cockpit areas name keeps its index and lies where its animation
turns it about its hinge. Run from anywhere:

    python3 dovrane/tools/gen_meshes.py [OUTPUT_DIR [HEADER]]

OUTPUT_DIR defaults to data/Meshes/Orlaq, HEADER to dovrane/DovraneMeshGroups.h
of the repository.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(REPO, "tools"))
from msh import (Part, add, box, cross, frustum, loft, mirrored, plate, toggle, unit,  # noqa: E402
                 upright_panel, write_groups_header, write_mesh)

# Exterior mesh, in group order: (name, material). The shapes are built
# below; the mesh stands as at the animations' initial states: gear down
# with its doors open, wings spread, control surfaces neutral. Each moving
# part turns about the hinge line its animation gives.
EXTERIOR = [
    ("Fuselage", "Hull"),
    ("Canopy", "Glass"),
    ("Canard", "Canard"),
    ("CentreWing", "Wing"),
    ("EngineNacelles", "Nacelle"),
    ("PayloadCradle", "Cradle"),
    ("LeftOuterWing", "OuterWing"),
    ("RightOuterWing", "OuterWing"),
    ("RightElevon", "Elevon"),
    ("LeftElevon", "Elevon"),
    ("LeftRudder", "Rudder"),
    ("RightRudder", "Rudder"),
    ("NoseGearFrontDoor", "Door"),
    ("NoseGearSideDoor", "Door"),
    ("NoseGearStrut", "Gear"),
    ("LeftMainWheels", "Tyre"),
    ("LeftMainBogie", "Gear"),
    ("LeftMainLeg", "Gear"),
    ("LeftMainBayDoor", "Door"),
    ("RightMainWheels", "Tyre"),
    ("RightMainBogie", "Gear"),
    ("RightMainLeg", "Gear"),
    ("RightMainBayDoor", "Door"),
    ("RightMainSideDoor", "Door"),
    ("LeftMainSideDoor", "Door"),
]
EXTERIOR_MATERIALS = [
    ("Hull", (0.9, 0.9, 0.92)),
    ("Glass", (0.1, 0.14, 0.22)),
    ("Canard", (0.78, 0.8, 0.85)),
    ("Wing", (0.84, 0.85, 0.87)),
    ("Nacelle", (0.42, 0.43, 0.46)),
    ("Cradle", (0.85, 0.6, 0.15)),
    ("OuterWing", (0.66, 0.72, 0.82)),
    ("Elevon", (0.3, 0.3, 0.33)),
    ("Rudder", (0.2, 0.32, 0.6)),
    ("Door", (0.62, 0.62, 0.65)),
    ("Gear", (0.5, 0.5, 0.53)),
    ("Tyre", (0.1, 0.1, 0.1)),
]

# Hinge lines and reference points of the animations (vessel frame, m).
FOLD_X = 9.38
ELEVON_HINGE_Z = -17.8
RUDDER_REF = (9.443, 0.006, -18.57)
RUDDER_AXIS = (0, 0.9141, -0.4055)
MAIN_LEG_HINGE = (-1.047, -4.194)          # y, z of the legs' hinge line
BOGIE_PIVOT = (3.1, -3.381, -4.197)
WHEEL_AXLE = (3.1, -4.007, -4.367)
MAIN_DOOR_HINGE = (-1.602, -3.926)         # y, z
SIDE_DOOR_HINGE = (3.588, -1.602, -6.87)
NOSE_STRUT_HINGE = (0, -1.11, 9.42)
NOSE_FRONT_DOOR_HINGE = (0, -1.892, 9.711)
NOSE_SIDE_DOOR_HINGE = (0.853, -2.256, 6.084)
TOUCHDOWN_Y = -4.646
PAYLOAD_POINT = (0, 4.245, -0.611)

# The fuselage's cross-sections, nose to tail: z, belly y, back y,
# half-width (ellipses, a little flattened below).
FUSELAGE = [
    (32.0, 0.9, 1.3, 0.15),
    (31.4, 0.1, 1.7, 0.75),
    (30.0, -0.7, 2.2, 1.35),
    (28.0, -1.3, 2.5, 1.75),
    (25.0, -1.65, 2.75, 2.05),
    (20.0, -1.9, 3.0, 2.3),
    (12.5, -2.15, 3.1, 2.45),
    (4.5, -2.25, 2.85, 2.5),
    (-2.0, -2.05, 2.55, 2.45),
    (-8.0, -1.75, 2.2, 2.25),
    (-14.0, -1.4, 1.6, 1.8),
    (-18.3, -1.0, 1.05, 1.1),
]


def fuselage_ring(z, yb, yt, w, n=40):
    yc = (yb + yt) / 2
    ring = []
    for k in range(n):
        t = 2 * math.pi * k / n
        c, s = math.cos(t), math.sin(t)
        e = 2.0 / (2.6 if s < 0 else 2.0)
        ring.append((w * math.copysign(abs(c) ** e, c), yc + (yt - yc) * math.copysign(abs(s) ** e, s), z))
    return ring


def fuselage():
    return loft([fuselage_ring(*s) for s in FUSELAGE])


def canopy():
    """The flight deck's glazing: a thin shell over the nose's back."""
    rings = []
    for z, half in ((29.8, 0.7), (29.2, 1.1), (28.4, 1.3), (27.4, 1.35), (26.6, 1.2)):
        yb, yt, w = next((a, b, c) for (zz, a, b, c), (z2, a2, b2, c2) in zip(FUSELAGE, FUSELAGE[1:])
                         if z2 <= z <= zz for f in [(zz - z) / (zz - z2)]
                         for a, b, c in [(a + (a2 - a) * f, b + (b2 - b) * f, c + (c2 - c) * f)])
        full = fuselage_ring(z, yb, yt, w, 160)
        top = [p for p in full if abs(p[0]) <= half and p[1] > (yb + yt) / 2]
        top.sort(key=lambda p: -p[0])
        pick = [top[round(i * (len(top) - 1) / 9)] for i in range(10)]
        yc = (yb + yt) / 2
        outer = [(p[0] * 1.01, yc + (p[1] - yc) * 1.012, z) for p in pick]
        inner = [(p[0] * 0.97, yc + (p[1] - yc) * 0.97, z) for p in pick]
        rings.append(outer + list(reversed(inner)))
    return loft(rings, cap="strip")


def centre_wing():
    """The delta wing out to the fold lines, its trailing edge on the
    elevons' hinge line."""
    outline = [(-2.0, 0, 12.0), (2.0, 0, 12.0), (FOLD_X, 0, -8.5), (FOLD_X, 0, ELEVON_HINGE_Z),
               (-FOLD_X, 0, ELEVON_HINGE_Z), (-FOLD_X, 0, -8.5)]
    return plate(outline, (0, 1, 0), 0.45)


def outer_wing():
    """The right outer wing panel, folding down about its root line."""
    outline = [(FOLD_X, 0, -8.5), (15.2, 0, -16.4), (15.2, 0, ELEVON_HINGE_Z), (FOLD_X, 0, ELEVON_HINGE_Z)]
    return plate(outline, (0, 1, 0), 0.3)


def elevon():
    """The right elevon behind the wing's trailing edge, outboard of the
    engines."""
    z = ELEVON_HINGE_Z
    return plate([(4.25, 0, z - 0.02), (9.3, 0, z - 0.02), (9.3, 0, z - 1.4), (4.25, 0, z - 1.6)], (0, 1, 0), 0.22)


def rudder():
    """The right all-moving fin on the wing at the fold line, turning about
    its swept hinge line."""
    axis = unit(RUDDER_AXIS)
    fwd = unit(add((0, 0, 1), axis, -axis[2]))

    def at(s, c):
        return add(add(RUDDER_REF, axis, s), fwd, c)
    return plate([at(0.2, 2.6), at(5.5, 1.1), at(5.5, -0.55), at(0.2, -1.0)], (1, 0, 0), 0.25)


def nacelles():
    """The engine box under the wing: six engines side by side, their
    nozzles at the exhausts and the intakes at the front."""
    part = Part()
    rings = []
    for z, yb, half in ((-2.5, -1.0, 3.6), (-3.4, -1.602, 4.0), (-17.0, -1.602, 4.0), (-17.6, -1.5, 3.95)):
        rings.append([(half, 0.1, z), (half, yb, z), (-half, yb, z), (-half, 0.1, z)])
    part.add(loft(rings, crease=30))
    for x in (-3.33, -1.955, -0.674, 0.674, 1.955, 3.33):
        part.add(frustum((x, -0.851, -17.4), (x, -0.851, -18.053), 0.55, 0.62, 20))
    return part


def cradle():
    """The saddle on the back that carries a payload on the "X" point."""
    part = Part()
    top = PAYLOAD_POINT[1] - 1.2
    for z in (-3.4, 2.2):
        part.add(box((0, (2.3 + top) / 2, z), (0.5, top - 2.3, 0.5)))
    part.add(box((0, top - 0.1, -0.6), (1.6, 0.2, 7.0)))
    return part


def main_leg():
    """The right main leg, standing down from its hinge to the bogie."""
    x, y, z = BOGIE_PIVOT
    return frustum((x, MAIN_LEG_HINGE[0], z), (x, y - 0.1, z), 0.2, 0.17, 14)


def main_bogie():
    """The right bogie: a beam along the wheels from the leg's foot."""
    x, y, z = BOGIE_PIVOT
    axle_y = WHEEL_AXLE[1]
    return box((x, (y + axle_y) / 2, WHEEL_AXLE[2]), (0.32, y - axle_y + 0.3, 2.1))


def main_wheels():
    """Four wheels on two axles, their bottoms on the touchdown plane."""
    x, y, z = WHEEL_AXLE
    r = y - TOUCHDOWN_Y
    part = Part()
    for dz in (-0.75, 0.75):
        for dx in (-0.35, 0.35):
            c = (x + dx, y, z + dz)
            part.add(frustum(add(c, (-0.14, 0, 0)), add(c, (0.14, 0, 0)), r, r, 20))
    return part


def main_bay_door(side):
    """A main gear bay door, stored open: hanging from its hinge line across
    the engine box's bottom, 100 degrees down from closed."""
    y, z = MAIN_DOOR_HINGE
    a = math.radians(-100)
    # Closed, the door runs aft from the hinge; open, it hangs down.
    d = (0.0, math.sin(a), -math.cos(a))
    length = 2.45
    x0, x1 = sorted((side * 2.35, side * 3.5))
    p0, p1 = (x0, y, z), (x1, y, z)
    return plate([p0, p1, add(p1, d, length), add(p0, d, length)], cross(d, (1, 0, 0)), 0.06)


def main_side_door(side):
    """A main gear side door, stored open: hanging down from its hinge line
    along the engine box's bottom edge."""
    x, y, z = SIDE_DOOR_HINGE
    x = side * x
    outline = [(x, y, z - 1.2), (x, y, z + 1.2), (x, y - 1.15, z + 1.2), (x, y - 1.15, z - 1.2)]
    return plate(outline, (1, 0, 0), 0.06)


def nose_strut():
    x, y, z = NOSE_STRUT_HINGE
    r = 0.5
    axle_y = TOUCHDOWN_Y + r
    part = frustum((x, y, z), (x, axle_y, z - 0.03), 0.14, 0.12, 14)
    for dx in (-0.3, 0.3):
        part.add(frustum((dx - 0.12, axle_y, z - 0.03), (dx + 0.12, axle_y, z - 0.03), r, r, 18))
    part.add(frustum((-0.2, axle_y, z - 0.03), (0.2, axle_y, z - 0.03), 0.08, 0.08, 10))
    return part


def nose_front_door():
    """Stored open: hanging down from its hinge line across the belly."""
    x, y, z = NOSE_FRONT_DOOR_HINGE
    return plate([(-0.6, y, z), (0.6, y, z), (0.6, y - 1.5, z), (-0.6, y - 1.5, z)], (0, 0, 1), 0.06)


def nose_side_door():
    """Stored open: hanging down from its hinge line along the belly."""
    x, y, z = NOSE_SIDE_DOOR_HINGE
    return plate([(x, y, z - 1.6), (x, y, z + 1.6), (x, y - 1.5, z + 1.6), (x, y - 1.5, z - 1.6)], (1, 0, 0), 0.06)


def exterior_parts():
    return [
        fuselage(),
        canopy(),
        plate([(-4.6, 2.166, 21.6), (-2.0, 2.166, 24.3), (2.0, 2.166, 24.3), (4.6, 2.166, 21.6), (4.6, 2.166, 20.9),
               (-4.6, 2.166, 20.9)], (0, 1, 0), 0.22),
        centre_wing(),
        nacelles(),
        cradle(),
        mirrored(outer_wing()),
        outer_wing(),
        elevon(),
        mirrored(elevon()),
        mirrored(rudder()),
        rudder(),
        nose_front_door(),
        nose_side_door(),
        nose_strut(),
        mirrored(main_wheels()),
        mirrored(main_bogie()),
        mirrored(main_leg()),
        main_bay_door(-1),
        main_wheels(),
        main_bogie(),
        main_leg(),
        main_bay_door(+1),
        main_side_door(+1),
        main_side_door(-1),
    ]


# Cockpit mesh: the groups the module names, by index; every other index is
# a piece of the flight deck's structure. Two seats side by side before four
# MFDs, a HUD glass over each seat, the instrument panel between the middle
# MFDs (texture 13) with the HUD, trim and jettison buttons, the gear and
# wing levers and the light switches below it and the throttle on the
# pedestal, all at the cockpit's click areas and the animations' pivots.
COCKPIT_NAMED = {
    0: "Mfd0", 1: "Mfd1", 2: "HudLeft", 3: "Mfd3", 4: "Mfd2", 5: "HudRight", 6: "InstrumentPanel",
    11: "LightMasterAlarmLeft", 13: "BtnHudOff", 14: "BtnHudSurface", 15: "BtnHudDocking", 16: "GearLever",
    18: "WingLever", 19: "TrimButtons", 20: "BtnHudOrbit", 28: "LightMasterAlarmRight", 35: "LightRightWing",
    36: "LightDynPressure", 37: "LightGearSpeed", 38: "LightCanard", 39: "LightLeftElevon", 40: "LightRightElevon",
    41: "LightLiftLoad", 42: "LightOverheat", 44: "LightLeftWing", 45: "ThrottleLever", 48: "StrobeSwitch",
    49: "BeaconSwitch", 50: "NavLightSwitch",
}
COCKPIT_GROUPS = 51

# Texture 13 carries the painted instruments.
INSTRUMENT_TEXTURE = 13
COCKPIT_TEXTURES = 13

# The painted panels are white ("Display"), so that their textures show in
# their own colours; the HUD glass is see-through.
COCKPIT_MATERIALS = [("Panel", (0.3, 0.33, 0.3)), ("Lamp", (0.9, 0.2, 0.1)), ("Frame", (0.18, 0.19, 0.2)),
                     ("Screen", (0.05, 0.07, 0.06)), ("Knob", (0.75, 0.75, 0.72)), ("Seat", (0.3, 0.3, 0.35)),
                     ("Glass", (0.5, 0.65, 0.6, 0.2)), ("Display", (1, 1, 1))]

MFD_Z, MFD_Y, MFD_SIZE = 27.958, 1.7345, 0.185
MFD_X = {"Mfd0": -0.591, "Mfd1": -0.2565, "Mfd2": 0.2545, "Mfd3": 0.589}
LAMP_Y = 1.85
LAMPS = {"LightOverheat": -0.37, "LightLiftLoad": -0.34, "LightRightElevon": -0.31, "LightLeftElevon": -0.28,
         "LightCanard": -0.25, "LightGearSpeed": -0.22, "LightDynPressure": -0.19, "LightRightWing": -0.16,
         "LightLeftWing": -0.13}
HUD_BUTTONS = ["BtnHudOff", "BtnHudOrbit", "BtnHudSurface", "BtnHudDocking"]


def cockpit_part(label):
    """Geometry and material of a named cockpit group."""
    if label in MFD_X:
        x, h = MFD_X[label], MFD_SIZE / 2
        return "Screen", upright_panel(x - h, x + h, MFD_Y - h, MFD_Y + h, MFD_Z)
    if label in ("HudLeft", "HudRight"):
        x, h = (-0.432 if label == "HudLeft" else 0.432), 0.239 / 2
        return "Glass", upright_panel(x - h, x + h, 2.062 - h, 2.062 + h, 27.99, 0.003)
    if label == "InstrumentPanel":
        return "Display", upright_panel(-0.096, 0.094, 1.64, 1.83, 27.992)
    if label.startswith("LightMasterAlarm"):
        x = -0.442 if label.endswith("Left") else 0.442
        return "Lamp", box((x, 1.907, 27.98), (0.03, 0.016, 0.006))
    if label in LAMPS:
        return "Lamp", box((LAMPS[label], LAMP_Y, 27.985), (0.022, 0.012, 0.006))
    if label in HUD_BUTTONS:
        return "Knob", box((-0.061 + 0.037 * HUD_BUTTONS.index(label), 1.686, 27.982), (0.016, 0.016, 0.008))
    if label == "TrimButtons":
        part = Part()
        for x in (-0.01, -0.032):
            for y in (1.755, 1.8):
                part.add(box((x, y, 27.984), (0.014, 0.014, 0.006)))
        part.add(box((-0.056, 1.771, 27.984), (0.022, 0.022, 0.006)))  # payload jettison
        return "Knob", part
    if label in ("GearLever", "WingLever"):
        # Stored at mid travel, turning about the x axis through their pivot.
        x = -0.133 if label == "GearLever" else 0.129
        return "Knob", toggle((x, 1.505, 27.986), (0, 0.02, -0.035))
    if label == "ThrottleLever":
        part = Part()
        for x in (-0.06, 0.06):
            part.add(frustum((x, 1.343, 27.833), (x, 1.37, 27.86), 0.005, 0.005, 8))
        part.add(frustum((-0.085, 1.37, 27.86), (0.085, 1.37, 27.86), 0.012, 0.012, 12))
        return "Knob", part
    x, y = {"StrobeSwitch": (-0.023, 1.524), "BeaconSwitch": (-0.068, 1.524), "NavLightSwitch": (-0.068, 1.488)}[label]
    return "Knob", toggle((x, y, 27.983), (0, 0, -0.022))


def cockpit_structure():
    """The pieces of the flight deck no animation or area names, in the order
    they fill the free group indices."""
    parts = [
        box((0, 1.645, 28.004), (1.62, 0.42, 0.012)),                    # dash face
        box((0, 1.875, 28.1), (1.7, 0.03, 0.22)),                        # glare shield
    ]
    for x in MFD_X.values():                                            # MFD bezels with their button columns
        bezel = Part()
        for dx in (-0.142, 0.142):
            bezel.add(box((x + dx, 1.735, 27.962), (0.028, 0.2, 0.006)))
        bezel.add(box((x, 1.831, 27.962), (0.312, 0.008, 0.006)))
        bezel.add(box((x, 1.605, 27.962), (0.312, 0.074, 0.006)))
        parts.append(bezel)
    parts += [
        box((0, 1.33, 27.8), (0.3, 0.26, 0.4)),                           # centre pedestal
    ]
    for x in (-0.432, 0.432):                                           # HUD posts
        posts = Part()
        for dx in (-0.125, 0.125):
            posts.add(box((x + dx, 1.915, 27.99), (0.008, 0.07, 0.008)))
        parts.append(posts)
    parts += [
        frustum((-0.95, 1.88, 28.2), (-0.75, 2.55, 27.4), 0.035, 0.035, 8),  # canopy frame: pillars, arch, post
        frustum((0.95, 1.88, 28.2), (0.75, 2.55, 27.4), 0.035, 0.035, 8),
        box((0, 2.57, 27.4), (1.6, 0.05, 0.14)),
        frustum((0, 1.88, 28.3), (0, 2.55, 27.45), 0.025, 0.025, 8),
    ]
    for x in (-0.432, 0.432):                                           # seats
        seat = box((x, 1.45, 27.15), (0.5, 0.1, 0.5))
        seat.add(box((x, 1.85, 26.88), (0.5, 0.7, 0.1)))
        parts.append(seat)
    parts += [
        box((0, 1.0, 27.0), (1.9, 0.02, 2.6)),                            # floor
        box((-0.95, 1.6, 27.0), (0.02, 1.2, 2.6)), box((0.95, 1.6, 27.0), (0.02, 1.2, 2.6)),  # side walls
        box((0, 2.6, 26.9), (0.8, 0.04, 0.8)),                            # overhead panel
        box((-0.82, 1.45, 27.4), (0.22, 0.08, 0.9)), box((0.82, 1.45, 27.4), (0.22, 0.08, 0.9)),  # side consoles
    ]
    pedals = Part()
    for x in (-0.55, -0.31, 0.31, 0.55):
        pedals.add(box((x, 1.1, 27.9), (0.09, 0.1, 0.04)))
    parts.append(pedals)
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
        groups[i] = (label, names.index(mtrl) + 1, INSTRUMENT_TEXTURE if label == "InstrumentPanel" else 0, part)
    return groups


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "data", "Meshes", "Orlaq")
    hdr = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "dovrane", "DovraneMeshGroups.h")
    os.makedirs(out, exist_ok=True)

    materials = [name for name, _ in EXTERIOR_MATERIALS]
    exterior = [(name, materials.index(mtrl) + 1, 0, part) for (name, mtrl), part in zip(EXTERIOR, exterior_parts())]
    write_mesh(os.path.join(out, "dovrane.msh"), exterior, EXTERIOR_MATERIALS)

    cockpit = cockpit_groups()
    textures = []
    for t in range(1, COCKPIT_TEXTURES + 1):
        if t == INSTRUMENT_TEXTURE:
            textures.append(("Orlaq\\DovraneVC_instruments.dds", True))
        else:
            textures.append(("Orlaq\\DovraneVC_%02d.dds" % t, False))
    write_mesh(os.path.join(out, "dovraneVC.msh"), cockpit, COCKPIT_MATERIALS, textures)

    write_groups_header(hdr, "the Dovrane's", "dovrane/tools/gen_meshes.py", [
        ("Exterior mesh", "Orlaq\\dovrane", "DovraneGroups", list(enumerate(name for name, _ in EXTERIOR)), []),
        ("Virtual-cockpit mesh", "Orlaq\\dovraneVC", "DovraneVCGroups",
         [(i, g[0]) for i, g in enumerate(cockpit) if not g[0].startswith("Panel")],
         [("Texture of the painted instruments, as oapiGetTextureHandle counts (from 1)", "kInstrumentTexture",
           INSTRUMENT_TEXTURE)]),
    ])


if __name__ == "__main__":
    main()
