# shellcheck shell=bash
# Driving the installed program's window as a person would: real X input through xdotool,
# the result box read back through the X selections with xclip. Sourced by window-suite.sh,
# which sets ROOT (the scratch root the package was unpacked into) and CASE_DIR (a fresh
# folder for the running case). Waits poll with a deadline; nothing sleeps for long.

WINDOW_TITLE='Tessaryn查询'
VERSION_TEXT='1.2.20130224'
# The desktop entry is the one that starts the program.
ENTRY=$(grep -l -x 'Exec=tessaryn' "$ROOT"/usr/share/applications/*.desktop 2>/dev/null | head -n 1 || true)
[ -n "$ENTRY" ] || { echo "no desktop entry under $ROOT/usr/share/applications starts tessaryn" >&2; exit 1; }
WAIT_SECONDS=${WAIT_SECONDS:-10}

# Client coordinates of control centres, from ui/Unit1.ui. The result box lies inside the
# page control, below a tab bar whose height depends on the style; its centre is far
# enough inside the 185-pixel-high box for any usual tab bar.
declare -A CONTROL_CENTRE=(
    [Memo_show]='228 230'
    [Edit_Softver]='410 10'
    [Button3]='348 351'
    [Button2]='428 351'
    [Label5]='57 352'
    [Label6]='169 351'
)

fail() {
    echo "$*" >&2
    exit 1
}

# wait_until COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after
# WAIT_SECONDS.
wait_until() {
    local tries=$((WAIT_SECONDS * 20))
    while ! "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.05
    done
}

entry_value() {
    sed -n "s/^$1=//p" "$ENTRY" | head -n 1
}

# The folder the entry's Path= names, inside the root.
working_directory() {
    echo "$ROOT$(entry_value Path)"
}

# start_program: starts the program as a desktop launcher does from the entry: its Exec=
# command (field codes dropped, there are no files to pass) in the folder its Path= names.
# The entry names the installed places; under the scratch root they are $ROOT-prefixed, so
# Path= and an absolute program get $ROOT in front, and a bare program name is found
# through PATH with $ROOT/usr/bin first, after only the stand-in xdg-open's folder.
# The readings are looked for in the root's alone, not in a package installed on this
# machine, which would stand in for a reading a case hides.
# Sets PROGRAM_PID; every program started is ended when the case ends.
start_program() {
    local word
    local -a words command=()
    read -ra words <<<"$(entry_value Exec)"
    for word in "${words[@]}"; do
        [[ $word == %[a-zA-Z] ]] || command+=("$word")
    done
    [[ ${command[0]} == /* ]] && command[0]=$ROOT${command[0]}
    (cd "$(working_directory)" &&
        exec env PATH="$CASE_DIR/bin:$ROOT/usr/bin:$PATH" XDG_DATA_HOME="$CASE_DIR/data" \
            XDG_DATA_DIRS="$ROOT/usr/share" "${command[@]}") \
        </dev/null >>"$CASE_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "$PROGRAM_PID" >>"$CASE_DIR/pids"
}

# The visible windows of the program PID named like the main window, one id a line.
program_windows() {
    xdotool search --all --onlyvisible --pid "$1" --name "^$WINDOW_TITLE\$" 2>/dev/null || true
}

has_one_window() {
    [ "$(program_windows "$1" | wc -l)" -eq 1 ]
}

# client_geometry WINDOW: prints "X Y WIDTH HEIGHT" of WINDOW's client area, its place
# on the screen. (xdotool's own geometry adds the frame's offset a second time under a
# window manager that reparents.)
client_geometry() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
        END { print x + 0, y + 0, w + 0, h + 0 }'
}

window_is_viewable() {
    xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}
window_is_hidden() {
    ! window_is_viewable "$1"
}

# The window on top: the last of the window manager's stacking list (bottom to top), or
# without one the first viewable child of the root window (xwininfo lists them top down).
top_window() {
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1
    else
        local window
        for window in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
            if window_is_viewable "$window"; then
                echo "$window"
                return
            fi
        done
    fi
}
is_on_top() {
    [ "$(top_window)" = "$(printf '0x%x' "$1")" ]
}

# Whether WINDOW holds the input focus: the active window under a window manager, the X
# input focus without one.
has_focus() {
    local focused
    focused=$(xdotool getactivewindow 2>/dev/null || xdotool getwindowfocus)
    [ "$focused" = "$1" ]
}

# wait_for_main_window PID: waits for the program's window and sets MAIN_WINDOW, the
# place of its client area on the screen (WINDOW_X, WINDOW_Y) and its size
# (WINDOW_WIDTH, WINDOW_HEIGHT).
wait_for_main_window() {
    wait_until has_one_window "$1" || fail "no window titled $WINDOW_TITLE appeared"
    MAIN_WINDOW=$(program_windows "$1")
    # shellcheck disable=SC2034 # the suite reads the size
    read -r WINDOW_X WINDOW_Y WINDOW_WIDTH WINDOW_HEIGHT <<<"$(client_geometry "$MAIN_WINDOW")"
}

# Prints "LEFT RIGHT TOP BOTTOM", the frame the window manager put around WINDOW; 0 0 0 0
# without a window manager.
frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
    echo "${extents:-0 0 0 0}"
}

click() {
    local x y
    read -r x y <<<"${CONTROL_CENTRE[$1]}"
    xdotool mousemove $((WINDOW_X + x)) $((WINDOW_Y + y)) click 1
}

# Keyboard focus to the code list: into the result box, then Tab, the next stop.
focus_code_list() {
    click Memo_show
    xdotool key Tab
}

# choose_code STEP...: gives the code list the keyboard steps, each "key KEYS..." or
# "type TEXT" in xdotool's words, joined by commas.
choose_code() {
    focus_code_list
    local step
    local -a steps words
    IFS=, read -ra steps <<<"$1"
    for step in "${steps[@]}"; do
        read -ra words <<<"$step"
        xdotool "${words[@]}"
    done
}

selection_is() {
    [ "$(xclip -o -selection "$1" -target UTF8_STRING 2>/dev/null)" = "$2" ]
}

MARKER='(nothing copied)'

# Makes a background xclip own SELECTION with the marker text, until someone takes it.
mark_selection() {
    printf '%s' "$MARKER" | xclip -quiet -selection "$1" -i >/dev/null 2>&1 &
    echo $! >>"$CASE_DIR/pids"
    wait_until selection_is "$1" "$MARKER" || fail "could not take the $1 selection"
}

# Sets BOX to the result box's text. Ctrl+C in an empty box copies nothing, so the
# clipboard first holds a marker. Ctrl+A in the version field then takes PRIMARY; once
# PRIMARY shows the version, the box's Ctrl+C, sent before it, has been handled too.
copy_result_box() {
    mark_selection clipboard
    mark_selection primary
    click Memo_show
    xdotool key ctrl+a ctrl+c
    click Edit_Softver
    xdotool key ctrl+a
    if ! wait_until selection_is primary "$VERSION_TEXT"; then
        if other_window "$PROGRAM_PID"; then
            read_error_box
            fail "an error box is in the way: $ERROR_TEXT"
        fi
        fail "the window does not answer input"
    fi
    BOX=$(xclip -o -selection clipboard -target UTF8_STRING)
    [ "$BOX" != "$MARKER" ] || BOX=
}

# Reads the box again when the copy came from the version field: just after the window
# comes back, on a busy machine, the click into the box can be handled after the keys sent
# behind it.
read_result_box() {
    local _
    for _ in 1 2 3; do
        copy_result_box
        [ "$BOX" = "$VERSION_TEXT" ] || return 0
    done
    fail "the copy keeps coming from the version field, not the result box"
}

# hide_reading CODE: moves CODE's reading file away; the suite puts it back when the case
# ends.
hide_reading() {
    local file
    file=$(working_directory)/$1.txt
    mv "$file" "$CASE_DIR/hidden-$1.txt"
    echo "$1" >>"$CASE_DIR/restore"
}

# start_accessibility_bus: a session bus of the case's own, on which D-Bus starts the
# accessibility bus when the program or the reader first asks for it; the program is told
# to speak to it whether or not a screen reader has been announced. Ending the session bus
# ends the accessibility bus and its registry with it.
session_bus_up() {
    [ -s "$CASE_DIR/session-bus" ]
}
start_accessibility_bus() {
    dbus-daemon --session --nofork --print-address=3 3>"$CASE_DIR/session-bus" >/dev/null 2>&1 &
    echo $! >>"$CASE_DIR/pids"
    wait_until session_bus_up || fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$CASE_DIR/session-bus")
    export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Prints a reading file's text as the box shows it: no byte-order mark, line breaks as LF.
reading_text() {
    LC_ALL=C sed '1s/^\xEF\xBB\xBF//' "$(working_directory)/$1.txt" | tr -d '\r'
}

# wait_for_error_box PID: waits for a second window of the program, the modal error box
# over the main window, and sets ERROR_BOX.
other_window() {
    ERROR_BOX=$(program_windows "$1" | grep -vx "$MAIN_WINDOW" | head -n 1)
    [ -n "$ERROR_BOX" ]
}
wait_for_error_box() {
    wait_until other_window "$1" || fail "no error box appeared"
}

# Sets ERROR_TEXT to the error box's text: a triple click on the message selects it, and
# the selection becomes PRIMARY.
read_error_box() {
    local X Y WIDTH HEIGHT
    read -r X Y WIDTH HEIGHT <<<"$(client_geometry "$ERROR_BOX")"
    mark_selection primary
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 3)) click --repeat 3 1
    wait_until not_marker primary || fail "the error box's text could not be selected"
    ERROR_TEXT=$(xclip -o -selection primary -target UTF8_STRING)
}
not_marker() {
    ! selection_is "$1" "$MARKER"
}

# exits_with PID CODE: waits for the program to end and checks its exit code.
process_gone() {
    ! kill -0 "$1" 2>/dev/null
}
exits_with() {
    wait_until process_gone "$1" || fail "the program did not end"
    local code=0
    wait "$1" || code=$?
    [ "$code" -eq "$2" ] || fail "the program ended with code $code, not $2"
}

# Ends what the case started, in reverse order.
end_case_processes() {
    [ -f "$CASE_DIR/pids" ] || return 0
    local pid
    for pid in $(tac "$CASE_DIR/pids"); do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $(tac "$CASE_DIR/pids"); do
        wait "$pid" 2>/dev/null || true
    done
}

# run_cases SUITE_DIR [CASE...]: runs the rows of CASES ("name check") through the
# suite's run_case, only the named ones if any are given, reports each, and fails if any
# case failed; a name that matches no case ends the suite with code 2.
run_cases() {
    local suite_dir=$1
    shift
    local chosen=("$@") failed=0 ran=0 row name check status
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
}
