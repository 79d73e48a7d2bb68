#!/bin/sh
# The install, as a user meets it: configure without the tests for a
# temporary prefix that everyone may search, build and install there, then run
# the installed programs as an unprivileged user (nobody when run by root)
# with VESK_DRIVE unset.
#
# usage: install_test.sh SOURCE_DIR [CMAKE_SETTING...]
# (settings of the build's own configure that the install's takes too: a
# cross build's toolchain)
set -eu
source_dir=$1
shift
umask 022
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix

fail() {
    echo "install_test: $*" >&2
    exit 1
}

step() {
    "$@" > "$work/log" 2>&1 || { cat "$work/log" >&2; fail "$* failed"; }
}

step cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
step cmake --build "$work/build"
step cmake --install "$work/build"

for file in bin/vesk300 bin/vesk-data \
    share/vesk300/vesk/vesk300i.dat share/vesk300/vesk/vesk300q.dat \
    share/vesk300/vesk/vesk300a.dat \
    share/man/man6/vesk300.6 share/man/man1/vesk-data.1 \
    share/bash-completion/completions/vesk-data; do
    [ -f "$prefix/$file" ] || fail "$file was not installed"
done
grep -qx ".ds Dr $prefix/share/vesk300" "$prefix/share/man/man6/vesk300.6" ||
    fail "the manual page does not name the installed collection"
if grep -n '@[A-Za-z_]*@' "$prefix/share/man/man6/vesk300.6" "$prefix/share/man/man1/vesk-data.1"
then
    fail "a manual page holds a name the build did not fill in"
fi

as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        set -- setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    fi
    (cd / && env -u VESK_DRIVE "$@")
}

status=0
screen=$(as_user "$prefix/bin/vesk300" < /dev/null) || status=$?
[ "$status" -eq 0 ] || fail "the installed vesk300 ended with $status: $screen"
case $screen in
*"Runtime error"*) fail "the installed vesk300 reported an error: $screen" ;;
esac

status=0
report=$(as_user "$prefix/bin/vesk-data" check "$prefix/share/vesk300") || status=$?
[ "$status" -eq 0 ] || fail "vesk-data check of the installed collection: $report"

# The screen shows one entry of the collection: the first line of its
# quotation as the window cuts it, and, on a later row, its author.
as_user "$prefix/bin/vesk-data" list "$prefix/share/vesk300" > "$work/listed" ||
    fail "vesk-data list of the installed collection failed"
printf '%s\n' "$screen" > "$work/screen"
awk '
    FNR == NR { screen[++rows] = $0; next }
    $0 == "%" { quotation = ""; next }
    /^-- / {
        first = quotation
        if (length(quotation) >= 39) {
            p = 38
            while (p >= 1 && substr(quotation, p, 1) != " ") p--
            first = substr(quotation, 1, p)
        }
        sub(/ +$/, "", first)
        author = substr($0, 4)
        for (r = 1; r <= rows; r++) {
            if (index(screen[r], " " first) == 0) continue
            for (s = r + 1; s <= rows; s++) if (author != "" && index(screen[s], author)) found = 1
        }
        next
    }
    { quotation = $0 }
    END { exit found ? 0 : 1 }
' "$work/screen" "$work/listed" || fail "no quotation of the collection on the screen: $screen"
echo "install_test: installed under $prefix; vesk300 ran as a user"
