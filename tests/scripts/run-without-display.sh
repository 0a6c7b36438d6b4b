#!/usr/bin/env bash
# Starts scripts/run.sh with no display, as on a server reached over ssh, and checks that it
# says so in one line, serves a window over VNC on the loopback interface, and leaves no
# server behind once it is stopped. The script runs in a copy of the project that holds only
# it, with stand-ins for the set-up, the build and the program (an X client that lives as
# long as its display), and with nothing on PATH but the commands of Debian's essential
# packages, of the two servers it starts and of xprop for the stand-in: what a fresh
# machine has after setup.sh.
#   run-without-display.sh SOURCE_DIR OUT_DIR
. "$(dirname "$0")/script-test.sh" "$@"
root=$out/project bin=$out/bin
mkdir -p "$root/scripts" "$root/data/readings" "$root/build" "$bin" "$out/tmp"
cp "$source/scripts/run.sh" "$root/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup.sh"
printf '#!/bin/sh\nexit 0\n' >"$bin/cmake"
cat >"$root/build/tessaryn" <<PROGRAM
#!/bin/sh
echo "\$DISPLAY \$(pwd)" >"$out/program-started"
exec xprop -root -spy >/dev/null 2>&1
PROGRAM
chmod +x "$root/scripts/setup.sh" "$bin/cmake" "$root/build/tessaryn"

essential=$(dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }')
for package in $essential xvfb x11vnc x11-utils; do
    for command in $(dpkg -L "$package" | grep -E '^(/usr)?/s?bin/[^/]+$'); do
        [ -e "$bin/${command##*/}" ] || ln -s "$command" "$bin/${command##*/}"
    done
done

runner=''
stop_runner() {
    [ -z "$runner" ] || { kill "$runner" 2>/dev/null || true; wait "$runner" 2>/dev/null || true; }
}
trap stop_runner EXIT
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$bin" TMPDIR="$out/tmp" \
    "$root/scripts/run.sh" >"$out/stdout" 2>"$out/stderr" &
runner=$!

for _ in $(seq 200); do
    [ ! -s "$out/program-started" ] || break
    kill -0 "$runner" 2>/dev/null || { cat "$out/stderr" >&2; fail "run.sh ended without starting the program"; }
    sleep 0.05
done
[ -s "$out/program-started" ] || { cat "$out/stderr" >&2; fail "run.sh did not start the program"; }
read -r display folder <"$out/program-started"
[ "$folder" = "$root/data/readings" ] || fail "the program started in $folder"

line="No display found: the window is served over VNC at 127.0.0.1:"
[ "$(wc -l <"$out/stdout")" -eq 1 ] || fail "run.sh printed: $(cat "$out/stdout")"
port=$(sed -n "s/^$line\([0-9]*\)$/\1/p" "$out/stdout")
[ -n "$port" ] || fail "run.sh printed: $(cat "$out/stdout")"
# Each server's own messages go to a log that is shown only when it fails to start.
[ ! -s "$out/stderr" ] || fail "run.sh complained: $(cat "$out/stderr")"
echo "served at 127.0.0.1:$port, the program on $display"

# The sockets listening on the port, read from the kernel's tables rather than by
# connecting: a VNC server that a client wakes notices sooner that its display is gone.
listeners() {
    local hex
    hex=$(printf '%04X' "$1")
    awk -v port=":$hex" '$4 == "0A" && substr($2, length($2) - 4) == port { print $2 }' \
        /proc/net/tcp /proc/net/tcp6
}
listening() {
    [ -n "$(listeners "$1")" ]
}
# 127.0.0.1 and ::1 as the kernel writes them.
loopback='^(0100007F|00000000000000000000000001000000):'
listening "$port" || fail "nothing listens on port $port"
if listeners "$port" | grep -Ev "$loopback" >/dev/null; then
    fail "port $port listens beyond the loopback interface: $(listeners "$port")"
fi
DISPLAY=$display xprop -root >/dev/null 2>&1 || fail "the program's display $display does not answer"

kill -TERM "$runner"
wait "$runner" 2>/dev/null || true
runner=''

gone() {
    for _ in $(seq 100); do
        ! "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}
gone listening "$port" || fail "the VNC server still listens on $port after run.sh ended"
gone env DISPLAY="$display" xprop -root || fail "the X server $display still runs after run.sh ended"
[ -z "$(ls -A "$out/tmp")" ] || fail "run.sh left behind: $(ls -A "$out/tmp")"
echo "stopped: no server and no scratch folder left"
