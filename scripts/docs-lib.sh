# The set-up the scripts that draw pictures into docs/ share; sourced, not
# run. docs_begin NAME FOLDER [BUILD_DIR] sets sim (the runner), root (its
# installation tree), out (docs/FOLDER, emptied of PNGs), index
# (docs/FOLDER.md) and work (a scratch folder removed on exit); it stops with
# a message when the build holds no runner.
docs_begin() {
    name=$1
    build=${3:-$repo/build}
    sim=$build/tools/orlaq-sim
    root=$build/root
    out=$repo/docs/$2
    index=$repo/docs/$2.md
    if [ ! -x "$sim" ] || [ ! -d "$root/Scenarios/Orlaq" ]; then
        echo "$name: no runner and installation tree in $build (build it first)" >&2
        exit 2
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$out"
    rm -f "$out"/*.png
}
