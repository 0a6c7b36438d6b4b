#!/usr/bin/env bash
# Retrains the classifier's pattern network on the labelled prints and rewrites the committed
# model (classify/core/model/: the ONNX graph, its SHA-256 and its confidence threshold) and
# the cross-validated calls (classify/train/cross-validated.tsv); prints the cross-validated
# figures it chose the threshold by. Seeded: a rerun writes the same files. About ten
# minutes on two idle cores. Needs python3-torch and python3-onnx (training only).
# Usage: classify/train/train-model.sh [FINGERPRINT_DIR] (default ../shared/fingerprints)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prints=${1:-$root/../shared/fingerprints}
build=$root/build
model=$root/classify/core/model
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target classify_fields >/dev/null
mkdir -p "$build/pattern-fields"
"$build/classify/train/classify_fields" "$prints" "$build/pattern-fields/labelled"
# Debian's interpreter, whichever python3 comes first on the PATH: it has the packages.
/usr/bin/python3 "$root/classify/train/train_model.py" "$build/pattern-fields/labelled" \
    "$model" "$root/classify/train/cross-validated.tsv"
(cd "$model" && sha256sum pattern-model.onnx > pattern-model.onnx.sha256)
