#!/usr/bin/env bash
# The recognition window's real-window cases: the unpacked tessaryn-fingers driven with
# real X input and read back through AT-SPI, and the main window it hands the code to
# read back as window-suite.sh reads it. Run it under an X server, e.g.
# tests/with-xvfb.sh [--wm openbox]:
#   fingers-suite.sh CLASSIFY_ROOT ROOT FINGERPRINTS_DIR [CASE...]
# CLASSIFY_ROOT and ROOT are the scratch roots the classifier's and the window's packages
# were unpacked into. The recognition window starts from a folder without readings, with
# ROOT's programs first on PATH and ROOT's data as the only XDG data folder, as if both
# packages were installed. Without the labelled prints the suite skips (exit 77).
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: $0 CLASSIFY_ROOT ROOT FINGERPRINTS_DIR [CASE...]" >&2; exit 2; }
CLASSIFY_ROOT=$(cd "$1" && pwd)
ROOT=$(cd "$2" && pwd)
PRINTS=$3
shift 3
[ -f "$PRINTS/labels.tsv" ] || { echo "no labelled prints in $PRINTS: skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
WAIT_SECONDS=${WAIT_SECONDS:-20}
export WAIT_SECONDS
CASE_DIR=
source "$here/window-driver.sh"

# Five prints the classifier calls surely, thumb first, and their code.
KNOWN_PRINTS=(s0024767.png s0024355.png s0024747.png s0024539.png s0024689.png)
KNOWN_CODE=oxoxx

# shellcheck disable=SC2034 # run_cases reads the rows
CASES=(
    "known_code   check_known_code"
    "bad_picture  check_bad_picture"
    "no_main_program_chinese  check_no_main_program"
)

# start_fingers FILE...: the unpacked recognition window on FILE..., started from the
# case's home folder, which holds no readings. Sets FINGERS_PID.
# PROGRAMS_PATH, when set, is its PATH instead.
start_fingers() {
    mkdir -p "$CASE_DIR/home"
    (cd "$CASE_DIR/home" &&
        exec env PATH="${PROGRAMS_PATH:-$ROOT/usr/bin:$CLASSIFY_ROOT/usr/bin:$PATH}" \
        XDG_DATA_HOME="$CASE_DIR/home/.local/share" XDG_DATA_DIRS="$ROOT/usr/share" \
        "$CLASSIFY_ROOT/usr/bin/tessaryn-fingers" "$@") \
        </dev/null >>"$CASE_DIR/program.log" 2>&1 &
    FINGERS_PID=$!
    echo "$FINGERS_PID" >>"$CASE_DIR/pids"
}

the_window() {
    FINGERS_WINDOW=$(xdotool search --onlyvisible --pid "$FINGERS_PID" \
        --name '^Tessaryn指纹识别$' 2>/dev/null | head -n 1)
    [ -n "$FINGERS_WINDOW" ]
}

window_has_icon() {
    xprop -id "$FINGERS_WINDOW" _NET_WM_ICON | grep -q '='
}

tree() {
    "$here/fingers-tree.py" "$1" "$FINGERS_PID" "${@:2}"
}

# A real click on the button a screen reader knows as NAME.
click_button() {
    local x y
    read -r x y <<<"$(tree centre "$1")"
    xdotool mousemove --sync "$x" "$y" click 1
}

# The main window the recognition window started; it is not this shell's child, so its
# process is found from its window. Sets PROGRAM_PID and has the case end it.
main_window_started() {
    PROGRAM_PID=$(xdotool search --onlyvisible --name "^$WINDOW_TITLE\$" getwindowpid 2>/dev/null |
        head -n 1)
    [ -n "$PROGRAM_PID" ]
}

# The window's icon, the five prints' calls read back, the little finger set to a whorl by a
# click, and 查看解读 pressed with its key: the installed main window starts, announced as a
# launch, with that code chosen and shows exactly its reading, found through the XDG data
# folders. A second code then goes to the main window already running.
check_known_code() {
    local prints=() print
    for print in "${KNOWN_PRINTS[@]}"; do
        prints+=("$PRINTS/$print")
    done
    start_accessibility_bus
    start_fingers "${prints[@]}"
    wait_until the_window || fail "no window"
    # The title bar's icon: Qt gives the window one only when the program has an icon. Qt
    # may set the property just after the window appears, so it is waited for.
    wait_until window_has_icon || fail "the window has no icon"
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
    local own code=${KNOWN_CODE:0:4}o
    own=$(tree calls | tail -n 1)
    [ "$own" = '左手小指 结果：斗 (o)，由你自己判定' ] || fail "the little finger reads $own"
    [ "$(tree code)" = "指纹代码 $code" ] || fail "the code line reads $(tree code)"

    xdotool windowfocus --sync "$FINGERS_WINDOW" key alt+r
    wait_until main_window_started || fail "查看解读 showed no main window"
    echo "$PROGRAM_PID" >>"$CASE_DIR/pids"
    wait_for_main_window "$PROGRAM_PID"
    # The launch was announced to the desktop, so the main window may take the focus from
    # this one: it carries the launch's startup id.
    xprop -id "$MAIN_WINDOW" _NET_STARTUP_ID |
        grep -qE '"tessaryn-fingers-[^_"]+-[0-9]+-[0-9]+_TIME[0-9]+"' ||
        fail "the main window carries no startup id of the launch: $(xprop -id "$MAIN_WINDOW" _NET_STARTUP_ID)"
    read_result_box
    [ "$BOX" = "$(reading_text "$code")" ] || fail "the main window does not show $code.txt: $BOX"

    # Back in the recognition window, on top of the main window, the little finger set to a
    # loop and 查看解读 pressed again: the running main window comes up with the focus and the
    # new code, carrying the new launch's startup id.
    local first_launch
    first_launch=$(xprop -id "$MAIN_WINDOW" _NET_STARTUP_ID)
    xdotool windowraise "$FINGERS_WINDOW" windowfocus --sync "$FINGERS_WINDOW"
    wait_until is_on_top "$FINGERS_WINDOW" || fail "the recognition window is not on top: $(top_window)"
    click_button 左手小指定为簸箕
    code=${KNOWN_CODE:0:4}x
    xdotool windowfocus --sync "$FINGERS_WINDOW" key alt+r
    wait_until is_on_top "$MAIN_WINDOW" || fail "the main window did not come up: $(top_window)"
    wait_until has_focus "$MAIN_WINDOW" || fail "the main window did not get the input focus"
    wait_until test "$(xprop -id "$MAIN_WINDOW" _NET_STARTUP_ID)" != "$first_launch" ||
        fail "the main window does not carry the second launch's startup id"
    read_result_box
    [ "$BOX" = "$(reading_text "$code")" ] || fail "the main window does not show $code.txt: $BOX"
}

# A file that is no picture, in the middle of good ones: its slot says why, the others
# are called, and no code goes to the main program. A screen reader reads every slot,
# filled, failed or empty, as it shows: nothing named after the slot in place of its text.
check_bad_picture() {
    printf 'not a picture\n' >"$CASE_DIR/notes.jpg"
    start_accessibility_bus
    start_fingers "$PRINTS/${KNOWN_PRINTS[0]}" "$CASE_DIR/notes.jpg" "$PRINTS/${KNOWN_PRINTS[2]}"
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
    local misread
    misread=$(tree misread)
    [ -z "$misread" ] || fail "a screen reader misreads:
$misread"
    kill -0 "$FINGERS_PID" || fail "the window is gone"
}

# Under a Chinese locale, with no main program to be found: every finger set by a click
# and 查看解读 pressed, the window says so in a message box whose button is Qt's own text in
# Chinese, as a screen reader finds it. The suite's own tools keep their locale.
check_no_main_program() {
    locale -a | grep -qx zh_CN.utf8 ||
        fail "the locale zh_CN.UTF-8 is missing; scripts/setup.sh test generates it"
    start_accessibility_bus
    LC_ALL=zh_CN.UTF-8 PROGRAMS_PATH=$CASE_DIR/no-programs start_fingers
    wait_until the_window || fail "no window"
    local finger
    for finger in 左手拇指 左手食指 左手中指 左手无名指 左手小指; do
        click_button "${finger}定为斗"
    done
    [ "$(tree code)" = '指纹代码 ooooo' ] || fail "the code line reads $(tree code)"
    xdotool windowfocus --sync "$FINGERS_WINDOW" key alt+r
    local buttons
    buttons=$(tree alert)
    [ "$buttons" = 确定 ] || fail "the message box's buttons read: $buttons"
}

run_case() {
    CASE_DIR=$suite_dir/$1
    mkdir -p "$CASE_DIR/runtime"
    chmod 700 "$CASE_DIR/runtime"
    shift
    (
        set -e
        trap end_case_processes EXIT
        export XDG_RUNTIME_DIR=$CASE_DIR/runtime
        eval "$*"
    )
}

export LC_ALL=C.UTF-8
suite_dir=$(mktemp -d)
trap 'rm -rf "$suite_dir"' EXIT

run_cases "$suite_dir" "$@"
