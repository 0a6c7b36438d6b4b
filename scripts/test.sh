#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test: the ctest suite (widget,
# process, package and real-window tests), the same suite again in an AddressSanitizer +
# UndefinedBehaviorSanitizer build, and a bounded run of the decoder fuzzer.
# Arguments go to ctest and then only the everyday suite runs, e.g. scripts/test.sh -R lookup
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build"
ctest --test-dir "$root/build" --output-on-failure "$@"
[ $# -eq 0 ] || exit 0
"$root/scripts/test-sanitizers.sh"
"$root/scripts/fuzz.sh" 30
