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
scratch=$(mktemp -d)
xvfb='' vnc=''
end_servers() {
    for pid in $xvfb $vnc; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap end_servers EXIT
# server_failed LOG MESSAGE: shows a server's own messages, then why the script stops.
server_failed() {
    cat "$1" >&2
    echo "$2" >&2
    exit 1
}
# The server picks a free display number itself and writes it to fd 3 once it takes
# clients; if it ends first, it did not start.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || server_failed "$scratch/xvfb.log" "Xvfb did not start"
    sleep 0.05
done
[ -s "$scratch/display" ] || server_failed "$scratch/xvfb.log" "Xvfb did not report its display"
display=:$(tr -d '\n' <"$scratch/display")
# It runs as this script's child, not in the background of its own (-bg), so that its id
# is known for the clean-up; it prints the port it took once it listens.
x11vnc -display "$display" -localhost -rfbport 5900 -autoport 5900 -nopw -forever -shared \
    -quiet >"$scratch/vnc.out" 2>"$scratch/vnc.log" &
vnc=$!
port=''
for _ in $(seq 200); do
    # Its output file is made by the server's own process, which may not have run yet.
    port=$(sed -n 's/^PORT=//p' "$scratch/vnc.out" 2>/dev/null || true)
    [ -z "$port" ] || break
    kill -0 "$vnc" 2>/dev/null || server_failed "$scratch/vnc.log" "x11vnc did not start on $display"
    sleep 0.05
done
[ -n "$port" ] || server_failed "$scratch/vnc.log" "x11vnc did not report its port"
echo "No display found: the window is served over VNC at 127.0.0.1:$port"
DISPLAY=$display "$root/build/tessaryn"
