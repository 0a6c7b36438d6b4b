#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test.
# Arguments go to ctest, e.g. scripts/test.sh -R lookup
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build"
ctest --test-dir "$root/build" --output-on-failure "$@"
