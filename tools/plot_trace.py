#!/usr/bin/env python3
"""Draws a flight trace of orlaq-sim (--trace) as a PNG: altitude, airspeed,
dynamic pressure and angle of attack against time, one line per vessel.

usage: plot_trace.py TRACE.csv PLOT.png
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PANELS = [
    ("altitude_m", "altitude (m)"),
    ("airspeed_mps", "airspeed (m/s)"),
    ("dynamic_pressure_pa", "dynamic pressure (Pa)"),
    ("aoa_deg", "angle of attack (°)"),
]


def read(path):
    vessels = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            try:
                t = float(row["time_s"])
                values = {key: float(row[key]) for key, _ in PANELS}
            except (KeyError, TypeError, ValueError):
                continue
            series = vessels.setdefault(row.get("vessel", ""), {"t": [], **{k: [] for k, _ in PANELS}})
            series["t"].append(t)
            for key, _ in PANELS:
                series[key].append(values[key])
    return vessels


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    vessels = read(argv[1])
    if not vessels:
        sys.stderr.write("plot_trace.py: no rows in %s\n" % argv[1])
        return 1
    fig, axes = plt.subplots(len(PANELS), 1, sharex=True, figsize=(9, 10))
    for ax, (key, label) in zip(axes, PANELS):
        for name, s in vessels.items():
            ax.plot(s["t"], s[key], label=name, linewidth=1.5)
        ax.set_ylabel(label)
        ax.grid(True, alpha=0.3)
    axes[-1].set_xlabel("simulation time (s)")
    axes[0].legend(loc="upper left")
    fig.suptitle("Flight trace: " + argv[1].replace("\\", "/").split("/")[-1])
    fig.tight_layout()
    fig.savefig(argv[2], dpi=90)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
