#!/usr/bin/env bash
# The real-window suite: the installed program, started as its desktop entry starts it,
# driven with real X input. Run it under an X server, e.g. tests/with-xvfb.sh:
#   window-suite.sh ROOT [CASE...]
# ROOT is a scratch root the package was unpacked into, or / for the package installed
# (the missing-file cases hide a reading file there for a moment). Without CASE, or
# TESSARYN_DESKTOP_CASES (names separated by spaces), every case runs. It runs with no
# window manager or under one (tests/with-xvfb.sh --wm openbox); TESSARYN_LOCPATH may name
# the Chinese locales already made (tests/support/make-chinese-locales.sh). Each case gets a fresh program, its own
# XDG_RUNTIME_DIR (the single-instance guard lives there) and its own stand-in xdg-open.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 ROOT [CASE...]" >&2; exit 2; }
ROOT=$(cd "$1" && pwd)
ROOT=${ROOT%/} # "/", the installed package itself, is the empty prefix
shift
here=$(cd "$(dirname "$0")" && pwd)
CASE_DIR=
source "$here/window-driver.sh"

# name | check | its arguments
# shellcheck disable=SC2034 # run_cases reads the rows
CASES=(
    "starts             check_start"
    "first_code         check_reading  'key Down'        xxxxx"
    "last_code          check_reading  'key End'         ooooo"
    "typed_code         check_reading  'type oxoxo'      oxoxo"
    "typed_then_arrow   check_reading  'type xoo,key Up' xoxoo"
    "placeholder        check_placeholder"
    "missing_file       check_missing_file  oxoxo"
    "gb18030_reason     check_gb18030_reason  oxoxo"
    "online_label       check_link  Label5   http://velloria.example/Data/Pavrel/?qq=Pavrel$VERSION_TEXT"
    "second_copy        check_second_copy"
    "centred            check_centred"
    "exit_button        check_exit_button"
    "enter_on_exit      check_enter_on_exit"
    "sigterm            check_signal  TERM"
    "sighup             check_signal  HUP"
    "sigterm_over_error check_signal  TERM  oxoxo"
    "error_box_english  check_error_box_language  C.UTF-8      OK"
    "error_box_chinese  check_error_box_language  zh_CN.UTF-8  确定"
    "error_box_taiwan   check_error_box_language  zh_TW.UTF-8  確定"
    "accessible_tree    check_accessible_tree"
    "reader_link        check_reader_link  Dorvane算命网  http://dorvane.example/?qq=Pavrel$VERSION_TEXT"
    "hand_over_minimised check_hand_over  minimised  oxoxo"
    "hand_over_covered  check_hand_over  covered  xooxx"
    "raise_covered      check_hand_over  covered"
    "raise_over_error   check_hand_over_over_error  oxoxo"
    "code_over_error    check_code_over_error  oxoxo  xooxx"
    "raise_open_list    check_hand_over_open_list"
    "launcher_hand_over check_hand_over_from_launcher  oxoxo"
    "hostile_message    check_hostile_message"
    "started_elsewhere  check_started_elsewhere  oxoxo"
)

start_and_wait() {
    start_program
    wait_for_main_window "$PROGRAM_PID"
}

check_start() {
    start_and_wait
    [ "$WINDOW_WIDTH"x"$WINDOW_HEIGHT" = 466x391 ] ||
        fail "the window is ${WINDOW_WIDTH}x$WINDOW_HEIGHT, not 466x391"
    [ "$(readlink "/proc/$PROGRAM_PID/cwd")" = "$(working_directory)" ] ||
        fail "the program does not run in the entry's Path= folder"
    local class
    class=$(xprop -id "$MAIN_WINDOW" WM_CLASS)
    [[ $class == *"\"$(entry_value StartupWMClass)\""* ]] ||
        fail "the window's $class does not match the entry's StartupWMClass"
    read_result_box
    [[ $BOX == *指纹* ]] || fail "the result box does not show the introduction"
}

