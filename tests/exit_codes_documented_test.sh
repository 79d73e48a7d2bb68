#!/bin/sh
# The exit codes as the user reads them: the README and vesk300(6) each name
# every runtime error code that base/io_status.h defines, and no other, and
# both give 255 for Ctrl-C. The source manual pages read as they are: no
# @NAME@ is left for a build to fill in.
#
# usage: exit_codes_documented_test.sh SOURCE_DIR
set -eu
source_dir=$1
status=0

fail() {
    echo "exit_codes_documented: $*" >&2
    status=1
}

defined=$(sed -n 's/^inline constexpr std::uint16_t [A-Za-z]* = \([0-9]*\);$/\1/p' \
    "$source_dir/base/io_status.h" | sort -n | tr '\n' ' ')
[ -n "$defined" ] || fail "no codes found in base/io_status.h"

# README: "NNN is the code (2 a file missing, 3 ..., 101 ...)".
in_readme=$(tr '\n' ' ' < "$source_dir/README.md" |
    sed -n 's/.*NNN *is the code (\([^)]*\)).*/\1/p' |
    tr ',' '\n' | sed -n 's/^ *\([0-9][0-9]*\) .*/\1/p' | sort -n | tr '\n' ' ')
[ "$in_readme" = "$defined" ] || fail "README names codes '$in_readme', the program '$defined'"

# vesk300(6): a ".B NNN" item for each, in its EXIT STATUS section.
in_manual=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$source_dir/man/vesk300.6" |
    sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p' | sort -n | tr '\n' ' ')
[ "$in_manual" = "$defined" ] || fail "vesk300(6) names codes '$in_manual', the program '$defined'"

grep -q '255 after Ctrl-C' "$source_dir/README.md" || fail "README does not give 255 for Ctrl-C"
sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$source_dir/man/vesk300.6" | grep -q '255 after Ctrl-C' ||
    fail "vesk300(6) does not give 255 for Ctrl-C"

if grep -n '@[A-Za-z_]*@' "$source_dir"/man/*.[16]; then
    fail "a source manual page holds a name for the build to fill in"
fi
exit $status
