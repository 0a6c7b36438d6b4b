#!/usr/bin/env bash
# Counts the instructions a program runs from its start to its first painted frame, under
# callgrind, on the X server in $DISPLAY, in the current working directory. A count does not
# change with the machine's load, so it is the figure to compare levers by on a busy machine.
# The probe interrupts the program (SIGINT) as soon as it sees the frame; callgrind writes its
# profile then, and no shut-down is counted.
#   bench/startup/count-instructions.sh PROBE PROGRAM [PROFILE]
# Prints "instructions=N"; PROFILE (default: a temporary file) keeps the profile for
# callgrind_annotate.
set -euo pipefail
probe=$1 program=$2
profile=${3:-}
if [ -z "$profile" ]; then
    profile=$(mktemp)
    trap 'rm -f "$profile"' EXIT
fi
DBUS_SESSION_BUS_ADDRESS=disabled: "$probe" --settle 0 --timeout 300 --end-signal INT valgrind --tool=callgrind --callgrind-out-file="$profile" \
    --dump-instr=no "$program" >/dev/null 2>&1 || true
sed -n 's/^totals: *\([0-9]*\).*/instructions=\1/p; s/^summary: *\([0-9]*\).*/instructions=\1/p' \
    "$profile" | head -1 | grep . || { echo "count-instructions: no profile from $program" >&2; exit 1; }