# check_reading STEPS CODE: the keyboard steps in the code list show CODE's reading.
check_reading() {
    start_and_wait
    choose_code "$1"
    read_result_box
    local expected
    expected=$(reading_text "$2")
    [ "$BOX" = "$expected" ] || fail "the box does not show $2.txt"
}

check_placeholder() {
    start_and_wait
    choose_code 'key Down'
    read_result_box
    [ -n "$BOX" ] || fail "no reading was shown before the placeholder"
    choose_code 'key Home'
    read_result_box
    [ -z "$BOX" ] || fail "the placeholder left text in the box"
}

# check_missing_file CODE: with CODE's file gone, choosing it shows an error box naming
# the file's full path; Enter dismisses it, the box stays empty and the window goes on.
check_missing_file() {
    local file expected
    file=$(working_directory)/$1.txt
    expected=$(reading_text ooooo)
    hide_reading "$1"
    start_and_wait
    choose_code "type $1"
    wait_for_error_box "$PROGRAM_PID"
    [ "$(xprop -id "$ERROR_BOX" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" = \
        "$(printf '0x%x' "$MAIN_WINDOW")" ] || fail "the error box does not belong to the window"
    read_error_box
    [[ $ERROR_TEXT == *"$file"* ]] || fail "the error box does not name $file: $ERROR_TEXT"
    xdotool windowfocus --sync "$ERROR_BOX" key Return
    wait_until has_one_window "$PROGRAM_PID" || fail "Enter did not dismiss the error box"
    read_result_box
    [ -z "$BOX" ] || fail "the box is not empty after the error"
    choose_code 'key End'
    read_result_box
    [ "$BOX" = "$expected" ] || fail "the window stopped working"
}

# Prints the system's reason for a missing file in zh_CN.UTF-8, the text an error box must
# show in any Chinese locale.
chinese_missing_file_reason() {
    local message
    message=$(LOCPATH=$LOCALES LC_ALL=zh_CN.UTF-8 LANGUAGE='' cat "$CASE_DIR/no-such-file" 2>&1 || true)
    echo "${message##*: }"
}

# check_gb18030_reason CODE: in a zh_CN.GB18030 locale the error box for CODE's missing
# file gives the system's reason in Chinese, as the UTF-8 locale does, not garbled.
check_gb18030_reason() {
    local expected
    make_chinese_locales
    expected=$(chinese_missing_file_reason)
    [[ $expected == *文件* ]] || fail "the system gives no Chinese reason: $expected"
    hide_reading "$1"
    LOCPATH=$LOCALES LC_ALL=zh_CN.GB18030 LANGUAGE='' start_program
    wait_for_main_window "$PROGRAM_PID"
    choose_code "type $1"
    wait_for_error_box "$PROGRAM_PID"
    read_error_box
    [ "${ERROR_TEXT##*”：}" = "$expected" ] ||
        fail "the reason is not \"$expected\": $ERROR_TEXT"
}

# check_error_box_language LOCALE BUTTON: under LOCALE the error box's button reads
# BUTTON, Qt's own text in the user's language, as a screen reader finds it. The suite's
# own tools keep their locale; only the program gets LOCALE.
check_error_box_language() {
    locale -a | grep -qx "${1%.UTF-8}.utf8" ||
        fail "the locale $1 is missing; scripts/setup.sh test generates it"
    hide_reading oxoxo
    start_accessibility_bus
    LC_ALL=$1 start_program
    wait_for_main_window "$PROGRAM_PID"
    choose_code 'type oxoxo'
    wait_for_error_box "$PROGRAM_PID"
    local buttons
    buttons=$("$here/accessible-tree.py" alert "$PROGRAM_PID")
    [ "$buttons" = "$2" ] || fail "under $1 the error box's buttons read: $buttons"
}

check_accessible_tree() {
    start_accessibility_bus
    start_and_wait
    "$here/accessible-tree.py" check "$PROGRAM_PID"
}

