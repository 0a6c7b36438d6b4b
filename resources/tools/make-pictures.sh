#!/usr/bin/env bash
# Remakes resources/banner.jpg, resources/icons/tessaryn.png and the skin's arrows.
#   resources/tools/make-pictures.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target tessaryn_pictures && QT_QPA_PLATFORM=offscreen "$build/resources/tools/tessaryn_pictures" "$root/resources"
