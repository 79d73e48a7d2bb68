#!/bin/sh
# scripts/check-layers on the source tree, which must pass, and on small trees
# of its own: a chain passes, a loop fails and is named, also a loop through a
# subfolder or through a header, while tests, fuzz targets and benchmarks are
# not product code.
#
# usage: folder_layers_test.sh SOURCE_DIR
set -eu
source_dir=$1
check=$source_dir/scripts/check-layers
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-layers-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "folder_layers_test: $*" >&2
    exit 1
}

# tree NAME FILE:INCLUDE... makes $work/NAME with each FILE holding #include "INCLUDE".
tree() {
    dir=$work/$1
    shift
    for entry in "$@"; do
        file=$dir/${entry%%:*}
        mkdir -p "$(dirname "$file")"
        printf '#include "%s"\n' "${entry#*:}" >> "$file"
    done
}

passes() { "$check" "$work/$1" 2> "$work/$1.err" || fail "$1: refused: $(cat "$work/$1.err")"; }

# fails NAME EXPECTED: the check refuses the tree and names EXPECTED.
fails() {
    if "$check" "$work/$1" 2> "$work/$1.err"; then fail "$1: a loop passed"; fi
    grep -qF -- "$2" "$work/$1.err" || fail "$1: no \"$2\" in: $(cat "$work/$1.err")"
}

"$check" "$source_dir" || fail "the source tree has a loop"

tree chain app/main.cc:display/show.h display/show.cc:store/load.h display/show.cc:app/run/end.h \
    store/load.cc:app/run/end.h app/run/end.cc:base/text.h app/run/end.cc:console/console.h
passes chain

tree pair display/show.cc:app/run/end.h app/run/end.h:display/show.h
fails pair "display -> app/run (display/show.cc:1)"

tree subfolder app/main.cc:app/run/end.h app/run/end.cc:app/main.h
fails subfolder "app/run -> app (app/run/end.cc:1)"

tree three app/main.cc:display/show.h display/show.cc:store/load.h store/load.cc:app/names.h
fails three "store -> app (store/load.cc:1)"

tree outside app/main.cc:display/show.h display/show_test.cc:app/main.h \
    tests/end_to_end.cc:app/main.h fuzz/target.cc:display/show.h bench/run.cc:app/main.h
passes outside
echo "folder_layers_test: ok"
