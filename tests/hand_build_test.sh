#!/bin/sh
# make test after builds by hand, in a copy of the source tree: the README's
# build by hand, and one into make's own build/ without the tests, over test
# programs an earlier make built; then a failure planted in a test that those
# programs were built from. make test must fail, naming the planted test in
# both its test stages, and fuzz JOBS targets at a time. Too long for ctest
# (it runs a whole make test); .ci/run runs it.
#
# usage: tests/hand_build_test.sh [SOURCE_DIR]     (JOBS: default nproc)
set -eu
source_dir=$(cd "${1:-$(dirname "$0")/..}" && pwd)
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-hand-build-XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
status=0

fail() {
    echo "hand_build_test: $*" >&2
    status=1
}

step() {
    echo "hand_build_test: $*"
    (cd "$tree" && "$@") > "$work/step.log" 2>&1 || {
        cat "$work/step.log" >&2
        echo "hand_build_test: $* failed" >&2
        exit 1
    }
}

mkdir "$tree"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$tree"

# The README's build by hand, its commands as written but the install.
sed -n '/^### Building by hand/,/^### /p' "$tree/README.md" |
    sed -n '/^```sh$/,/^```$/p' | grep -E '^cmake (-S|--build)' > "$work/by-hand.sh" ||
    fail "no build by hand in the README"
step sh "$work/by-hand.sh"
by_hand=$(sed -n 's/^cmake -S \. -B \([^ ]*\) .*/\1/p' "$work/by-hand.sh")
[ -x "$tree/$by_hand/app/vesk300" ] || fail "the README's build by hand built no vesk300"

# Test programs that make built, then make's folder configured without the
# tests and built again by hand: they stay behind, older than what follows.
step make build JOBS="$jobs"
step cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
step cmake --build build

test_file=$(cd "$tree" && ls base/*_test.cc | head -n 1)
printf '\nTEST(PlantedFailure, Fails) { FAIL() << "planted"; }\n' >> "$tree/$test_file"

echo "hand_build_test: make test JOBS=$jobs (a failure planted in $test_file)"
if (cd "$tree" && make test JOBS="$jobs" FUZZ_TEST_SECONDS=1) > "$work/make-test.log" 2>&1; then
    fail "make test passed over a planted failure"
fi
grep -q 'make test: failures in build build-asan$' "$work/make-test.log" ||
    fail "make test did not fail in both test stages"
for stage in build build-asan; do
    sed -n "/^Test project .*\/$stage\$/,/^Skipped in\|^Errors while running CTest/p" \
        "$work/make-test.log" | grep -q 'PlantedFailure\.Fails' ||
        fail "the $stage stage did not run the planted test"
done
grep -q "^fuzzing [0-9]* targets for 1s each, $jobs at a time$" "$work/make-test.log" ||
    fail "the fuzz stage did not run JOBS=$jobs targets at a time"
grep -q '^BUILD_TESTING:BOOL=OFF$' "$tree/$by_hand/CMakeCache.txt" ||
    fail "make changed the README's build by hand in $by_hand"

if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/make-test.log" >&2
else
    echo "hand_build_test: make test failed on the planted test in every stage, as it must"
fi
exit $status
