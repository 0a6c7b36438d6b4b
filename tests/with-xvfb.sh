#!/usr/bin/env bash
# Runs a command under a private Xvfb server that lives exactly as long as the command.
# -noreset keeps the server up between clients, so a program started just as the last one
# disconnects still finds its display.
#   tests/with-xvfb.sh [--screen WIDTHxHEIGHT] [--wm openbox] COMMAND [ARGS...]
# --screen sets the screen's size (1280x1024 by default). --wm openbox starts Debian's
# openbox on the server with the suite's own configuration (tests/openbox-rc.xml), and
# the command starts once it manages windows. TESSARYN_WM tells the command which one runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
screen=1280x1024 wm=none
while [ $# -gt 0 ]; do
    case "$1" in
        --screen) screen=$2; shift 2 ;;
        --wm) wm=$2; shift 2 ;;
        *) break ;;
    esac
done
case "$wm" in
    none | openbox) ;;
    *) echo "unknown window manager: $wm" >&2; exit 2 ;;
esac

scratch=$(mktemp -d)
server='' manager=''
cleanup() {
    [ -z "$manager" ] || { kill "$manager" 2>/dev/null || true; wait "$manager" 2>/dev/null || true; }
    [ -z "$server" ] || { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
    rm -rf "$scratch"
}
trap cleanup EXIT
# The server picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -dpi 96 -noreset 3>"$scratch/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    kill -0 $server 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[ -s "$scratch/display" ] || { echo "Xvfb did not report its display" >&2; exit 1; }
DISPLAY=":$(tr -d '\n' <"$scratch/display")"
export DISPLAY QT_QPA_PLATFORM=xcb TESSARYN_WM=$wm
unset WAYLAND_DISPLAY

if [ "$wm" = openbox ]; then
    # Nothing of the user's own: configuration, cache and session files stay in scratch.
    XDG_CONFIG_HOME=$scratch XDG_CACHE_HOME=$scratch XDG_DATA_HOME=$scratch \
        openbox --config-file "$here/openbox-rc.xml" >"$scratch/openbox.log" 2>&1 &
    manager=$!
    managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    for _ in $(seq 200); do
        managing && break
        kill -0 $manager 2>/dev/null || { cat "$scratch/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
        sleep 0.05
    done
    managing || { echo "openbox did not take the screen" >&2; exit 1; }
fi
"$@"
