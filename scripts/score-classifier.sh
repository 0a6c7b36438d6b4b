#!/usr/bin/env bash
# Scores tessaryn-classify. First the trainer's cross-validated figures (five folds by
# person: each print called by a network that never saw its person), on the cards and on
# photo-like pictures rendered from them, from classify/train/cross-validated*.tsv; then the built program run on every print of the
# people of the labelled prints in FINGERPRINT_DIR (their other fingers from more/ as well,
# so each has a whole five-finger hand): the confusion matrix, the share of whorl/loop calls
# right, of whorls and loops answered, of arches called arch or unsure, of hands named whole
# and right, and the median CPU seconds per print, decoding included. The network saw these
# prints in training, so the program's figures are above the cross-validated ones; exits 1
# when they fall below a line just under those (a program that no longer computes the field
# as the trainer did would), 77 when there are no labelled prints to score. Given the photo
# renderer, it also prints the CPU seconds per 12-megapixel photo-like picture
# (scripts/photo-timing.sh), a figure and never a line to pass.
# Usage: scripts/score-classifier.sh [FINGERPRINT_DIR] [PROGRAM] [RENDERER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prints=${1:-$root/../shared/fingerprints}
program=${2:-$root/build/tessaryn-classify}
renderer=${3:-}
figures=$root/classify/train/figures.py
line_right=0.98     # just under the cross-validated 99.0% and 91.2%: see the README
line_answered=0.90

if [ ! -f "$prints/labels.tsv" ]; then
    echo "score-classifier: no labelled prints in $prints (labels.tsv missing), nothing to score" >&2
    exit 77
fi
if [ ! -x "$program" ]; then
    echo "score-classifier: $program is not a built tessaryn-classify" >&2
    exit 2
fi

echo "cross-validated on the cards, five folds by person (classify/train/train-model.sh):"
python3 "$figures" calls "$root/classify/train/cross-validated.tsv"
echo
echo "cross-validated on photo-like pictures rendered from the cards:"
python3 "$figures" calls "$root/classify/train/cross-validated-photos.tsv"

# People are the cards' tens: s0024301 to s0024310 are one person.
tables=("$prints/labels.tsv")
[ -f "$prints/more/labels.tsv" ] && tables+=("$prints/more/labels.tsv")
files=()
while read -r file; do
    files+=("$prints/$file")
done < <(awk -F'\t' '
    FNR == 1 { more = FILENAME ~ /more\/labels\.tsv$/; next }
    { person = int((substr($1, 2, 7) - 1) / 10) }
    !more { shared[person] = 1; print $1 }
    more && (person in shared) { print "more/" $1 }' "${tables[@]}")

echo
echo "tessaryn-classify on the ${#files[@]} prints of the people of $prints:"
# The program exits 1 when a file could not be read; such a file is scored as unsure.
results=$("$program" --json "${files[@]}") || [ $? -eq 1 ]
scored=0
python3 "$figures" program --line "$line_right" "$line_answered" "${tables[@]}" <<<"$results" ||
    scored=$?

if [ -n "$renderer" ]; then
    echo
    echo "tessaryn-classify on 12-megapixel photo-like pictures of the first prints of $prints:"
    "$root/scripts/photo-timing.sh" "$prints" "$program" "$renderer"
fi
exit "$scored"
