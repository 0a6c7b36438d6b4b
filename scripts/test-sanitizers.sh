#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) in
# build-asan and runs the whole test suite there. Leaks are checked too: a report fails
# the test it comes from, except those of the system libraries in tests/robustness/lsan.supp.
# Arguments go to ctest, e.g. scripts/test-sanitizers.sh -R lookup
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARYN_SANITIZE=ON >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$root/tests/robustness/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The classifier's score runs hundreds of prints to measure the network, not memory safety;
# the checked build runs the same code on a few prints in the other classifier tests.
ctest --test-dir "$build" --output-on-failure -E '^classify_score$' "$@"
