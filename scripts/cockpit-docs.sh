#!/bin/sh
# Draws the painted cockpit textures in docs/cockpit/ with the runner's
# `snapshot` command, and their index docs/cockpit.md: the Skivra's
# instrument texture (10) and crew and cargo texture (20) as a default Skivra
# on the runway shows them, and as one on a hot entry shows them once a wing
# has broken, with a cargo aboard and a member out on EVA; the Dovrane's
# instrument texture (13) before and after a take-off, from both seats.
#
#   scripts/cockpit-docs.sh [BUILD_DIR]
#
# BUILD_DIR is the build to use (default: build); it must hold the runner
# and its installation tree (cmake --build --preset default).
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
. "$repo/scripts/docs-lib.sh"
docs_begin cockpit-docs cockpit "${1:-}"

cat > "$index" <<'EOF'
# Cockpit textures

The textures the virtual cockpits paint their instruments into, written by
the runner's `snapshot` command (`NAME-vcK.png`, K the texture's index in
the cockpit mesh) as the vessel's painters left them, all made by
`scripts/cockpit-docs.sh`.

EOF

# snap SCENARIO UNTIL NAME SCRIPT-LINES...: runs the scenario to UNTIL
# seconds with the script's events, the last of which snapshots NAME, and
# moves the cockpit textures into docs/cockpit/. The run's output is kept in
# $work/NAME.txt.
snap() {
    scenario=$1 until=$2 name=$3
    shift 3
    printf '%s\n' "$@" > "$work/$name.script"
    "$sim" run "$scenario" --root "$root" --until "$until" --script "$work/$name.script" --out "$work" \
        > "$work/$name.txt"
    found=0
    for png in "$work/$name"-vc*.png; do
        [ -f "$png" ] || continue
        mv "$png" "$out/"
        found=1
    done
    if [ "$found" = 0 ]; then
        echo "cockpit-docs: $name: no cockpit texture written" >&2
        exit 1
    fi
}

# A Skivra as the bundled runway scenario holds it: full tanks, the default
# crew aboard with the captain selected, empty cargo slots, nothing caught
# in the catalogue yet, 288 K everywhere.
snap "$root/Scenarios/Orlaq/SkivraRunway.scn" 1 skivra-default "1 snapshot skivra-default"

# The hot entry with the bay open: a fuel drum from the catalogue into slot
# 0, Toma Brisk (crew slot 2) out on EVA, then held on the entry path until
# the heat breaks a wing.
sed 's/^  BAY 0 0.0000$/  BAY 1 1.0000/' "$root/Scenarios/Orlaq/SkivraHotEntry.scn" > "$work/entry.scn"
snap "$work/entry.scn" 111.6 skivra-damaged "1 click 78" "1 click 77" "1 click 70" "1 click 70" "2 click 58" \
    "111.6 snapshot skivra-damaged"
for want in "EVA OK - Toma Brisk left the ship" "Wing Broken Due to Excessive Heat"; do
    if ! grep -q "$want" "$work/skivra-damaged.txt"; then
        echo "cockpit-docs: skivra-damaged: the run did not show \"$want\"" >&2
        exit 1
    fi
done

cat >> "$index" <<'EOF'
## Skivra

Instrument texture (10): propellant bars and masses, dynamic pressure, the
payload lamp, lift reference and elevator trim, the four temperature
readouts (°C) and their scales, the two navigation receivers. Crew and
cargo texture (20): the crew list with the selected member, the six cargo
slots with the selected one and its bracket, the catalogue entry and the
days of cabin air.

On the runway (`Orlaq\SkivraRunway`), as loaded:

![instruments](cockpit/skivra-default-vc10.png) ![crew and cargo](cockpit/skivra-default-vc20.png)

On a hot entry (`Orlaq\SkivraHotEntry` with the bay open) at 111.6 s: a
fuel drum from the catalogue in slot 0 (the bracket red), Toma Brisk out on
EVA, a wing broken by the heat; the wing and heat shield readouts red (above
1350 K), the fuselage ones yellow, the temperature markers near the ends of
their scales and the dynamic pressure marker up:

![instruments](cockpit/skivra-damaged-vc10.png) ![crew and cargo](cockpit/skivra-damaged-vc20.png)
EOF

# The Dovrane's cockpit example on the carrier on the runway
# (tools/examples/dovrane_cockpit.txt), its snapshots named dovrane-*: before
# the take-off, in the climb and from the right seat.
sed 's/ snapshot \([a-z]*\)/ snapshot dovrane-\1/' "$repo/tools/examples/dovrane_cockpit.txt" > "$work/dovrane.script"
"$sim" run "$root/Scenarios/Orlaq/DovraneCarrier.scn" --root "$root" --until 92 --script "$work/dovrane.script" \
    --out "$work" > "$work/dovrane.txt"
for shot in preflight climb rightseat; do
    if [ ! -f "$work/dovrane-$shot-vc13.png" ]; then
        echo "cockpit-docs: dovrane-$shot: no cockpit texture written" >&2
        exit 1
    fi
    mv "$work/dovrane-$shot-vc13.png" "$out/"
done

cat >> "$index" <<'EOF'

## Dovrane

Instrument texture (13), the same from both seats: the fuel scale (its
marker yellow from a quarter left, red below the last tenth) with the
kilogram counter under it, the payload lamp (secured, or armed for
release), the lift reference and elevator trim scales, and the dynamic
pressure, hull temperature and heat flux scales. Drawn by
`tools/examples/dovrane_cockpit.txt` on the carrier with the Skivra on its
back (`Orlaq\DovraneCarrier`).

Before the take-off, lights on, the trim held up and the lift reference
held forward for a second each; full tanks, the payload secured:

![pre-flight](cockpit/dovrane-preflight-vc13.png)

Climbing through 300 m at 90 s, trim and lift reference set back, gear on
its way up, release armed; the counter down by the fuel burnt, dynamic
pressure and heat flux up:

![climb](cockpit/dovrane-climb-vc13.png)

From the right seat a second later:

![right seat](cockpit/dovrane-rightseat-vc13.png)
EOF

echo "cockpit-docs: $(ls "$out" | wc -l) pictures in $out, index $index"
