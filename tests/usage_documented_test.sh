#!/bin/sh
# vesk-data(1) as the program has it: the manual page's SYNOPSIS is the
# usage that vesk-data --help writes (each command with its options, from
# the command's own table), line for line.
#
# usage: usage_documented_test.sh SOURCE_DIR VESK_DATA
set -eu
source_dir=$1
program=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-usage-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

"$program" --help | awk '/^$/ { exit } { sub(/^(usage:)? +/, ""); print }' > "$work/usage"
LC_ALL=C groff -man -Tascii -P -cbou "$source_dir/man/vesk-data.1" |
    sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' | sed -e '1d' -e '$d' -e 's/^ *//' -e '/^$/d' |
    grep -v '^vesk-data COMMAND --help$' > "$work/synopsis"
if ! diff "$work/usage" "$work/synopsis" > "$work/diff"; then
    echo "usage_documented: vesk-data(1)'s SYNOPSIS is not vesk-data's usage (< program, > page):" >&2
    cat "$work/diff" >&2
    status=1
fi
exit $status