# check_reader_link NAME ADDRESS: a screen reader's action on the link NAME hands xdg-open
# ADDRESS, as a click does.
check_reader_link() {
    start_accessibility_bus
    start_and_wait
    "$here/accessible-tree.py" press "$PROGRAM_PID" "$1"
    wait_until something_opened || fail "the action on $1 opened nothing"
    [ "$(opened_addresses)" = "$2" ] || fail "the action on $1 opened: $(opened_addresses)"
}

opened_addresses() {
    cat "$CASE_DIR/opened" 2>/dev/null || true
}
something_opened() {
    [ -s "$CASE_DIR/opened" ]
}

# check_link CONTROL ADDRESS: a real click on CONTROL in the installed program reaches the
# desktop's xdg-open with ADDRESS. Each control's address and the version text read at the
# click are tst_web_links' business.
check_link() {
    start_and_wait
    click "$1"
    wait_until something_opened || fail "a click on $1 opened nothing"
    [ "$(opened_addresses)" = "$2" ] || fail "a click on $1 opened: $(opened_addresses)"
}

# A second start in the session shows no window and ends with code 0, and the first
# window stays. The session's runtime directory does not exist yet when the first copy
# starts: whatever the first copy (or Qt in it) makes, the second finds the same guard.
check_second_copy() {
    export XDG_RUNTIME_DIR=$CASE_DIR/runtime/session
    start_and_wait
    local first=$PROGRAM_PID
    start_program
    exits_with "$PROGRAM_PID" 0
    has_one_window "$first" || fail "the first window is gone"
    [ -z "$(program_windows "$PROGRAM_PID")" ] || fail "the second copy showed a window"
}

# The window, frame included, is centred on the screen within 2 pixels.
check_centred() {
    start_and_wait
    local left right top bottom screen_width screen_height
    read -r left right top bottom <<<"$(frame_extents "$MAIN_WINDOW")"
    read -r screen_width screen_height <<<"$(xwininfo -root | awk -F: '
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print w + 0, h + 0 }')"
    local dx dy
    dx=$(centring_error $((WINDOW_X - left)) $((left + WINDOW_WIDTH + right)) "$screen_width")
    dy=$(centring_error $((WINDOW_Y - top)) $((top + WINDOW_HEIGHT + bottom)) "$screen_height")
    if [ "${dx#-}" -gt 4 ] || [ "${dy#-}" -gt 4 ]; then
        fail "the frame ($left $right $top $bottom) around ${WINDOW_WIDTH}x$WINDOW_HEIGHT+$WINDOW_X+$WINDOW_Y is off its place on ${screen_width}x$screen_height by $((dx / 2)),$((dy / 2))"
    fi
}

# centring_error START LENGTH SCREEN: twice how far the frame, along one side of the
# screen, lies from its place: centred when it fits, else starting at the screen's edge,
# where its title bar can still be grabbed.
centring_error() {
    if [ "$2" -le "$3" ]; then
        echo $((2 * $1 + $2 - $3))
    else
        echo $((2 * $1))
    fi
}

check_exit_button() {
    start_and_wait
    click Button3
    exits_with "$PROGRAM_PID" 0
}

# Enter on the focused exit button presses it. From the result box, Tab goes to the code
# list, then to 更新, then to 退出.
check_enter_on_exit() {
    start_and_wait
    click Memo_show
    xdotool key Tab Tab Tab Return
    exits_with "$PROGRAM_PID" 0
}

