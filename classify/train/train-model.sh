#!/usr/bin/env bash
# Retrains the classifier's networks on the labelled prints and rewrites the committed models
# (classify/core/model/: for the card, the photo and the turn network, the ONNX graph, its
# SHA-256 and its confidence threshold) and the cross-validated calls
# (classify/train/cross-validated.tsv, and -photos.tsv for the photo-like pictures); prints
# the cross-validated figures it chose the thresholds by. The photo network learns the cards
# and two photo-like pictures rendered from each of them, the card network the cards alone, at
# finer blocks, and each card redrawn once turned, scaled and shifted; the turn network, which
# way up a card lies, from the cards alone.
# Seeded: a rerun writes the same files, with AVX-512 or without (see below). About 28
# minutes on an otherwise idle two-core machine, as fast as it is that day (16 on a faster
# machine held to two cores on 2027-01-03, where the training before, 22 minutes on the
# two-core machine, took 14); the time is printed at the end. Needs python3-torch and
# python3-onnx.
# Usage: classify/train/train-model.sh [FINGERPRINT_DIR] (default ../shared/fingerprints)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prints=${1:-$root/../shared/fingerprints}
build=$root/build
model=$root/classify/core/model
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target classify_fields classify_render_photos >/dev/null
fields=$build/pattern-fields
mkdir -p "$fields"
# The cards' fields, for every network, are measured beside the rendering below, which keeps
# both cores busy.
{ "$build/classify/train/classify_fields" --for photo --for card "$prints" "$fields/labelled" \
      "$fields/cards" >/dev/null &&
  "$build/classify/train/classify_fields" --for card --redrawn 1 --seed 20261214 "$prints" \
      "$fields/redrawn" >/dev/null; } &
card_fields=$!

# Two photo-like pictures of every labelled print (one was too few: the network learnt
# photos markedly better from two), the prints split in two halves each rendered and
# measured by a process of its own.
rm -rf "$build/pattern-photo-prints" "$build/pattern-photos"
all=$build/pattern-photo-prints/all.tsv
mkdir -p "$build/pattern-photo-prints"
{ tail -n +2 "$prints/labels.tsv"
  if [ -f "$prints/more/labels.tsv" ]; then
      tail -n +2 "$prints/more/labels.tsv" | sed 's|^|more/|'
  fi
} >"$all"
half=$((($(wc -l <"$all") + 1) / 2))
jobs=("$card_fields")
for part in 0 1; do
    source=$build/pattern-photo-prints/$part
    mkdir -p "$source"
    { printf 'file\tclass\n'
      tail -n +$((part * half + 1)) "$all" | head -n "$half" | while IFS=$'\t' read -r file class; do
          ln -s "$(cd "$prints" && pwd)/$file" "$source/${file##*/}"
          printf '%s\t%s\n' "${file##*/}" "$class"
      done; } >"$source/labels.tsv"
    { "$build/classify/train/classify_render_photos" --training --count 2 \
          --seed $((20261214 + part)) "$source" "$build/pattern-photos/$part" >/dev/null &&
      "$build/classify/train/classify_fields" "$build/pattern-photos/$part" \
          "$fields/photos-$part" >/dev/null; } &
    jobs+=($!)
done
for job in "${jobs[@]}"; do
    wait "$job"
done
{ cat "$fields/photos-0.tsv"; tail -n +2 "$fields/photos-1.tsv"; } >"$fields/photos.tsv"
cat "$fields/photos-0.f32" "$fields/photos-1.f32" >"$fields/photos.f32"
measured=$SECONDS

# oneDNN, which runs the networks' convolutions, picks its kernels by the instruction set of
# the CPU, and kernels of different sets add up in different orders: on a machine with
# AVX-512 the weights came out different in their last bits and the figures by as much as
# another seed moves them. Held to AVX2, the kernels the committed weights were trained with,
# such a machine writes the same files too.
export DNNL_MAX_CPU_ISA=AVX2 ONEDNN_MAX_CPU_ISA=AVX2
# Each network's hash is written as soon as the network is, so that a later failure leaves
# no new network beside its old hash.
write_hashes() {
    for network in "$@"; do
        (cd "$model" && sha256sum $network.onnx >$network.onnx.sha256)
    done
}
# Debian's interpreter, whichever python3 comes first on the PATH: it has the packages.
/usr/bin/python3 "$root/classify/train/train_model.py" "$fields" "$model" \
    "$root/classify/train/cross-validated.tsv" "$root/classify/train/cross-validated-photos.tsv"
write_hashes card-model photo-model
/usr/bin/python3 "$root/classify/train/train_turn.py" "$fields" "$model"
write_hashes turn-model
echo "train-model.sh: pictures rendered and measured in $((measured / 60)) min, all in $((SECONDS / 60)) min"
