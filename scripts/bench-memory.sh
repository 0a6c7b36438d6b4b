#!/usr/bin/env bash
# Builds tessaryn-classify and the photo renderer, renders a photo-like picture of the first
# labelled print just under the 100-megapixel limit, and prints the classifier's peak
# resident memory and CPU seconds on it, without and with --overlay (the largest picture it
# takes, and the overlay as large as the picture).
# A benchmark: it prints figures and asserts nothing.
# Usage: scripts/bench-memory.sh [FINGERPRINT_DIR] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prints=${1:-$root/../shared/fingerprints}
build=${2:-$root/build}

if [ ! -f "$prints/labels.tsv" ]; then
    echo "bench-memory: no labelled prints in $prints" >&2
    exit 77
fi
# A build directory not made yet is made as scripts/test.sh makes build/.
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tessaryn-classify classify_render_photos >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/print"
head -n 2 "$prints/labels.tsv" >"$work/print/labels.tsv"
first=$(tail -n 1 "$work/print/labels.tsv" | cut -f1)
ln -s "$(cd "$prints" && pwd)/$first" "$work/print/$first"
"$build/classify/train/classify_render_photos" --count 1 --megapixels 99.9 "$work/print" \
    "$work/photo" >/dev/null
picture=$(ls "$work/photo"/*.jpg)

# The peak is the child's own, as the kernel counts it (ru_maxrss, in KiB).
measure() {
    python3 - "$@" <<'EOF'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
use = resource.getrusage(resource.RUSAGE_CHILDREN)
print("peak %.0f MiB, %.2f s CPU" % (use.ru_maxrss / 1024, use.ru_utime + use.ru_stime))
EOF
}
echo "$first as a photo-like picture of 99.9 megapixels:"
program=$build/tessaryn-classify
echo "  without --overlay: $(measure "$program" --json "$picture")"
echo "  with --overlay:    $(measure "$program" --json --overlay "$work/overlay" "$picture")"
