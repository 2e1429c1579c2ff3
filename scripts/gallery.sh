#!/bin/sh
# Draws the gallery of views in docs/gallery/ with the runner's `view`
# command, and its index docs/gallery.md: every vessel from three sides, the
# Skivra's gear and bay at 0, 0.5 and 1, its control surfaces and speed
# brake, a Skivra that has lost an elevon to the heat, the Pelmora's shells
# opening, the Dovrane's gear and wings, the Skivra on the Dovrane's back,
# and the Skivra's and the Dovrane's cockpits with their painted panels.
#
#   scripts/gallery.sh [BUILD_DIR]
#
# BUILD_DIR is the build to use (default: build); it must hold the runner
# and its installation tree (cmake --build --preset default).
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
. "$repo/scripts/docs-lib.sh"
docs_begin gallery gallery "${1:-}"

cat > "$index" <<'EOF'
# Gallery

Views drawn by the runner's `view` command (`orlaq-sim run ... --script`
with `T view NAME [VESSEL] [AZIMUTH ELEVATION [DISTANCE]]` from outside, `T
view NAME [VESSEL] cockpit [AZIMUTH ELEVATION [FOV]]` from the pilot's seat),
all made by `scripts/gallery.sh`. Each picture shows the vessel as the host
holds it at that moment: every group where its animations put it, hidden
groups left out, attached vessels in place, the cockpit panels as the
vessel last painted them.

EOF

# A vessel in a 300 km orbit, alone: orbit_scenario FILE CLASS NAME LINES...
orbit_scenario() {
    file=$1 class=$2 name=$3
    shift 3
    {
        printf 'BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51982.6685767396\nEND_ENVIRONMENT\n'
        printf 'BEGIN_FOCUS\n  Ship %s\nEND_FOCUS\nBEGIN_SHIPS\n%s:%s\n' "$name" "$name" "$class"
        printf '  STATUS Orbiting Earth\n  RPOS 6671010.000 0.000 0.000\n  RVEL 0.0000 0.0000 7729.8900\n'
        printf '  AROT 0.000 0.000 0.000\n'
        for line in "$@"; do printf '  %s\n' "$line"; done
        printf 'END\nEND_SHIPS\n'
    } > "$work/$file"
}

