#!/usr/bin/env bash
# Times tessaryn-classify on 12-megapixel photo-like pictures, the fingertip filling a fifth
# to a half of the frame, rendered from the first COUNT labelled prints (fingertip photos,
# then phone-style pictures), and prints the median and slowest CPU seconds per picture,
# decoding included, with how many keep their print's class.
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
cmake --build "$build" --target tessaryn-classify classify_render_photos >/dev/null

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
    "$build/classify/train/classify_render_photos" "${flag[@]}" --count 1 --megapixels 12 \
        "$work/prints" "$work/$kind" >/dev/null
    files=()
    while IFS=$'\t' read -r file _; do
        files+=("$work/$kind/$file")
    done < <(tail -n +2 "$work/$kind/labels.tsv")
    "$build/tessaryn-classify" --json "${files[@]}" >"$work/$kind.json" || [ $? -eq 1 ]
    seconds=$(grep -o '"seconds":[0-9.]*' "$work/$kind.json" | cut -d: -f2 | sort -n)
    n=$(echo "$seconds" | wc -l)
    median=$(echo "$seconds" | sed -n "$(((n + 1) / 2))p")
    slowest=$(echo "$seconds" | tail -n 1)
    calls=$(awk '
    FNR == NR { if (FNR > 1) label[$1] = $2; next }
    {
        match($0, /"file":"[^"]*"/); file = substr($0, RSTART + 8, RLENGTH - 9); sub(".*/", "", file)
        match($0, /"class":"[^"]*"/); class = substr($0, RSTART + 9, RLENGTH - 10)
        want = label[file] == "W" ? "whorl" : (label[file] == "L" || label[file] == "R") ? "loop" : "arch"
        if (want == "arch") next
        pairs++
        if (class != "unsure") { answered++; if (class == want) right++ }
    }
    END { printf "whorls and loops answered %d of %d, right %d", answered, pairs, right }
    ' "$work/$kind/labels.tsv" "$work/$kind.json")
    printf '%-9s %d pictures of 12 megapixels: median %s s, slowest %s s CPU; %s\n' \
        "$kind" "$n" "$median" "$slowest" "$calls"
done
