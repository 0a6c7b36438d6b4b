#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and prints one table: start-up, memory and
# lookup speed of the program against floor programs that do the same work in bare Qt, with
# the targets. These are figures, not tests: nothing fails because the machine is slow.
#   scripts/bench.sh [RUNS]    RUNS alternating starts of each program (default 11)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
runs=${1:-11}

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARYN_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target tessaryn floor_window frame_floor startup_probe \
    lookup_benchmark >/dev/null

export LC_ALL=C.UTF-8
# No session bus: without one, and with dbus-x11 installed, every Qt start would launch
# dbus-launch, whose window and lingering daemon disturb the measurement.
export DBUS_SESSION_BUS_ADDRESS=disabled:
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT

echo "Start-up: $runs alternating starts of each under Xvfb ..." >&2
(cd "$root/data/readings" &&
    "$root/tests/with-xvfb.sh" "$root/bench/startup/compare.sh" "$build/bench/startup_probe" \
        "$build/tessaryn" "$build/bench/floor_window" "$build/bench/frame_floor" "$runs") \
    >>"$rows" ||
    echo "The start-up benchmark failed" >&2

log="$build/lookup-benchmark.log"
echo "Lookup: Google Benchmark on the offscreen platform (its report: $log) ..." >&2
QT_QPA_PLATFORM=offscreen timeout --kill-after=10 1800 "$build/bench/lookup_benchmark" \
    2>"$log" >>"$rows" </dev/null ||
    echo "The lookup benchmark failed or did not end within 30 minutes: see $log" >&2

memory=$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Machine: $(nproc) CPUs, ${cpu:-unknown CPU}, $memory memory; load average $load; $(date -u +%Y-%m-%d)"
echo
format='| %-44s | %9s | %9s | %6s | %-26s | %-6s |\n'
# shellcheck disable=SC2059
printf "$format" Figure Program Floor Ratio Target Result
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..11})" \
    "$(printf -- '-%.0s' {1..11})" "$(printf -- '-%.0s' {1..8})" "$(printf -- '-%.0s' {1..28})" \
    "$(printf -- '-%.0s' {1..8})"
while IFS=$'\t' read -r figure program floor ratio target result; do
    # shellcheck disable=SC2059
    printf "$format" "$figure" "$program" "$floor" "$ratio" "$target" "$result"
done <"$rows"
