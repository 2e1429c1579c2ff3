#!/usr/bin/env python3
"""Draws a flight trace of orlaq-sim (--trace) as a PNG, one line per vessel
against time. A trace of the usual columns shows altitude, airspeed, dynamic
pressure and angle of attack; a trace of chosen columns (--trace-columns)
shows each of its number columns, at most eight. An empty field (a quantity
without a value then) is a gap in its line.

usage: plot_trace.py TRACE.csv PLOT.png
"""
import csv
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

USUAL = ["altitude_m", "airspeed_mps", "dynamic_pressure_pa", "aoa_deg"]
NOT_PLOTTED = {"time_s", "vessel", "status"}
MAX_PANELS = 8
LABELS = {"_mps": "m/s", "_m": "m", "_deg": "°", "_pa": "Pa", "_kg": "kg"}


def label(column):
    for suffix, unit in LABELS.items():
        if column.endswith(suffix):
            return "%s (%s)" % (column[: -len(suffix)].replace("_", " "), unit)
    return column.replace("_", " ")


def number(text):
    try:
        x = float(text)
    except (TypeError, ValueError):
        return math.nan
    return x if math.isfinite(x) else math.nan


def panels_of(header):
    if all(c in header for c in USUAL) and len(header) > MAX_PANELS:
        return USUAL
    return [c for c in header if c not in NOT_PLOTTED][:MAX_PANELS]


def read(path):
    vessels = {}
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        panels = panels_of(reader.fieldnames or [])
        for row in reader:
            t = number(row.get("time_s"))
            if math.isnan(t):
                continue
            series = vessels.setdefault(row.get("vessel") or "", {"t": [], **{k: [] for k in panels}})
            series["t"].append(t)
            for key in panels:
                series[key].append(number(row.get(key)))
    return panels, vessels


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    panels, vessels = read(argv[1])
    if not vessels or not panels:
        sys.stderr.write("plot_trace.py: no rows or no columns to plot in %s\n" % argv[1])
        return 1
    fig, axes = plt.subplots(len(panels), 1, sharex=True, figsize=(9, max(4, 2.5 * len(panels))), squeeze=False)
    axes = [a[0] for a in axes]
    for ax, key in zip(axes, panels):
        for name, s in vessels.items():
            ax.plot(s["t"], s[key], label=name, linewidth=1.5)
        ax.set_ylabel(label(key))
        ax.grid(True, alpha=0.3)
    axes[-1].set_xlabel("simulation time (s)")
    axes[0].legend(loc="upper left")
    fig.suptitle("Flight trace: " + argv[1].replace("\\", "/").split("/")[-1])
    fig.tight_layout(rect=(0, 0, 1, 0.98))
    fig.savefig(argv[2], dpi=90)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
