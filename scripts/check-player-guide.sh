#!/bin/sh
# Checks that the committed player's guide is what scripts/player-guide.sh
# makes now: the page itself, byte for byte, and the same set of pictures.
# The guide is made afresh in a temporary folder, removed on exit.
#
#   scripts/check-player-guide.sh [BUILD_DIR]
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$repo/scripts/player-guide.sh" "${1:-$repo/build}" "$fresh" > "$fresh/log" 2>&1 || {
    cat "$fresh/log" >&2
    exit 1
}
status=0
if ! cmp -s "$fresh/Orlaq.html" "$repo/data/Doc/Orlaq.html"; then
    echo "check-player-guide: data/Doc/Orlaq.html is not what scripts/player-guide.sh makes now:" >&2
    diff "$repo/data/Doc/Orlaq.html" "$fresh/Orlaq.html" | head -20 >&2 || true
    status=1
fi
if [ "$(ls "$fresh/Orlaq")" != "$(ls "$repo/data/Doc/Orlaq")" ]; then
    echo "check-player-guide: the pictures in data/Doc/Orlaq/ are not those scripts/player-guide.sh makes" >&2
    status=1
fi
[ "$status" = 0 ] && echo "check-player-guide: data/Doc/ is up to date"
exit "$status"
