#!/usr/bin/env python3
"""Writes the Dovrane's exterior and virtual-cockpit meshes, and the header
that names their groups for the module (dovrane/DovraneMeshGroups.h).

The shapes are plain boxes placed where each part sits on the aircraft, so
that every group the animations, the HUDs, the MFDs and the painted cockpit
areas name exists and has geometry. Run from anywhere:

    python3 dovrane/tools/gen_meshes.py [OUTPUT_DIR [HEADER]]

OUTPUT_DIR defaults to data/Meshes/Orlaq, HEADER to dovrane/DovraneMeshGroups.h
of the repository.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(REPO, "tools"))
from msh import write_groups_header, write_mesh  # noqa: E402

# Exterior mesh, in group order: (name, centre, size). Hinge lines of the
# animations run along the edges of the moving parts.
EXTERIOR = [
    ("Fuselage", (0, 0, 2), (5.0, 5.5, 52.0)),
    ("Canopy", (0, 2.3, 24.5), (2.4, 1.0, 4.0)),
    ("Canard", (0, 2.166, 22.7), (8.0, 0.2, 3.0)),
    ("CentreWing", (0, 0, -6), (18.7, 0.8, 26.0)),
    ("EngineNacelles", (0, -0.85, -15.5), (8.0, 1.8, 5.2)),
    ("PayloadCradle", (0, 3.9, -0.6), (3.0, 0.6, 6.0)),
    ("LeftOuterWing", (-12.5, 0, -9), (6.2, 0.5, 16.0)),
    ("RightOuterWing", (12.5, 0, -9), (6.2, 0.5, 16.0)),
    ("RightElevon", (7.43, 0, -18.4), (4.0, 0.2, 1.2)),
    ("LeftElevon", (-7.43, 0, -18.4), (4.0, 0.2, 1.2)),
    ("LeftRudder", (-9.44, 2.5, -19.2), (0.2, 3.0, 1.4)),
    ("RightRudder", (9.44, 2.5, -19.2), (0.2, 3.0, 1.4)),
    ("NoseGearFrontDoor", (0, -1.95, 10.2), (0.8, 0.1, 1.0)),
    ("NoseGearSideDoor", (0.6, -2.26, 6.9), (0.5, 0.1, 1.6)),
    ("NoseGearStrut", (0, -2.9, 9.4), (0.4, 3.5, 0.4)),
    ("LeftMainWheels", (-3.1, -4.2, -4.2), (0.8, 0.9, 1.6)),
    ("LeftMainBogie", (-3.1, -3.6, -4.2), (0.4, 0.4, 1.8)),
    ("LeftMainLeg", (-3.1, -2.2, -4.2), (0.4, 2.4, 0.4)),
    ("LeftMainBayDoor", (-1.5, -1.65, -3.9), (2.4, 0.1, 2.0)),
    ("RightMainWheels", (3.1, -4.2, -4.2), (0.8, 0.9, 1.6)),
    ("RightMainBogie", (3.1, -3.6, -4.2), (0.4, 0.4, 1.8)),
    ("RightMainLeg", (3.1, -2.2, -4.2), (0.4, 2.4, 0.4)),
    ("RightMainBayDoor", (1.5, -1.65, -3.9), (2.4, 0.1, 2.0)),
    ("RightMainSideDoor", (3.8, -1.65, -5.5), (0.8, 0.1, 2.5)),
    ("LeftMainSideDoor", (-3.8, -1.65, -5.5), (0.8, 0.1, 2.5)),
]

# Cockpit mesh: the named groups by index; all others are panel pieces.
# Positions follow the cockpit's click areas.
LIGHT_Y = 1.86
COCKPIT_NAMED = {
    0: ("Mfd0", (-0.591, 1.73, 27.96), (0.25, 0.2, 0.005)),
    1: ("Mfd1", (-0.256, 1.73, 27.96), (0.25, 0.2, 0.005)),
    2: ("HudLeft", (-0.432, 2.062, 27.99), (0.239, 0.239, 0.003)),
    3: ("Mfd3", (0.589, 1.73, 27.96), (0.25, 0.2, 0.005)),
    4: ("Mfd2", (0.254, 1.73, 27.96), (0.25, 0.2, 0.005)),
    5: ("HudRight", (0.432, 2.062, 27.99), (0.239, 0.239, 0.003)),
    6: ("InstrumentPanel", (0, 1.62, 28.0), (0.5, 0.12, 0.005)),
    11: ("LightMasterAlarmLeft", (-0.442, 1.93, 27.983), (0.03, 0.015, 0.005)),
    13: ("BtnHudOff", (-0.061, 1.686, 27.982), (0.015, 0.015, 0.008)),
    14: ("BtnHudSurface", (0.013, 1.686, 27.982), (0.015, 0.015, 0.008)),
    15: ("BtnHudDocking", (0.05, 1.686, 27.982), (0.015, 0.015, 0.008)),
    16: ("GearLever", (-0.133, 1.505, 27.979), (0.02, 0.1, 0.02)),
    18: ("WingLever", (0.129, 1.505, 27.979), (0.02, 0.1, 0.02)),
    19: ("TrimButtons", (-0.021, 1.778, 27.986), (0.04, 0.06, 0.008)),
    20: ("BtnHudOrbit", (-0.024, 1.686, 27.982), (0.015, 0.015, 0.008)),
    28: ("LightMasterAlarmRight", (0.442, 1.93, 27.983), (0.03, 0.015, 0.005)),
    35: ("LightRightWing", (-0.16, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    36: ("LightDynPressure", (-0.19, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    37: ("LightGearSpeed", (-0.22, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    38: ("LightCanard", (-0.25, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    39: ("LightLeftElevon", (-0.28, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    40: ("LightRightElevon", (-0.31, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    41: ("LightLiftLoad", (-0.34, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    42: ("LightOverheat", (-0.37, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    44: ("LightLeftWing", (-0.13, LIGHT_Y, 27.985), (0.02, 0.01, 0.005)),
    45: ("ThrottleLever", (0, 1.36, 27.83), (0.17, 0.03, 0.03)),
    48: ("StrobeSwitch", (-0.023, 1.524, 27.983), (0.01, 0.03, 0.01)),
    49: ("BeaconSwitch", (-0.068, 1.524, 27.983), (0.01, 0.03, 0.01)),
    50: ("NavLightSwitch", (-0.068, 1.488, 27.983), (0.01, 0.03, 0.01)),
}
COCKPIT_GROUPS = 51

# Texture 13 carries the painted instruments.
INSTRUMENT_TEXTURE = 13
COCKPIT_TEXTURES = 13


def cockpit_groups():
    groups = []
    for i in range(COCKPIT_GROUPS):
        if i in COCKPIT_NAMED:
            name, centre, size = COCKPIT_NAMED[i]
        else:
            # Frame and console pieces, spread along the cockpit sill.
            name = "Panel%02d" % i
            centre = (-0.8 + 0.032 * i, 1.25, 27.6)
            size = (0.03, 0.05, 0.4)
        tex = INSTRUMENT_TEXTURE if name == "InstrumentPanel" else 1 + i % (COCKPIT_TEXTURES - 1)
        groups.append((name, 2 if name.startswith("Light") else 1, tex, centre, size))
    return groups


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "data", "Meshes", "Orlaq")
    hdr = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "dovrane", "DovraneMeshGroups.h")
    os.makedirs(out, exist_ok=True)

    exterior = [(name, 1, 1 if i < 6 else 2, centre, size) for i, (name, centre, size) in enumerate(EXTERIOR)]
    write_mesh(os.path.join(out, "dovrane.msh"), exterior,
               [("Hull", (0.9, 0.9, 0.92)), ("Trim", (0.3, 0.3, 0.35))],
               [("Orlaq\\DovraneHull.dds", False), ("Orlaq\\DovraneTrim.dds", False)])

    cockpit = cockpit_groups()
    textures = []
    for t in range(1, COCKPIT_TEXTURES + 1):
        if t == INSTRUMENT_TEXTURE:
            textures.append(("Orlaq\\DovraneVC_instruments.dds", True))
        else:
            textures.append(("Orlaq\\DovraneVC_%02d.dds" % t, False))
    write_mesh(os.path.join(out, "dovraneVC.msh"), cockpit,
               [("Panel", (0.3, 0.33, 0.3)), ("Lamp", (0.9, 0.2, 0.1))], textures)

    write_groups_header(hdr, "the Dovrane's", "dovrane/tools/gen_meshes.py", [
        ("Exterior mesh", "Orlaq\\dovrane", "DovraneGroups", list(enumerate(name for name, _, _ in EXTERIOR)), []),
        ("Virtual-cockpit mesh", "Orlaq\\dovraneVC", "DovraneVCGroups",
         [(i, g[0]) for i, g in enumerate(cockpit) if not g[0].startswith("Panel")],
         [("Texture of the painted instruments, as oapiGetTextureHandle counts (from 1)", "kInstrumentTexture",
           INSTRUMENT_TEXTURE)]),
    ])


if __name__ == "__main__":
    main()
