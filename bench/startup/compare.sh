#!/usr/bin/env bash
# Starts the program and the two floor windows by turns under the X server in $DISPLAY, RUNS
# times each after one uncounted warm-up start of each, and prints the start-up rows of the
# benchmark table as medians: tab-separated figure, program, floor, ratio, target, verdict.
# FLOOR draws one line of text; FRAME_FLOOR draws the program's first frame in bare Qt.
# All run in the current working directory. A start that does not end within a minute is
# reported and ends the comparison; nothing waits for ever.
#   bench/startup/compare.sh PROBE PROGRAM FLOOR FRAME_FLOOR RUNS
set -euo pipefail
probe=$1 program=$2 floor=$3 frame=$4 runs=$5

samples=$(mktemp)
line=$(mktemp)
trap 'rm -f "$samples" "$line"' EXIT
sides=(program floor frame)
for ((round = 0; round <= runs; round++)); do
    # Who goes first changes every round, so that none always follows another.
    for ((i = 0; i < ${#sides[@]}; i++)); do
        side=${sides[(i + round) % ${#sides[@]}]}
        # Into a file, not a pipe: a helper the program leaves behind could hold a pipe open.
        if ! timeout --kill-after=5 60 "$probe" "${!side}" >"$line" </dev/null; then
            echo "compare.sh: the start of ${!side} failed or did not end within a minute" >&2
            exit 1
        fi
        ((round > 0)) && echo "$side $(cat "$line")" >>"$samples"
    done
done

median() { # SIDE FIELD
    sed -n "s/^$1 .*\b$2=\([0-9.]*\).*/\1/p" "$samples" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

row() { # FIGURE FLOOR-SIDE FIELD SCALE TARGET-RATIO
    local program floor
    program=$(median program "$3")
    floor=$(median "$2" "$3")
    awk -v name="$1" -v p="$program" -v f="$floor" -v scale="$4" -v limit="$5" 'BEGIN {
        ratio = p / f
        target = limit == "" ? "(figure only)" : "<= " limit " x floor"
        verdict = limit == "" ? "-" : (ratio <= limit ? "met" : "MISSED")
        printf "%s\t%.1f\t%.1f\t%.2f\t%s\t%s\n", name, p * scale, f * scale, ratio, target, verdict
    }'
}

row "Start-up to first painted frame (ms, median)" floor first_paint_ms 1 1.15
row "  against the same-frame floor" frame first_paint_ms 1 0.90
row "CPU time per start (ms, median)" floor cpu_ms 1 1.15
row "  against the same-frame floor" frame cpu_ms 1 ""
row "Peak RSS of the idle window (MiB, median)" floor peak_rss_kib 0.0009765625 1.15
row "  against the same-frame floor" frame peak_rss_kib 0.0009765625 ""
