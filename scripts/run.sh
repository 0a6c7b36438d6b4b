#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it with the reading files'
# folder as its working directory. Without a display it serves the window over VNC on
# 127.0.0.1 instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build"
cd "$root/data/readings"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$root/build/tessaryn"
fi

# No display: a private X server for the window, shown by a VNC server that listens on
# the loopback interface only.
# Both servers are ended on the way out, however far the script got.
xvfb= vnc=
end_servers() {
    for pid in $xvfb $vnc; do kill "$pid" 2>/dev/null || true; done
}
trap end_servers EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
port=$(x11vnc -display "$display" -localhost -rfbport 5900 -autoport 5900 -nopw -forever \
        -shared -quiet -bg -o /dev/null 2>/dev/null | sed -n 's/^PORT=//p')
vnc=$(pgrep -n -f "x11vnc -display $display" || true)
echo "No display found: the window is served over VNC at 127.0.0.1:${port:-5900}"
DISPLAY=$display "$root/build/tessaryn"
