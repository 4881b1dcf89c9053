#!/usr/bin/env bash
# scripts/common.sh's run_tests on a table of its own: a desktop row that fails once and then
# passes is named with its first failure, and in CI (CI=true) fails the run; outside CI the run
# passes. An offscreen row that fails gets no second run.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A table whose row "flaky" fails on its first run in the folder $1 and passes on every later one.
make_table() {
    mkdir -p "$1/source"
    cat >"$1/source/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(table NONE)
enable_testing()
add_test(NAME steady COMMAND true)
add_test(NAME flaky COMMAND sh -c "[ -e '$1/ran' ] || { touch '$1/ran'; echo 'FAIL: the first try'; exit 1; }")
CMAKE
    cmake -S "$1/source" -B "$1/build" >/dev/null
}

# run_tests on the table in $1 with CI=$2; its output goes to $1/output, its exit code is ours.
run_table() {
    CI=$2 bash -c 'source "$1/scripts/common.sh"; run_tests "$2/build"' _ "$top" "$1" >"$1/output" 2>&1
}

make_table "$work/ci"
run_table "$work/ci" true && fail "in CI a row that passed only on its second run passed the run"
grep -qF "passed only on the second, after failing with:" "$work/ci/output" &&
    grep -qxF "  flaky: FAIL: the first try" "$work/ci/output" ||
    fail "in CI the row and its first failure were not named:$(echo; cat "$work/ci/output")"

make_table "$work/outside"
run_table "$work/outside" "" || fail "outside CI a row that passed on its second run failed the run"
grep -qxF "  flaky: FAIL: the first try" "$work/outside/output" ||
    fail "outside CI the row and its first failure were not named:$(echo; cat "$work/outside/output")"

make_table "$work/offscreen"
echo 'set_tests_properties(flaky PROPERTIES LABELS offscreen)' >>"$work/offscreen/source/CMakeLists.txt"
cmake -S "$work/offscreen/source" -B "$work/offscreen/build" >/dev/null
run_table "$work/offscreen" "" && fail "an offscreen row that failed passed on a second run"
! grep -qF "run once more" "$work/offscreen/output" || fail "an offscreen row was run once more"
echo "passed"
