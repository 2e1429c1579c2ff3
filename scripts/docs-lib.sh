# The set-up the scripts that draw pictures share; sourced, not run.
#
# docs_tools NAME [BUILD_DIR] sets sim (the runner), root (its installation
# tree) and work (a scratch folder removed on exit); it stops with a message
# when the build holds no runner.
#
# docs_begin NAME FOLDER [BUILD_DIR] does the same and sets out (docs/FOLDER,
# emptied of PNGs) and index (docs/FOLDER.md).
docs_tools() {
    name=$1
    build=${2:-$repo/build}
    sim=$build/tools/orlaq-sim
    root=$build/root
    if [ ! -x "$sim" ] || [ ! -d "$root/Scenarios/Orlaq" ]; then
        echo "$name: no runner and installation tree in $build (build it first)" >&2
        exit 2
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

docs_begin() {
    docs_tools "$1" "${3:-}"
    out=$repo/docs/$2
    index=$repo/docs/$2.md
    mkdir -p "$out"
    rm -f "$out"/*.png
}
