#!/bin/sh
# Makes the player's guide, data/Doc/Orlaq.html with its pictures in
# data/Doc/Orlaq/, from the project's own sources and pictures: the
# vessels' views from docs/gallery/ (scripts/gallery.sh), the cockpit
# panels with their painted areas outlined and listed by the runner's
# `areas` command, views of the carrier launch flown by
# tools/examples/carrier_launch.txt, and the page itself written by
# scripts/player_guide.py from the class files, key handlers, cockpit area
# lists and scenarios.
#
#   scripts/player-guide.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR is the build to use (default: build); it must hold the runner
# and its installation tree (cmake --build --preset default). OUT_DIR
# (default: data/Doc) is where Orlaq.html and Orlaq/ go; a test writes the
# guide into a folder of its own and compares it with the committed one.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
. "$repo/scripts/docs-lib.sh"
docs_tools player-guide "${1:-}"
out=${2:-$repo/data/Doc}
pics=$out/Orlaq
mkdir -p "$pics"
rm -f "$pics"/*.png

# run SCENARIO UNTIL SCRIPT-FILE LOG: a run whose problems stop the guide.
run() {
    if ! "$sim" run "$1" --root "$root" --until "$2" --script "$3" --out "$work" > "$4" 2>&1; then
        cat "$4" >&2
        echo "player-guide: the run of $1 failed" >&2
        exit 1
    fi
}

# The painted areas of both cockpits as the vessels first paint them on the
# runway, each line of the listing marked with the vessel's class.
: > "$work/areas.txt"
for v in Skivra Dovrane; do
    printf '0 cockpit vc\n0.1 areas %s\n' "$(echo $v | tr 'A-Z' 'a-z')" > "$work/areas.script"
    run "$root/Scenarios/Orlaq/${v}Runway.scn" 0.2 "$work/areas.script" "$work/$v.log"
    grep ': area ' "$work/$v.log" | sed "s/^/$v /" >> "$work/areas.txt"
done
mv "$work"/*-areas-vc*.png "$pics/"

# The carrier launch: the example's events with views taken between them.
{
    sed -e 's/ *#.*//' -e '/^$/d' "$repo/tools/examples/carrier_launch.txt"
    printf '%s\n' "15 view launch-roll DV-01 300 12 90" "90.6 view launch-release DV-01 200 15 110" \
        "96 view launch-away SK-01 120 10 45"
} | sort -n -s -k1,1 > "$work/launch.script"
run "$root/Scenarios/Orlaq/DovraneCarrierLaunch.scn" 96.1 "$work/launch.script" "$work/launch.log"
for v in roll release away; do mv "$work/launch-$v-view.png" "$pics/launch-$v.png"; done

# The vessels and cockpits as the gallery shows them.
for g in skivra-front-left dovrane-front-left tarsel-front pelmora-shells-1 quorvane-front carrier-skivra \
    skivra-quorvane skivra-cockpit skivra-cockpit-right dovrane-cockpit-0 dovrane-cockpit-0-panel; do
    if [ ! -f "$repo/docs/gallery/$g.png" ]; then
        echo "player-guide: docs/gallery/$g.png is missing (scripts/gallery.sh draws it)" >&2
        exit 1
    fi
    cp "$repo/docs/gallery/$g.png" "$pics/"
done

python3 "$repo/scripts/player_guide.py" "$repo" "$work/areas.txt" "$out/Orlaq.html"
echo "player-guide: $out/Orlaq.html with $(ls "$pics" | wc -l) pictures in $pics"
