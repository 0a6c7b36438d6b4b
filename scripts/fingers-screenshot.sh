#!/usr/bin/env bash
# Remakes docs/fingers.png and docs/fingers@2x.png: the recognition window with five
# labelled prints loaded, at 96 dpi and at twice the size, under a private Xvfb.
#   scripts/fingers-screenshot.sh     (build directory: build, or $BUILD_DIR; the prints:
#                                      ../shared/fingerprints, or $TESSARYN_FINGERPRINTS)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
prints=${TESSARYN_FINGERPRINTS:-$root/../shared/fingerprints}
# Absolute, so that the link made in a scratch folder below points at the print.
prints=$(cd "$prints" 2>/dev/null && pwd) || {
    echo "fingers-screenshot: no labelled prints in ${TESSARYN_FINGERPRINTS:-$root/../shared/fingerprints}" >&2
    exit 1
}
"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tessaryn-fingers classify_render_photos
mkdir -p "$root/docs"

# Thumb to little finger: whorl, loop, whorl, a small camera frame of a whorl (the classifier
# is unsure, and its slot asks for a closer photo and tells how to judge it by eye), loop.
frame=$(mktemp -d)
trap 'rm -rf "$frame"' EXIT
mkdir "$frame/print"
ln -s "$prints/s0024803.png" "$frame/print/"
printf 'file\tclass\ns0024803.png\tW\n' >"$frame/print/labels.tsv"
"$build/classify/train/classify_render_photos" --megapixels 0.3 --count 1 "$frame/print" \
    "$frame/photo" >/dev/null
files=()
for name in s0024767 s0024355 s0024747; do
    files+=("$prints/$name.png")
done
files+=("$frame/photo/s0024803-0.jpg" "$prints/s0024689.png")
# A missing picture would only show as an error in its slot of the new screenshot.
for file in "${files[@]}"; do
    [ -f "$file" ] || { echo "fingers-screenshot: $file is missing" >&2; exit 1; }
done

# Run under the X server: starts the window, waits until its slots settle and saves it.
shoot() {
    local out=$1
    shift
    "$@" &
    local pid=$! window=''
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --pid "$pid" --name '^Tessaryn指纹识别$' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { kill "$pid"; echo "no window" >&2; return 1; }
    # The five classifications run in the background; a few seconds settle them.
    sleep "${SETTLE_SECONDS:-8}"
    import -window "$window" "$out"
    kill "$pid"
}
export -f shoot

for scale in 1 2; do
    name=fingers.png screen=1280x1024
    [ "$scale" -eq 1 ] || { name=fingers@${scale}x.png; screen=2560x2048; }
    LC_ALL=C.UTF-8 QT_SCALE_FACTOR=$scale "$root/tests/with-xvfb.sh" --screen "$screen" \
        bash -c 'shoot "$@"' shoot "$root/docs/$name" "$build/tessaryn-fingers" "${files[@]}"
done
