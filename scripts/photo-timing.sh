#!/usr/bin/env bash
# Renders 12-megapixel photo-like pictures of the first COUNT labelled prints, the fingertip
# filling a fifth to a half of the frame (fingertip photos, then phone-style pictures), runs
# tessaryn-classify on them and prints the median and slowest CPU seconds per picture,
# decoding included, with how many of their whorls and loops are answered (called whorl or
# loop, as the score's figures count it: an arch is no answer for them) and how many of
# those rightly. It prints figures and asserts nothing; scripts/bench-photo.sh and
# scripts/score-classifier.sh both call it.
# Usage: scripts/photo-timing.sh FINGERPRINT_DIR PROGRAM RENDERER [COUNT]
set -euo pipefail
if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: $0 FINGERPRINT_DIR PROGRAM RENDERER [COUNT]" >&2
    exit 2
fi
prints=$1
program=$2
renderer=$3
count=${4:-10}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prints"
head -n $((count + 1)) "$prints/labels.tsv" >"$work/prints/labels.tsv"
tail -n +2 "$work/prints/labels.tsv" | while IFS=$'\t' read -r file _; do
    ln -s "$(cd "$prints" && pwd)/$file" "$work/prints/$file"
done

for kind in fingertip phone; do
    flag=()
    [ "$kind" = phone ] && flag=(--phone)
    "$renderer" "${flag[@]}" --count 1 --megapixels 12 "$work/prints" "$work/$kind" >/dev/null
    files=()
    while IFS=$'\t' read -r file _; do
        files+=("$work/$kind/$file")
    done < <(tail -n +2 "$work/$kind/labels.tsv")
    "$program" --json "${files[@]}" >"$work/$kind.json" || [ $? -eq 1 ]
    seconds=$(grep -o '"seconds":[0-9.]*' "$work/$kind.json" | cut -d: -f2 | sort -n)
    n=$(echo "$seconds" | wc -l)
    # An even count's median is the mean of its two middle values.
    median=$(echo "$seconds" | awk -v n="$n" '
        NR == int((n + 1) / 2) { low = $1 }
        NR == int(n / 2) + 1 { high = $1 }
        END { printf "%.4f", (low + high) / 2 }')
    slowest=$(echo "$seconds" | tail -n 1)
    calls=$(awk '
    FNR == NR { if (FNR > 1) label[$1] = $2; next }
    {
        match($0, /"file":"[^"]*"/); file = substr($0, RSTART + 8, RLENGTH - 9); sub(".*/", "", file)
        match($0, /"class":"[^"]*"/); class = substr($0, RSTART + 9, RLENGTH - 10)
        want = label[file] == "W" ? "whorl" : (label[file] == "L" || label[file] == "R") ? "loop" : "arch"
        if (want == "arch") next
        pairs++
        if (class == "whorl" || class == "loop") { answered++; if (class == want) right++ }
    }
    END { printf "whorls and loops answered %d of %d, right %d", answered, pairs, right }
    ' "$work/$kind/labels.tsv" "$work/$kind.json")
    printf '%-9s %d pictures of 12 megapixels: median %s s, slowest %s s CPU; %s\n' \
        "$kind" "$n" "$median" "$slowest" "$calls"
done
