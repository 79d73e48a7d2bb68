#!/bin/sh
# A stage of make test runs only current test programs. On a small project of
# one test, scripts/run-ctest (the stage's runner) must fail on a failure
# planted in the test's source before anything rebuilt it, and must refuse
# a build that a configure without the tests left behind, where ctest alone
# runs the old program and passes. And the README's build by hand uses a
# folder that neither make nor the benchmark uses.
#
# usage: test_stages_test.sh SOURCE_DIR
set -eu
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-stages-XXXXXX")
trap 'rm -rf "$work"' EXIT
project=$work/project
build=$work/build
status=0

fail() {
    echo "test_stages: $*" >&2
    status=1
}

mkdir "$project"
cat > "$project/CMakeLists.txt" << 'END'
cmake_minimum_required(VERSION 3.20)
project(stages LANGUAGES CXX)
include(CTest)
if(BUILD_TESTING)
  add_executable(one_test one_test.cc)
  add_test(NAME one_test COMMAND one_test)
endif()
END
plant() { echo "int main() { return $1; }" > "$project/one_test.cc"; }
# As make's build stages do: configure, then build.
build() {
    { cmake -S "$project" -B "$build" -G Ninja "$@" && cmake --build "$build"; } \
        > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
}
run_ctest() { "$source_dir/scripts/run-ctest" "$build" 2 > "$work/run.log" 2>&1; }

plant 0
build -DBUILD_TESTING=ON
run_ctest || { cat "$work/run.log" >&2; fail "a passing test did not pass"; }

plant 1
if run_ctest; then fail "a failure planted after the last build passed: the old program ran"; fi

plant 0
build
run_ctest || { cat "$work/run.log" >&2; fail "the passing test did not pass again"; }
plant 1
build -DBUILD_TESTING=OFF
(cd "$build" && ctest > "$work/ctest.log" 2>&1) ||
    fail "the fixture does not show the trap: ctest alone ran no stale program"
if run_ctest; then
    fail "a build configured without the tests passed"
elif ! grep -q 'not configured with the tests' "$work/run.log"; then
    cat "$work/run.log" >&2
    fail "the refusal does not say why"
fi

# The README's "cmake -S . -B FOLDER" of its build by hand, against make's
# folders (the Makefile's *BUILD defaults) and the benchmark's.
by_hand=$(sed -n '/^### Building by hand/,/^### /s/^cmake -S \. -B \([^ ]*\) .*/\1/p' \
    "$source_dir/README.md")
[ -n "$by_hand" ] || fail "README's build by hand names no folder"
used=$(sed -n 's/^[A-Z_]*BUILD *?= *\([^ ]*\)$/\1/p' "$source_dir/Makefile")
used="$used $(sed -n 's|^build=\${BENCH_BUILD:-\$root/\([^}]*\)}$|\1|p' "$source_dir/bench/run")"
[ "$(echo $used | wc -w)" -ge 5 ] || fail "make's folders not found: $used"
for folder in $used; do
    [ "$folder" != "$by_hand" ] || fail "README builds by hand in $folder, which make or the benchmark uses"
done
exit $status
