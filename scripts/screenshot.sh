#!/usr/bin/env bash
# Remakes docs/screenshot.png and docs/screenshot@2x.png (the window at twice the size)
# from the program's real window under a private Xvfb.
#   scripts/screenshot.sh            (build directory: build, or $BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tessaryn tst_real_window
mkdir -p "$root/docs"
for scale in 1 2; do
    name=screenshot.png
    [ "$scale" -eq 1 ] || name=screenshot@${scale}x.png
    TESSARYN_PROGRAM="$build/tessaryn" TESSARYN_SOURCE_DIR="$root" LC_ALL=C.UTF-8 \
        QT_SCALE_FACTOR=$scale TESSARYN_SCREENSHOT="$root/docs/$name" \
        "$root/tests/with-xvfb.sh" "$build/tests/look/tst_real_window" bannerShowsAndScreenshotIsWritten
done
