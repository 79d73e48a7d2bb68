#!/bin/sh
# The manual pages as the C locale shows them: their sources are ASCII (groff
# escapes for everything else), groff renders them without a warning, and
# what an ASCII terminal shows is what a UTF-8 one shows, but for the forms
# groff gives the typographic characters there (the hyphen and the curly
# double quotes as - and "). A glyph with no ASCII form would be dropped in
# the C locale; this fails on it.
#
# usage: man_pages_render_test.sh SOURCE_DIR
set -eu
source_dir=$1
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "man_pages_render: $*" >&2
    status=1
}

for page in "$source_dir"/man/*.[1-9]; do
    name=$(basename "$page")
    if LC_ALL=C grep -n '[^ -~	]' "$page" > "$work/raw"; then
        fail "$name holds bytes that are not ASCII:"
        cat "$work/raw" >&2
    fi
    for device in ascii utf8; do
        groff -ww -man -T"$device" -P -cbou "$page" > "$work/$device" 2> "$work/$device.warnings" ||
            fail "groff -T$device failed on $name"
        if [ -s "$work/$device.warnings" ]; then
            fail "groff -T$device warns on $name:"
            cat "$work/$device.warnings" >&2
        fi
    done
    sed -e 's/‐/-/g' -e 's/“/"/g' -e 's/”/"/g' "$work/utf8" > "$work/utf8-as-ascii"
    diff "$work/utf8-as-ascii" "$work/ascii" > "$work/diff" ||
        { fail "$name reads otherwise in the C locale (< UTF-8, > ASCII):"; cat "$work/diff" >&2; }
done
exit $status
