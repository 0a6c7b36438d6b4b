#!/usr/bin/env bash
# Builds tessaryn-classify and the photo renderer, then times the classifier on 12-megapixel
# photo-like pictures of the first COUNT labelled prints (scripts/photo-timing.sh).
# A benchmark: it prints figures and asserts nothing.
# Usage: scripts/bench-photo.sh [FINGERPRINT_DIR] [BUILD_DIR] [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prints=${1:-$root/../shared/fingerprints}
build=${2:-$root/build}
count=${3:-10}

if [ ! -f "$prints/labels.tsv" ]; then
    echo "bench-photo: no labelled prints in $prints" >&2
    exit 77
fi
# A build directory not made yet is made as scripts/test.sh makes build/.
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tessaryn-classify classify_render_photos >/dev/null
exec "$root/scripts/photo-timing.sh" "$prints" "$build/tessaryn-classify" \
    "$build/classify/train/classify_render_photos" "$count"
