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
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from msh import write_groups_header, write_mesh  # noqa: E402


# Exterior mesh: group index -> (label, centre, size). The hinge lines of the
# animations run along the edges of the moving parts.
EXTERIOR = [
    ("Fuselage", (0, 0, 0), (4.6, 2.4, 22.0)),
    ("UpperFuselage", (0, 1.4, 4.0), (2.4, 0.8, 6.0)),
    ("BayDoorRight", (0.85, 0.4, -1.7), (1.7, 0.1, 5.0)),
    ("BayDoorLeft", (-0.85, 0.4, -1.7), (1.7, 0.1, 5.0)),
    # The mesh stands with the gear up: the legs lie forward of their hinges
    # in the belly and swing down as the gear deploys.
    ("MainGearLegLeft", (-2.26, -0.95, -2.6), (0.3, 0.3, 1.7)),
    ("MainGearLegRight", (2.26, -0.95, -2.6), (0.3, 0.3, 1.7)),
    ("NoseGearLeg", (0, -0.65, 7.13), (0.25, 0.25, 2.0)),
    ("NoseGearDoorLeft", (-0.15, -1.17, 6.6), (0.3, 0.05, 1.0)),
    ("MainGearDoorRightInner", (1.9, -1.22, -3.4), (0.3, 0.05, 1.6)),
    ("FinLeft", (-2.9, 1.6, -9.6), (0.2, 2.2, 1.8)),
    ("FinRight", (2.9, 1.6, -9.6), (0.2, 2.2, 1.8)),
    ("ElevonRight", (3.2, -0.55, -11.2), (1.8, 0.12, 0.8)),
    ("ElevonLeft", (-3.2, -0.55, -11.2), (1.8, 0.12, 0.8)),
    ("MainGearDoorRightOuter", (2.62, -1.22, -3.4), (0.3, 0.05, 1.6)),
    ("MainGearDoorLeftOuter", (-2.62, -1.22, -3.4), (0.3, 0.05, 1.6)),
    ("MainGearDoorLeftInner", (-1.9, -1.22, -3.4), (0.3, 0.05, 1.6)),
    ("NoseGearDoorRight", (0.15, -1.17, 6.6), (0.3, 0.05, 1.0)),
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

    exterior = [(label, 1 if i != 1 else 2, 1 if i in (0, 1) else 2, centre, size)
                for i, (label, centre, size) in enumerate(EXTERIOR)]
    write_mesh(os.path.join(out, "Skivra.msh"), exterior,
               [("Hull", (0.85, 0.85, 0.88)), ("Tiles", (0.15, 0.15, 0.17))],
               [("Orlaq\\SkivraHull.dds", False), ("Orlaq\\SkivraTiles.dds", False)])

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
        ("Exterior mesh", "Orlaq\\Skivra", "SkivraGroups", list(enumerate(label for label, _, _ in EXTERIOR)), []),
        ("Virtual-cockpit mesh", "Orlaq\\SkivraVC", "SkivraVCGroups", sorted((i, g[0]) for i, g in COCKPIT_NAMED.items()),
         [("Textures painted at run time, as oapiGetTextureHandle counts (from 1)", "kInstrumentTexture",
           INSTRUMENT_TEXTURE), ("", "kCrewCargoTexture", CREW_CARGO_TEXTURE)]),
    ])


if __name__ == "__main__":
    main()
