#!/usr/bin/env bash
# Starts the program and the floor window by turns under the X server in $DISPLAY, RUNS times
# each after one uncounted warm-up start of each, and prints the start-up rows of the
# benchmark table as medians: tab-separated figure, program, floor, ratio, target, verdict.
# Both run in the current working directory.
#   bench/startup/compare.sh PROBE PROGRAM FLOOR RUNS
set -euo pipefail
probe=$1 program=$2 floor=$3 runs=$4

samples=$(mktemp)
trap 'rm -f "$samples"' EXIT
for ((round = 0; round <= runs; round++)); do
    # Who goes first changes every round, so that neither always follows the other.
    if ((round % 2)); then order=(floor program); else order=(program floor); fi
    for side in "${order[@]}"; do
        line=$("$probe" "${!side}")
        ((round > 0)) && echo "$side $line" >>"$samples"
    done
done

median() { # SIDE FIELD
    sed -n "s/^$1 .*\b$2=\([0-9.]*\).*/\1/p" "$samples" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

row() { # FIGURE FIELD SCALE TARGET-RATIO
    local program floor
    program=$(median program "$2")
    floor=$(median floor "$2")
    awk -v name="$1" -v p="$program" -v f="$floor" -v scale="$3" -v limit="$4" 'BEGIN {
        ratio = p / f
        target = limit == "" ? "(figure only)" : "<= " limit " x floor"
        verdict = limit == "" ? "-" : (ratio <= limit ? "met" : "MISSED")
        printf "%s\t%.1f\t%.1f\t%.2f\t%s\t%s\n", name, p * scale, f * scale, ratio, target, verdict
    }'
}

row "Start-up to first painted frame (ms, median)" first_paint_ms 1 1.15
row "CPU time per start (ms, median)" cpu_ms 1 ""
row "Peak RSS of the idle window (MiB, median)" peak_rss_kib 0.0009765625 1.25
