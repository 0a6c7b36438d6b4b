#!/usr/bin/env bash
# Remakes the banners resources/banner.jpg and banner@2x.jpg, the window icon
# resources/icons/tessaryn.png, the skin's arrows, the desktop icons in data/icons/hicolor and
# the recognition window's in data/fingers/icons/hicolor.
#   resources/tools/make-pictures.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target tessaryn_pictures && QT_QPA_PLATFORM=offscreen "$build/resources/tools/tessaryn_pictures" \
    "$root/resources" "$root/data/icons/hicolor" "$root/data/fingers/icons/hicolor"
