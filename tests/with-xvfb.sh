#!/usr/bin/env bash
# Runs a command under a private Xvfb server that lives exactly as long as the command.
# -noreset keeps the server up between clients, so a program started just as the last one
# disconnects still finds its display.
#   tests/with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail
number_file=$(mktemp)
# The server picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -dpi 96 -noreset 3>"$number_file" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    kill -0 $server 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[ -s "$number_file" ] || { echo "Xvfb did not report its display" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$number_file")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
"$@"
