#!/usr/bin/env bash
# The recognition window's real-window cases: the unpacked tessaryn-fingers driven with
# real X input and read back through AT-SPI. Run it under an X server, e.g.
# tests/with-xvfb.sh [--wm openbox]:
#   fingers-suite.sh ROOT FINGERPRINTS_DIR [CASE...]
# ROOT is the scratch root the classifier's package was unpacked into. The main window's
# program is a stand-in first on PATH that notes its arguments: the recognition window
# must start it with the code. Without the labelled prints the suite skips (exit 77).
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 ROOT FINGERPRINTS_DIR [CASE...]" >&2; exit 2; }
ROOT=$(cd "$1" && pwd)
PRINTS=$2
shift 2
[ -f "$PRINTS/labels.tsv" ] || { echo "no labelled prints in $PRINTS: skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
WAIT_SECONDS=${WAIT_SECONDS:-20}
export WAIT_SECONDS

# Five prints the classifier calls surely, thumb first, and their code.
KNOWN_PRINTS=(s0024767.png s0024355.png s0024747.png s0024539.png s0024689.png)
KNOWN_CODE=oxoxx

CASES=(
    "known_code   check_known_code"
    "bad_picture  check_bad_picture"
)

fail() {
    echo "$*" >&2
    exit 1
}

wait_until() {
    local tries=$((WAIT_SECONDS * 20))
    while ! "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.05
    done
}

session_bus_up() {
    [ -s "$CASE_DIR/session-bus" ]
}

# A session bus of the case's own; D-Bus starts the accessibility bus on it when asked.
start_accessibility_bus() {
    dbus-daemon --session --nofork --print-address=3 3>"$CASE_DIR/session-bus" >/dev/null 2>&1 &
    echo $! >>"$CASE_DIR/pids"
    wait_until session_bus_up || fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$CASE_DIR/session-bus")
    export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# start_program FILE...: the unpacked recognition window on FILE..., with the stand-in
# main program first on PATH. Sets PROGRAM_PID.
start_program() {
    env PATH="$CASE_DIR/bin:$ROOT/usr/bin:$PATH" "$ROOT/usr/bin/tessaryn-fingers" "$@" \
        </dev/null >>"$CASE_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "$PROGRAM_PID" >>"$CASE_DIR/pids"
}

the_window() {
    WINDOW=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" --name '^Tessaryn指纹识别$' 2>/dev/null |
        head -n 1)
    [ -n "$WINDOW" ]
}

tree() {
    "$here/fingers-tree.py" "$1" "$PROGRAM_PID" "${@:2}"
}

# A real click on the button a screen reader knows as NAME.
click_button() {
    local x y
    read -r x y <<<"$(tree centre "$1")"
    xdotool mousemove --sync "$x" "$y" click 1
}

main_program_started() {
    [ -s "$CASE_DIR/started" ]
}

# The five prints' calls read back, the little finger set to a whorl by a click, and
# 查看解读 pressed with its key: the main program starts with the code, its one argument.
check_known_code() {
    local prints=() print
    for print in "${KNOWN_PRINTS[@]}"; do
        prints+=("$PRINTS/$print")
    done
    start_accessibility_bus
    start_program "${prints[@]}"
    wait_until the_window || fail "no window"
    local expected
    expected=$(printf '%s\n' 左手拇指 左手食指 左手中指 左手无名指 左手小指 | paste -d' ' - <(
        for letter in $(grep -o . <<<"$KNOWN_CODE"); do
            [ "$letter" = o ] && echo '结果：斗 (o)，很有把握' || echo '结果：簸箕 (x)，很有把握'
        done))
    local calls
    calls=$(tree calls)
    [ "$calls" = "$expected" ] || fail "the slots read:
$calls"
    [ "$(tree code)" = "指纹代码 $KNOWN_CODE" ] || fail "the code line reads $(tree code)"

    click_button 左手小指定为斗
    local own
    own=$(tree calls | tail -n 1)
    [ "$own" = '左手小指 结果：斗 (o)，由你自己判定' ] || fail "the little finger reads $own"
    [ "$(tree code)" = "指纹代码 ${KNOWN_CODE:0:4}o" ] || fail "the code line reads $(tree code)"

    xdotool windowfocus --sync "$WINDOW" key alt+r
    wait_until main_program_started || fail "查看解读 started no main program"
    [ "$(cat "$CASE_DIR/started")" = "${KNOWN_CODE:0:4}o" ] ||
        fail "the main program was started with: $(cat "$CASE_DIR/started")"
}

# A file that is no picture, in the middle of good ones: its slot says why, the others
# are called, and no code goes to the main program.
check_bad_picture() {
    printf 'not a picture\n' >"$CASE_DIR/notes.jpg"
    start_accessibility_bus
    start_program "$PRINTS/${KNOWN_PRINTS[0]}" "$CASE_DIR/notes.jpg" "$PRINTS/${KNOWN_PRINTS[2]}"
    wait_until the_window || fail "no window"
    local calls
    calls=$(tree calls)
    [ "$(sed -n 2p <<<"$calls")" = '左手食指 结果：无法识别' ] || fail "the slots read:
$calls"
    [ "$(sed -n 1p <<<"$calls")" = '左手拇指 结果：斗 (o)，很有把握' ] || fail "the slots read:
$calls"
    [[ $(tree picture 左手食指) == *不支持的格式* ]] ||
        fail "the bad picture's slot says: $(tree picture 左手食指)"
    [ "$(tree code)" = '指纹代码 o?o??' ] || fail "the code line reads $(tree code)"
    kill -0 "$PROGRAM_PID" || fail "the window is gone"
}

end_case() {
    [ -f "$CASE_DIR/pids" ] || return 0
    local pid
    for pid in $(tac "$CASE_DIR/pids"); do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $(tac "$CASE_DIR/pids"); do
        wait "$pid" 2>/dev/null || true
    done
}

run_case() {
    CASE_DIR=$suite_dir/$1
    mkdir -p "$CASE_DIR/bin" "$CASE_DIR/runtime"
    chmod 700 "$CASE_DIR/runtime"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/started"\n' "$CASE_DIR" >"$CASE_DIR/bin/tessaryn"
    chmod +x "$CASE_DIR/bin/tessaryn"
    shift
    (
        set -e
        trap end_case EXIT
        export XDG_RUNTIME_DIR=$CASE_DIR/runtime
        eval "$*"
    )
}

export LC_ALL=C.UTF-8
suite_dir=$(mktemp -d)
trap 'rm -rf "$suite_dir"' EXIT

chosen=("$@")
failed=0 ran=0
for row in "${CASES[@]}"; do
    read -r name check <<<"$row"
    if [ ${#chosen[@]} -gt 0 ] && [[ " ${chosen[*]} " != *" $name "* ]]; then
        continue
    fi
    ran=$((ran + 1))
    set +e
    run_case "$name" "$check" 2>"$suite_dir/$name.err"
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        echo "PASS $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name: $(cat "$suite_dir/$name.err")"
        sed 's/^/    program: /' "$suite_dir/$name/program.log" 2>/dev/null || true
    fi
done
[ "$ran" -gt 0 ] || { echo "no case is named ${chosen[*]}" >&2; exit 2; }
echo "$((ran - failed)) of $ran cases passed (window manager: ${TESSARYN_WM:-unknown})"
[ "$failed" -eq 0 ]
