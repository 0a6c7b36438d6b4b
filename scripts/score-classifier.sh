#!/usr/bin/env bash
# Scores tessaryn-classify on the labelled prints: the confusion matrix, the share of
# whorl/loop calls that are right, the share of whorls and loops answered, the share of
# arches called arch or unsure, and the median CPU seconds per print. Exits 1 below the
# line the classifier must reach (90% right while answering 85%), 77 when there are no
# labelled prints to score.
# Usage: scripts/score-classifier.sh [FINGERPRINT_DIR] [PROGRAM]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prints=${1:-$root/../shared/fingerprints}
program=${2:-$root/build/tessaryn-classify}

if [ ! -f "$prints/labels.tsv" ]; then
    echo "score-classifier: no labelled prints in $prints (labels.tsv missing), nothing to score" >&2
    exit 77
fi
if [ ! -x "$program" ]; then
    echo "score-classifier: $program is not a built tessaryn-classify" >&2
    exit 2
fi

files=()
while IFS=$'\t' read -r file _; do
    files+=("$prints/$file")
done < <(tail -n +2 "$prints/labels.tsv")

# The program exits 1 when a file could not be read; such a file is still scored, as unsure.
results=$("$program" --json "${files[@]}") || [ $? -eq 1 ]

awk -v must_right=0.90 -v must_answered=0.85 '
function field(line, name,    rest) {
    if (!match(line, "\"" name "\": *(\"[^\"]*\"|[0-9.eE+-]+)"))
        return ""
    rest = substr(line, RSTART, RLENGTH)
    sub("^\"" name "\": *", "", rest)
    gsub("\"", "", rest)
    return rest
}
function basename(path) { sub(".*/", "", path); return path }
FNR == NR {
    if (FNR > 1) label[$1] = $2
    next
}
{
    file = basename(field($0, "file"))
    if (file in label) {
        called[file] = field($0, "class")
        seconds[++timed] = field($0, "seconds") + 0
    }
}
END {
    split("whorl loop arch unsure", columns, " ")
    for (file in label) {
        call = (file in called) ? called[file] : "unsure"
        count[label[file], call]++
        truth = label[file] == "W" ? "whorl" : (label[file] == "L" || label[file] == "R") ? "loop" : "arch"
        letter = call == "whorl" || call == "loop"
        calls += letter
        right += letter && call == truth
        if (truth == "arch") { arches++; kept += !letter }
        else { fingers++; answered += letter }
    }
    printf "        whorl   loop   arch unsure\n"
    for (r = 1; r <= 5; r++) {
        row = substr("WLRAT", r, 1)
        printf "  %s   ", row
        for (c = 1; c <= 4; c++) printf " %6d", count[row, columns[c]]
        printf "\n"
    }
    right_share = calls ? right / calls : 0
    answered_share = fingers ? answered / fingers : 0
    printf "whorl/loop calls right:       %5.1f%% (%d of %d)\n", 100 * right_share, right, calls
    printf "whorls and loops answered:    %5.1f%% (%d of %d)\n", 100 * answered_share, answered, fingers
    printf "arches called arch or unsure: %5.1f%% (%d of %d)\n", arches ? 100 * kept / arches : 0, kept, arches
    n = timed
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && seconds[j - 1] > seconds[j]; j--) {
            t = seconds[j]; seconds[j] = seconds[j - 1]; seconds[j - 1] = t
        }
    median = n == 0 ? 0 : (n % 2 ? seconds[(n + 1) / 2] : (seconds[n / 2] + seconds[n / 2 + 1]) / 2)
    printf "median CPU seconds per print: %.3f\n", median
    if (right_share < must_right || answered_share < must_answered) {
        printf "below the line: needs %d%% right while answering %d%%\n", 100 * must_right, 100 * must_answered
        exit 1
    }
}' "$prints/labels.tsv" - <<<"$results"
