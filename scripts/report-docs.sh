#!/bin/sh
# Draws docs/report/ and its page docs/report.md: a run report of the
# carrier launch (--report) and a screenshot of it in headless Chromium,
# the run's plot, and a sweep of 20 hot entries over the pilot's stick with
# its table of outcomes and their plot.
#
#   scripts/report-docs.sh [BUILD_DIR]
#
# BUILD_DIR is the build to use (default: build); chromium must be installed
# (scripts/setup.sh installs it).
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
. "$repo/scripts/docs-lib.sh"
docs_begin report-docs report "${1:-}"
rm -f "$out"/*.md "$out"/*.csv

# The carrier launch in phases, with pictures on the way.
"$sim" run 'Orlaq\DovraneCarrierLaunch' --root "$root" --until 150 \
    --script "$repo/tools/examples/carrier_report.txt" --out "$work/rep" --report "$work/rep" > "$work/rep.txt"
cp "$work/rep/plot.png" "$out/carrier-plot.png"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --host-resolver-rules='MAP * ~NOTFOUND' --user-data-dir="$work/profile" \
    --window-size=1200,3600 --screenshot="$out/carrier-report.png" "file://$work/rep/report.html" 2> /dev/null

# 20 hot entries, the stick held from -0.9 (nose down) to 1 (nose up).
"$sim" sweep --vary PITCH=-0.9:1:0.1 -j 4 --out "$work/sweep" \
    --first 'Right Wing Broken' --first 'Left Wing Broken' --max dynamic_pressure_pa --min altitude_m \
    -- 'Orlaq\SkivraHotEntry' --root "$root" --until 200 \
    --script "$repo/tools/examples/hot_entry_pitch.txt" 2> /dev/null
cp "$work/sweep/outcomes.png" "$out/hot-entry-sweep.png"
cp "$work/sweep/outcomes.csv" "$out/hot-entry-sweep.csv"

{
    cat <<'END'
# Run reports and sweeps

Made by `scripts/report-docs.sh`.

## A run report

`orlaq-sim run ... --report DIR` writes `DIR/report.html`, one page that
opens from disk with nothing beside it: the run (scenario, script, options,
date), the summary with the exit status and the problems, the plot of the
trace, the pictures the script took (`T view`, `T snapshot`) with their
time and name, and the event log in the phases the script named (`T phase
NAME`). The carrier launch of `tools/examples/carrier_report.txt`:

    build/tools/orlaq-sim run 'Orlaq\DovraneCarrierLaunch' --until 150 --script tools/examples/carrier_report.txt --out build/report --report build/report

Its page in headless Chromium (the top of it; the event log follows):

![The carrier launch's report page](report/carrier-report.png)

The plot of its trace (`--plot`, drawn with the panels the trace has
columns for):

![Altitude, airspeed, dynamic pressure, angle of attack and mass of both vessels](report/carrier-plot.png)

## A sweep

Twenty hot entries (`Orlaq\SkivraHotEntry`, 200 s), the pilot's stick held
from the start at `$PITCH` from -0.9 (nose down) to 1 (nose up), four runs at
a time:

    build/tools/orlaq-sim sweep --vary PITCH=-0.9:1:0.1 -j 4 --out build/sweep \
        --first 'Right Wing Broken' --first 'Left Wing Broken' --max dynamic_pressure_pa --min altitude_m \
        -- 'Orlaq\SkivraHotEntry' --until 200 --script tools/examples/hot_entry_pitch.txt

With the nose held down (-0.2 and below) the Skivra dives into the
denser air: both wings break at about 90 s instead of 110 s and it reaches
the ground (the stand-in's ground holds it at about 1 m, sliding on at
over 2 km/s; the dynamic pressure there is in megapascals). At -0.1 and
above it skips along at about 50 km; the more nose-up stick, the deeper
the dip, the higher the dynamic pressure and the sooner the wings go (104 s
at full stick). The trace has no temperature column yet: `--max COLUMN`
takes the peak of one as soon as the trace carries it. The outcomes
(`hot-entry-sweep.csv`):

END
    cat "$work/sweep/outcomes.md"
    cat <<'END'

![The sweep's outcomes against the stick](report/hot-entry-sweep.png)
END
} > "$index"
echo "report-docs: $index and $out"
