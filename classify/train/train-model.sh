#!/usr/bin/env bash
# Retrains the classifier's learned step on the labelled prints and rewrites its committed
# weights; prints the cross-validated figures it chose the settings by.
# Usage: classify/train/train-model.sh [FINGERPRINT_DIR] (default ../shared/fingerprints)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prints=${1:-$root/../shared/fingerprints}
build=$root/build
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target classify_train
"$build/classify/train/classify_train" "$prints" "$root/classify/core/model/PatternWeights.inc"
