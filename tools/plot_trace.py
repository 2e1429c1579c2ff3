#!/usr/bin/env python3
"""Draws a flight trace of orlaq-sim (--trace) as a PNG: against time, one
line per vessel, a panel for each of altitude, airspeed, dynamic pressure,
angle of attack, apoapsis and periapsis, temperatures, heat flux, mass and
propellant, and g-load that the trace has columns for. A trace of chosen columns
(--trace-columns) also shows each of its other number columns, at most nine
panels in all. An empty field (a quantity without a value then) is a gap in
its line.

usage: plot_trace.py TRACE.csv PLOT.png [--from T0] [--to T1] [--title TEXT]

--from and --to draw only the rows from T0 to T1 seconds (a phase of the
run); --title replaces the trace's name above the panels.
"""
import csv
import math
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
    ("apsides (m)", lambda c: c in ("apoapsis_alt_m", "periapsis_alt_m")),
    ("temperature", lambda c: "temp" in c),
    ("heat flux (W/m²)", lambda c: c.startswith("heat_flux")),
    ("mass (kg)", lambda c: c == "mass_kg" or "propellant" in c or "fuel" in c),
    ("g-load", lambda c: c.startswith("g_") or "gload" in c or "g_load" in c),
]
# The default trace's columns: with them, only the panels above are drawn.
DEFAULT = ["altitude_m", "latitude_deg", "longitude_deg", "airspeed_mps", "mach", "pitch_deg", "status"]
NOT_PLOTTED = {"time_s", "vessel", "status"}
MAX_PANELS = 9
UNITS = {"_mps": "m/s", "_m": "m", "_deg": "°", "_pa": "Pa", "_kg": "kg"}


def label_of(column):
    for suffix, unit in UNITS.items():
        if column.endswith(suffix):
            return "%s (%s)" % (column[: -len(suffix)].replace("_", " "), unit)
    return column.replace("_", " ")


def number(text):
    try:
        x = float(text)
    except (TypeError, ValueError):
        return math.nan
    return x if math.isfinite(x) else math.nan


def panels_of(columns):
    panels, used = [], set()
    for label, picks in PANELS:
        cols = [c for c in columns if picks(c)]
        if cols:
            panels.append((label, cols))
            used.update(cols)
    if not all(c in columns for c in DEFAULT):
        for c in columns:
            if c not in used and c not in NOT_PLOTTED:
                panels.append((label_of(c), [c]))
    return panels[:MAX_PANELS]


def read(path, t0=-math.inf, t1=math.inf):
    """The trace's panels that have columns, and its rows by vessel from t0
    to t1 seconds, with the last row before t0 and the first after t1, so
    that a window shorter than the trace's interval still has its line:
    for each vessel the times and each column's values (nan where empty)."""
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        panels = panels_of(reader.fieldnames or [])
        columns = [c for _, cols in panels for c in cols]
        rows = {}
        for row in reader:
            t = number(row.get("time_s"))
            if not math.isnan(t):
                rows.setdefault(row.get("vessel") or "", []).append((t, [number(row.get(c)) for c in columns]))
    vessels = {}
    for name, found in rows.items():
        first = max([i for i, (t, _) in enumerate(found) if t <= t0] or [0])
        last = min([i for i, (t, _) in enumerate(found) if t >= t1] or [len(found) - 1])
        window = found[first : last + 1]
        series = vessels[name] = {"t": [t for t, _ in window]}
        for k, c in enumerate(columns):
            series[c] = [values[k] for _, values in window]
    return panels, vessels


def options(words):
    """--from, --to and --title of the words after the two files, or None."""
    got = {"--from": -math.inf, "--to": math.inf, "--title": None}
    if len(words) % 2:
        return None
    for key, value in zip(words[::2], words[1::2]):
        if key not in got:
            return None
        if key == "--title":
            got[key] = value
        else:
            got[key] = number(value)
            if math.isnan(got[key]):
                return None
    return got


def main(argv):
    opts = options(argv[3:]) if len(argv) >= 3 else None
    if opts is None:
        sys.stderr.write(__doc__)
        return 2
    panels, vessels = read(argv[1], opts["--from"], opts["--to"])
    if not vessels or not panels:
        sys.stderr.write("plot_trace.py: no rows or no columns to plot in %s\n" % argv[1])
        return 1
    fig, axes = plt.subplots(len(panels), 1, sharex=True, figsize=(9, max(4, 2.5 * len(panels))), squeeze=False)
    axes = [a[0] for a in axes]
    for ax, (label, cols) in zip(axes, panels):
        for k, (name, series) in enumerate(vessels.items()):
            for j, c in enumerate(cols):
                if all(math.isnan(x) for x in series[c]):
                    continue
                tag = name if len(cols) == 1 else "%s %s" % (name, c)
                # A vessel keeps its colour in every panel, also where
                # another has no value to draw.
                style = {"color": "C%d" % (k % 10)} if len(cols) == 1 else {}
                ax.plot(series["t"], series[c], label=tag, linewidth=1.5, **style)
        ax.set_ylabel(label)
        ax.grid(True, alpha=0.3)
        if len(cols) > 1:
            ax.legend(loc="upper left", fontsize="small")
    axes[-1].set_xlabel("simulation time (s)")
    if len(panels[0][1]) == 1:
        axes[0].legend(loc="upper left")
    fig.suptitle(opts["--title"] or "Flight trace: " + argv[1].replace("\\", "/").split("/")[-1])
    fig.tight_layout()
    fig.savefig(argv[2], dpi=90)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