# check_signal SIGNAL [CODE]: SIGNAL closes the window as its close box does, and the
# program ends with code 0; with CODE, while the error box for CODE's missing file is open.
check_signal() {
    [ $# -lt 2 ] || hide_reading "$2"
    start_and_wait
    if [ $# -ge 2 ]; then
        choose_code "type $2"
        wait_for_error_box "$PROGRAM_PID"
    fi
    kill "-$1" "$PROGRAM_PID"
    exits_with "$PROGRAM_PID" 0
}

# start_with ARGUMENTS...: starts the installed program with ARGUMENTS, in the entry's
# folder as start_program does. Sets PROGRAM_PID.
start_with() {
    (cd "$(working_directory)" && exec env PATH="$CASE_DIR/bin:$ROOT/usr/bin:$PATH" \
        XDG_DATA_HOME="$CASE_DIR/data" XDG_DATA_DIRS="$ROOT/usr/share" tessaryn "$@") \
        </dev/null >>"$CASE_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "$PROGRAM_PID" >>"$CASE_DIR/pids"
}

# Covers the whole screen with another program's window, on top and with the focus.
cover_screen() {
    xmessage -name tessaryn-cover -geometry 1280x1024+0+0 cover 2>/dev/null &
    echo $! >>"$CASE_DIR/pids"
    local cover
    wait_until xdotool search --onlyvisible --classname tessaryn-cover >/dev/null ||
        fail "the covering window did not appear"
    cover=$(xdotool search --onlyvisible --classname tessaryn-cover | head -n 1)
    wait_until is_on_top "$cover" || fail "the covering window $cover is not on top: $(top_window)"
    xdotool windowfocus --sync "$cover"
}

# check_hand_over HOW [CODE]: the running window is first minimised or covered by another
# window; a second start, with CODE or with none, ends at once with code 0 and no window of
# its own, and the first window comes back on top, with the input focus, showing CODE's
# reading (or, without CODE, the introduction it had). Without a window manager nothing
# can minimise a window, so the case is told as passed without that step.
check_hand_over() {
    start_and_wait
    local first=$PROGRAM_PID
    read_result_box
    local before=$BOX
    case "$1" in
        minimised)
            if [ "$TESSARYN_WM" = none ]; then
                echo "no window manager: nothing can minimise the window" >&2
                return 0
            fi
            xdotool windowminimize "$MAIN_WINDOW"
            wait_until window_is_hidden "$MAIN_WINDOW" || fail "the window did not minimise"
            ;;
        covered) cover_screen ;;
    esac
    if [ $# -ge 2 ]; then start_with "$2"; else start_with; fi
    exits_with "$PROGRAM_PID" 0
    [ -z "$(program_windows "$PROGRAM_PID")" ] || fail "the second copy showed a window"
    wait_until window_is_viewable "$MAIN_WINDOW" || fail "the window did not come back"
    wait_until is_on_top "$MAIN_WINDOW" || fail "the window is not on top: $(top_window)"
    wait_until has_focus "$MAIN_WINDOW" || fail "the window did not get the input focus"
    PROGRAM_PID=$first
    read_result_box
    local expected=$before
    [ $# -lt 2 ] || expected=$(reading_text "$2")
    [ "$BOX" = "$expected" ] || fail "the box does not show ${2:-the introduction}: $BOX"
}

# check_hand_over_over_error CODE: while the error box for CODE's missing file is open and
# covered, a second start brings the window back with the box still over it and holding
# the input focus, since the window waits for it.
check_hand_over_over_error() {
    hide_reading "$1"
    start_and_wait
    choose_code "type $1"
    wait_for_error_box "$PROGRAM_PID"
    local box=$ERROR_BOX
    cover_screen
    start_with
    exits_with "$PROGRAM_PID" 0
    wait_until is_on_top "$box" || fail "the error box is not on top: $(top_window)"
    wait_until has_focus "$box" || fail "the error box did not get the input focus"
}

# check_hand_over_from_launcher CODE: a launcher starts the program again, with a startup id,
# while the window is covered; the window comes back with CODE's reading and carries the
# launch's startup id, by which the window manager knows the launch it answers. (How the
# launch time in the id is used, this server's window managers do not show: the unit test
# of the activation checks the request that carries it.)
check_hand_over_from_launcher() {
    start_and_wait
    local first=$PROGRAM_PID id="suite-launcher-$$"
    cover_screen
    DESKTOP_STARTUP_ID=$id start_with "$1"
    exits_with "$PROGRAM_PID" 0
    wait_until is_on_top "$MAIN_WINDOW" || fail "the window is not on top: $(top_window)"
    xprop -id "$MAIN_WINDOW" _NET_STARTUP_ID | grep -qF "\"$id\"" ||
        fail "the window does not carry the launch's startup id: $(xprop -id "$MAIN_WINDOW" _NET_STARTUP_ID)"
    PROGRAM_PID=$first
    read_result_box
    [ "$BOX" = "$(reading_text "$1")" ] || fail "the box does not show $1's reading: $BOX"
}

# check_code_over_error FIRST SECOND: with both codes' files gone, FIRST's error box is open
# when a second start hands over SECOND. The box stays alone over the window; once Enter
# closes it, SECOND's own error box follows, and after it the window goes on.
check_code_over_error() {
    hide_reading "$1"
    hide_reading "$2"
    start_and_wait
    choose_code "type $1"
    wait_for_error_box "$PROGRAM_PID"
    local first=$PROGRAM_PID first_box=$ERROR_BOX
    start_with "$2"
    exits_with "$PROGRAM_PID" 0
    PROGRAM_PID=$first
    [ "$(program_windows "$PROGRAM_PID" | wc -l)" -eq 2 ] || fail "a second box opened over the first"
    xdotool windowfocus --sync "$first_box" key Return
    wait_until another_error_box "$first_box" || fail "no box followed for $2"
    read_error_box
    [[ $ERROR_TEXT == *"$(working_directory)/$2.txt"* ]] || fail "the box does not name $2.txt: $ERROR_TEXT"
    xdotool windowfocus --sync "$ERROR_BOX" key Return
    wait_until has_one_window "$PROGRAM_PID" || fail "Enter did not dismiss the second box"
}
another_error_box() {
    other_window "$PROGRAM_PID" && [ "$ERROR_BOX" != "$1" ]
}

# check_hand_over_open_list: the code list is open when a second start asks the window to
# come to the front; the list stays open, over the window. Under a window manager the list,
# a window the manager leaves alone, stays above every frame anyway; without one the window
# is raised in the server's own stacking, so the case is about that.
check_hand_over_open_list() {
    if [ "$TESSARYN_WM" != none ]; then
        echo "a window manager keeps the list over the frames itself" >&2
        return 0
    fi
    start_and_wait
    local first=$PROGRAM_PID list
    focus_code_list
    xdotool key alt+Down
    wait_until other_window_of "$first" || fail "the code list did not open"
    list=$OTHER_WINDOW
    start_with
    exits_with "$PROGRAM_PID" 0
    wait_until is_on_top "$list" || fail "the open list is not on top: $(top_window)"
    window_is_viewable "$list" || fail "the list closed"
}
# Sets OTHER_WINDOW to a viewable window of PID's other than its main window, whatever its
# name: a popup list has none of the window's.
other_window_of() {
    OTHER_WINDOW=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$MAIN_WINDOW" |
        head -n 1)
    [ -n "$OTHER_WINDOW" ]
}

# send_raw HOLD BYTES: writes BYTES (printf escapes) to the running copy's channel as any
# program of the user's could, then holds the connection open for HOLD seconds.
send_raw() {
    python3 - "$XDG_RUNTIME_DIR/title.hand-over" "$1" "$2" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
try:
    s.sendall(sys.argv[3].encode().decode("unicode_escape").encode("latin-1"))
except OSError:  # the program stops reading an oversized message and closes
    pass
time.sleep(float(sys.argv[2]))
PY
    echo $! >>"$CASE_DIR/pids"
}

# Hostile and broken messages on the channel change nothing and hold nothing up: a
# second start right after them is still followed.
check_hostile_message() {
    start_and_wait
    local first=$PROGRAM_PID
    read_result_box
    local before=$BOX
    send_raw 0 'code oxoxo'
    send_raw 0 'code OXOXO\n'
    send_raw 0 'code ../..\n'
    send_raw 0 "$(head -c 100000 /dev/zero | tr '\0' o)"
    send_raw 30 'code ox'
    sleep 0.5
    PROGRAM_PID=$first
    read_result_box
    [ "$BOX" = "$before" ] || fail "a bad message changed the box: $BOX"
    has_one_window "$first" || fail "the window is gone or an error box showed"
    start_with ooooo
    exits_with "$PROGRAM_PID" 0
    PROGRAM_PID=$first
    read_result_box
    [ "$BOX" = "$(reading_text ooooo)" ] || fail "a good start after them was not followed"
}

# check_started_elsewhere CODE: the installed program started from a folder without
# readings, as from a terminal in the home folder, finds them in the installed readings
# folder through XDG_DATA_DIRS (the root's): CODE's from the command line, then the last
# code chosen with the keyboard.
check_started_elsewhere() {
    mkdir -p "$CASE_DIR/home"
    (cd "$CASE_DIR/home" && exec env PATH="$CASE_DIR/bin:$ROOT/usr/bin:$PATH" \
        XDG_DATA_HOME="$CASE_DIR/home/.local/share" XDG_DATA_DIRS="$ROOT/usr/share" tessaryn "$1") \
        </dev/null >>"$CASE_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "$PROGRAM_PID" >>"$CASE_DIR/pids"
    wait_for_main_window "$PROGRAM_PID"
    read_result_box
    [ "$BOX" = "$(reading_text "$1")" ] || fail "the box does not show $1.txt: $BOX"
    choose_code 'key End'
    read_result_box
    [ "$BOX" = "$(reading_text ooooo)" ] || fail "the box does not show ooooo.txt: $BOX"
}

end_case() {
    end_case_processes
    local code
    if [ -f "$CASE_DIR/restore" ]; then
        while read -r code; do
            mv "$CASE_DIR/hidden-$code.txt" "$(working_directory)/$code.txt"
        done <"$CASE_DIR/restore"
    fi
}

# run_case NAME CHECK...: runs one case in a subshell, so that a failure ends only that
# case; whatever it started is ended and whatever it hid is put back, however it ends. The
# caller turns errexit off around it: in an if or || it would be ignored inside the case too.
run_case() {
    CASE_DIR=$suite_dir/$1
    mkdir -p "$CASE_DIR/bin" "$CASE_DIR/runtime"
    chmod 700 "$CASE_DIR/runtime"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$CASE_DIR" >"$CASE_DIR/bin/xdg-open"
    chmod +x "$CASE_DIR/bin/xdg-open"
    shift
    (
        set -e
        trap end_case EXIT
        export XDG_RUNTIME_DIR=$CASE_DIR/runtime
        eval "$*"
    )
}

# Chinese locales for the program, made once: TESSARYN_LOCPATH names them already made.
LOCALES=${TESSARYN_LOCPATH:-}
make_chinese_locales() {
    [ -n "$LOCALES" ] || LOCALES=$suite_dir/locales
    "$here/../support/make-chinese-locales.sh" "$LOCALES"
}

# Nothing from the caller's desktop may choose another way to open links.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID \
    BROWSER DEFAULT_BROWSER
export LC_ALL=C.UTF-8
# An X server resets when its last client leaves, and refuses connections while it does;
# a client that stays connected for the whole suite keeps it from resetting between cases.
holder=
hold_display() {
    if [ -z "$holder" ] || ! kill -0 "$holder" 2>/dev/null; then
        printf held | xclip -quiet -selection secondary -i >/dev/null 2>&1 &
        holder=$!
    fi
    selection_is secondary held
}
suite_dir=$(mktemp -d)
trap 'kill "$holder" 2>/dev/null; rm -rf "$suite_dir"' EXIT
wait_until hold_display || { echo "the X display ${DISPLAY:-} does not answer" >&2; exit 1; }

chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || read -ra chosen <<<"${TESSARYN_DESKTOP_CASES:-}"
run_cases "$suite_dir" "${chosen[@]}"
