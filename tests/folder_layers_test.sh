#!/bin/sh
# scripts/check-layers on the source tree, which must pass, and on small trees
# of its own, each with a layer list: a chain down the list passes; an include
# against it, a folder missing from it, a loop between sub-folders and a list
# that runs in a loop fail and are named; tests, fuzz targets and benchmarks
# are not product code.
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

# The layer list every small tree gets in its HACKING.md.
layers='<!-- layers -->
    app      -> display, run, base
    display  -> run, base
    run      -> base
    base     ->
    tools    -> tools/set, tools/text, display/cut.h, base
    tools/set  -> tools/text, base
    tools/text -> base
<!-- /layers -->'

# tree NAME FILE:INCLUDE... makes $work/NAME with each FILE holding #include "INCLUDE".
tree() {
    dir=$work/$1
    shift
    mkdir -p "$dir"
    printf '# Hacking\n\n%s\n' "$layers" > "$dir/HACKING.md"
    for entry in "$@"; do
        file=$dir/${entry%%:*}
        mkdir -p "$(dirname "$file")"
        printf '#include "%s"\n' "${entry#*:}" >> "$file"
    done
}

passes() { "$check" "$work/$1" 2> "$work/$1.err" || fail "$1: refused: $(cat "$work/$1.err")"; }

# fails NAME EXPECTED: the check refuses the tree and names EXPECTED.
fails() {
    if "$check" "$work/$1" 2> "$work/$1.err"; then fail "$1: passed"; fi
    grep -qF -- "$2" "$work/$1.err" || fail "$1: no \"$2\" in: $(cat "$work/$1.err")"
}

"$check" "$source_dir" || fail "the source tree breaks its layers"

tree chain app/main.cc:display/show.h display/show.cc:run/end.h run/end.cc:base/text.h \
    tools/pack.cc:tools/set/pack.h tools/pack.cc:display/cut.h \
    tools/set/pack.cc:tools/text/line.h tools/text/line.cc:base/text.h
passes chain

# Against the order: upward, or skipping to a header the line does not name.
tree upward display/show.cc:run/end.h run/end.cc:display/show.h
fails upward "run may not include display/show.h (run/end.cc:1)"

tree header tools/pack.cc:display/cut.h tools/pack.cc:display/show.h
fails header "tools may not include display/show.h (tools/pack.cc:2)"

tree sideways tools/pack.cc:run/end.h
fails sideways "tools may not include run/end.h (tools/pack.cc:1)"

tree unlisted app/main.cc:extra/thing.h extra/thing.cc:base/text.h
fails unlisted "extra/ is not in HACKING.md's layer list"

# Sub-folders with lines of their own keep to them: nothing reaches up to the
# folder around them, nor across against the order.
tree sub_up tools/main.cc:tools/set/pack.h tools/set/pack.cc:tools/command.h
fails sub_up "tools/set may not include tools/command.h (tools/set/pack.cc:1)"

tree sub_across tools/set/pack.cc:tools/text/line.h tools/text/line.cc:tools/set/pack.h
fails sub_across "tools/text may not include tools/set/pack.h (tools/text/line.cc:1)"

# A loop inside a layer, between sub-folders without lines of their own.
tree inner app/run/end.cc:app/show/window.h app/show/window.cc:app/run/end.h
fails inner "app/run -> app/show (app/run/end.cc:1)"

tree outside app/main.cc:display/show.h display/show_test.cc:app/main.h \
    tests/end_to_end.cc:app/main.h fuzz/target.cc:display/show.h bench/run.cc:app/main.h
passes outside

# A list that runs in a loop is refused even where no include follows it.
tree listloop base/text.cc:base/text.h
sed -i 's/    base     ->/    base     -> app/' "$work/listloop/HACKING.md"
fails listloop "layer list runs in a loop"
echo "folder_layers_test: ok"
