#!/usr/bin/env python3
"""Draws a flight trace of orlaq-sim (--trace) as a PNG: against time, one
line per vessel, a panel for each of altitude, airspeed, dynamic pressure,
angle of attack, temperatures, mass and propellant, and g-load that the
trace has columns for.

usage: plot_trace.py TRACE.csv PLOT.png
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# The panels: label, and what picks a column for it (several columns may
# share a panel, as the temperatures do).
PANELS = [
    ("altitude (m)", lambda c: c == "altitude_m"),
    ("airspeed (m/s)", lambda c: c == "airspeed_mps"),
    ("dynamic pressure (Pa)", lambda c: c == "dynamic_pressure_pa"),
    ("angle of attack (°)", lambda c: c == "aoa_deg"),
    ("temperature", lambda c: "temp" in c),
    ("mass (kg)", lambda c: c == "mass_kg" or "propellant" in c or "fuel" in c),
    ("g-load", lambda c: c.startswith("g_") or "gload" in c or "g_load" in c),
]


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def read(path):
    """The trace's panels that have columns, and its rows by vessel."""
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        columns = reader.fieldnames or []
        panels = []
        for label, picks in PANELS:
            cols = [c for c in columns if picks(c)]
            if cols:
                panels.append((label, cols))
        vessels = {}
        for row in reader:
            t = number(row.get("time_s"))
            if t is None:
                continue
            series = vessels.setdefault(row.get("vessel") or "", {})
            for _, cols in panels:
                for c in cols:
                    v = number(row.get(c))
                    if v is not None:
                        pts = series.setdefault(c, ([], []))
                        pts[0].append(t)
                        pts[1].append(v)
    return panels, vessels


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    panels, vessels = read(argv[1])
    if not vessels or not panels:
        sys.stderr.write("plot_trace.py: no rows in %s\n" % argv[1])
        return 1
    fig, axes = plt.subplots(len(panels), 1, sharex=True, figsize=(9, 2.5 * len(panels)), squeeze=False)
    axes = [a[0] for a in axes]
    for ax, (label, cols) in zip(axes, panels):
        for name, series in vessels.items():
            for c in cols:
                if c in series:
                    tag = name if len(cols) == 1 else "%s %s" % (name, c)
                    ax.plot(series[c][0], series[c][1], label=tag, linewidth=1.5)
        ax.set_ylabel(label)
        ax.grid(True, alpha=0.3)
        if len(cols) > 1:
            ax.legend(loc="upper left", fontsize="small")
    axes[-1].set_xlabel("simulation time (s)")
    if len(panels[0][1]) == 1:
        axes[0].legend(loc="upper left")
    fig.suptitle("Flight trace: " + argv[1].replace("\\", "/").split("/")[-1])
    fig.tight_layout()
    fig.savefig(argv[2], dpi=90)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
