#!/usr/bin/env bash
# Builds the decoder fuzzer with clang and runs it for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 30)
# The seed corpus in fuzz/corpus is only read; what the run learns stays in the build
# directory. A crashing input is saved in build-fuzz/artifacts/ and the script fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTESSARYN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target decoder_fuzzer
mkdir -p "$build/corpus" "$build/artifacts"
log="$build/fuzz.log"
status=0
"$build/fuzz/decoder_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$build/artifacts/" "$build/corpus" "$root/fuzz/corpus" >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
    cat "$log" >&2
    echo "decoder fuzzer failed (see $build/artifacts/)" >&2
    exit $status
fi
# libFuzzer's last line reads "Done <runs> runs in <seconds> second(s)".
echo "decoder fuzzer: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