# shoot SCENARIO UNTIL SCRIPT-LINES: runs the scenario to UNTIL seconds with
# the script's events and moves every view it draws into the gallery.
shoot() {
    scenario=$1 until=$2
    shift 2
    printf '%s\n' "$@" > "$work/script.txt"
    rm -rf "$work/views"
    case $scenario in
        */*) ;;
        *) scenario=$work/$scenario ;;
    esac
    if ! "$sim" run "$scenario" --root "$root" --until "$until" --script "$work/script.txt" \
        --out "$work/views" > "$work/run.log" 2>&1; then
        cat "$work/run.log" >&2
        echo "gallery: the run of $scenario failed" >&2
        exit 1
    fi
    for png in "$work/views"/*-view.png; do
        mv "$png" "$out/$(basename "$png" -view.png).png"
    done
}

# caption TITLE IMAGE...: a section of the index showing the images.
caption() {
    printf '## %s\n\n' "$1" >> "$index"
    shift
    for image in "$@"; do
        printf '![%s](gallery/%s.png)\n' "$image" "$image" >> "$index"
    done
    printf '\n' >> "$index"
}

# note TEXT: a line under the last section's images.
note() {
    printf '%s\n\n' "$1" >> "$index"
}

crew='UMMUCREW Capt-Oren_Vale-41-65-74'

# The Skivra, gear up and bay closed, from three sides.
orbit_scenario skivra.scn Skivra SK "GEAR 0 0.0000" "BAY 0 0.0000" "$crew"
shoot skivra.scn 0.02 "0 view skivra-front-left 315 20 42" "0 view skivra-rear-right 140 18 42" \
    "0 view skivra-below 60 -40 42"
caption "Skivra: from the front left, the rear right and below" skivra-front-left skivra-rear-right skivra-below

# Its gear and bay doors at 0, 0.5 and 1: the doors open in the first
# quarter of the gear's travel and the legs swing down after them; the left
# bay door moves over 0 to 0.95 of the bay's travel, the right one over
# 0.05 to 1.
for p in 0 0.5 1; do
    case $p in 0) s=0 ;; 1) s=1 ;; *) s=3 ;; esac
    orbit_scenario "skivra-$p.scn" Skivra SK "GEAR $s $p" "BAY $s $p" "$crew"
    shoot "skivra-$p.scn" 0.02 "0 view skivra-bay-$p 125 35 40" "0 view skivra-gear-$p 110 -18 36"
done
caption "Skivra: bay doors at 0, 0.5 and 1" skivra-bay-0 skivra-bay-0.5 skivra-bay-1
note "Each bay door swings up and out about its hinge line low on the hull side; the left one moves over 0 to 0.95 of the travel, the right one over 0.05 to 1."
caption "Skivra: gear at 0, 0.5 and 1" skivra-gear-0 skivra-gear-0.5 skivra-gear-1
note "The gear doors swing down about their outer and inner edges in the first quarter; then the legs, stored retracted, swing down about their hinges to stand the wheels on the touchdown plane."

# Control surfaces at full deflection, the aerodynamic controls on, beside
# the neutral view from behind: pitch up raises both elevons' trailing
# edges, yaw right turns both fins' trailing edges to the right, bank right
# raises the right elevon's trailing edge and lowers the left one's.
orbit_scenario skivra-controls.scn Skivra SK "GEAR 0 0.0000" "BAY 0 0.0000" "AERO 7" "$crew"
shoot skivra-controls.scn 6.5 "0 view skivra-neutral 180 22 44" "0 stick 1 0 0" "1.5 view skivra-pitch-up 180 3 40" \
    "1.5 stick 0 1 0" "4 view skivra-yaw-right 180 22 44" \
    "4 stick 0 0 1" "6.5 view skivra-bank-right 180 3 40"
caption "Skivra: neutral, pitch up, yaw right and bank right at full deflection" skivra-neutral skivra-pitch-up \
    skivra-yaw-right skivra-bank-right

# The speed brake fully out: both elevons' trailing edges rise and the fins
# toe apart.
set --
for t in 0 0.2 0.4 0.6 0.8 1 1.2 1.4 1.6 1.8; do set -- "$@" "$t key 48"; done
shoot skivra-controls.scn 3 "$@" "3 view skivra-speed-brake 180 22 44" "3 view skivra-speed-brake-side 110 8 40"
caption "Skivra: speed brake fully out (B ten times)" skivra-speed-brake skivra-speed-brake-side

# A Skivra held on a hot entry: at 110 s the heat breaks its right wing and
# takes an elevon with it; the broken elevon's group is hidden.
shoot "$root/Scenarios/Orlaq/SkivraHotEntry.scn" 110.5 "110.5 view skivra-elevon-lost 180 3 40" \
    "110.5 view skivra-elevon-lost-above 150 30 40"
caption "Skivra: an elevon lost to the heat on entry" skivra-elevon-lost skivra-elevon-lost-above
note "The right wing has broken: the elevon group at negative x (group 12) is hidden."

# A payload in the open bay: the Quorvane on the payload point.
sed 's/^  BAY 0 0.0000$/  BAY 1 1.0000/' "$root/Scenarios/Orlaq/SkivraQuorvane.scn" > "$work/skivra-quorvane.scn"
shoot skivra-quorvane.scn 0.02 "0 view skivra-quorvane 125 40 36"
caption "Skivra: the Quorvane on the payload point in the open bay" skivra-quorvane

# The Dovrane: gear down and wings spread, from three sides.
orbit_scenario dovrane.scn Dovrane DV "GEAR 1 1.0000" "WING 1 1.0000"
shoot dovrane.scn 0.02 "0 view dovrane-front-left 320 18 80" "0 view dovrane-rear-right 145 20 80" \
    "0 view dovrane-below 60 -35 80"
caption "Dovrane: from the front left, the rear right and below" dovrane-front-left dovrane-rear-right dovrane-below

# Its gear retracting: at 0.5 the legs are on their way up and the bogies
# turned, at 0 all is in and the doors are shut; its outer wings at 1
# (spread) and 0 (folded down).
for p in 0.5 0; do
    case $p in 0) s=0 ;; *) s=2 ;; esac
    orbit_scenario "dovrane-gear-$p.scn" Dovrane DV "GEAR $s $p" "WING 1 1.0000"
    shoot "dovrane-gear-$p.scn" 0.02 "0 view dovrane-gear-$p 115 -12 62"
done
orbit_scenario dovrane-wings.scn Dovrane DV "GEAR 0 0.0000" "WING 0 0.0000"
shoot dovrane-wings.scn 0.02 "0 view dovrane-wings-folded 180 10 70"
caption "Dovrane: gear at 0.5 and 0, outer wings folded" dovrane-gear-0.5 dovrane-gear-0 dovrane-wings-folded
note "The main legs swing aft into the engine box and the doors close under them; the nose strut folds aft; the outer wing panels droop 65 degrees about their root lines."

# The Skivra on the Dovrane's back, on the runway.
shoot "$root/Scenarios/Orlaq/DovraneCarrier.scn" 0.02 "0 view carrier-skivra 300 20 95" \
    "0 view carrier-skivra-side 100 8 75"
caption "The Skivra on the Dovrane's back" carrier-skivra carrier-skivra-side

# The launch stack's three vessels.
orbit_scenario tarsel.scn Tarsel TS
shoot tarsel.scn 0.02 "0 view tarsel-front 45 20 5" "0 view tarsel-rear 150 20 5" "0 view tarsel-side 90 -20 5"
caption "Tarsel: from the front, the rear and the side" tarsel-front tarsel-rear tarsel-side
orbit_scenario quorvane.scn Quorvane QV
shoot quorvane.scn 0.02 "0 view quorvane-front 40 20 10" "0 view quorvane-rear 150 25 10" \
    "0 view quorvane-side 90 -20 10"
caption "Quorvane: from the front, the rear and the side" quorvane-front quorvane-rear quorvane-side
orbit_scenario pelmora.scn Pelmora PM "SHELLS 0 0.0000"
shoot pelmora.scn 0.02 "0 view pelmora-front 40 20 5" "0 view pelmora-rear 150 25 5" "0 view pelmora-side 90 -20 5"
caption "Pelmora: from the front, the rear and the side" pelmora-front pelmora-rear pelmora-side

# The Pelmora's shells opening on K: they part along the axis over the first
# three quarters of the travel (20 s in all), then the four slats slide
# aside.
shoot pelmora.scn 21 "0 key 37" "7.5 view pelmora-shells-0.375 120 30 5" "15 view pelmora-shells-0.75 120 30 5" \
    "18 view pelmora-shells-0.9 120 30 5" "21 view pelmora-shells-1 120 30 5"
caption "Pelmora: shells opening (0.375, 0.75, 0.9, 1)" pelmora-shells-0.375 pelmora-shells-0.75 pelmora-shells-0.9 \
    pelmora-shells-1

# The cockpits on the runway, each loaded in the virtual cockpit so that its
# panels are painted every frame.
shoot "$root/Scenarios/Orlaq/SkivraRunway.scn" 0.5 "0 cockpit vc" "0.4 view skivra-cockpit cockpit 0 -20" \
    "0.4 view skivra-cockpit-left cockpit -40 -37 20" "0.4 view skivra-cockpit-right cockpit 33 -27 32"
caption "Skivra: the cockpit on the runway, the left and the right console" skivra-cockpit skivra-cockpit-left \
    skivra-cockpit-right
note "From the pilot's seat: the two MFDs under the glare shield and the HUD glass above it; on the left console the crew and cargo panel (texture 20: the crew aboard, the cargo slots, the days of air), on the right console the instrument panel (texture 10: propellant, dynamic pressure, temperatures, lift and trim, the navigation radios) behind its buttons. The stand-in draws no MFD displays, so their screens stay dark."
shoot "$root/Scenarios/Orlaq/DovraneRunway.scn" 1 "0 cockpit vc" "0 vc 0" "0.4 view dovrane-cockpit-0 cockpit 0 -15" \
    "0.4 view dovrane-cockpit-0-panel cockpit 30 -23 18" "0.5 vc 1" "0.9 view dovrane-cockpit-1 cockpit 0 -15"
caption "Dovrane: the cockpit from the left seat, its instrument panel, and from the right seat" dovrane-cockpit-0 \
    dovrane-cockpit-0-panel dovrane-cockpit-1
note "The instrument panel (texture 13: lift, trim, fuel, dynamic pressure, temperature and flux) stands between the two middle MFDs, where both pilots see it."

echo "gallery: $(ls "$out"/*.png | wc -l) views in $out, index in $index"
