# Shared by the tests that run the real program: bounded waits on conditions, the main
# window, real clicks, screenshots, exit codes. Sourced, not run.

# deadline_in <seconds>: the moment that many seconds from now (a fraction allowed: 2.5),
# in microseconds. Bounds are measured on bash's microsecond clock: $SECONDS counts whole
# seconds, which would make a bound of 3 s anything from 2 to 3 s.
deadline_in() {
    local whole=${1%%.*} fraction=
    [[ $1 != *.* ]] || fraction=${1#*.}
    fraction=${fraction}000000
    echo $((${EPOCHREALTIME//[!0-9]/} + ${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

# before <deadline>: true while that moment (from deadline_in) has not come.
before() { ((${EPOCHREALTIME//[!0-9]/} < $1)); }

# wait_until <seconds> <command...>: true as soon as the command succeeds, false when the
# bound runs out first.
wait_until() {
    local deadline
    deadline=$(deadline_in "$1")
    shift
    until "$@"; do
        before "$deadline" || return 1
        sleep 0.05
    done
}

# has_line <file> <fixed text>: the program has printed a line holding the text.
has_line() { grep -qF -- "$2" "$1" 2>/dev/null; }

# count_lines <file> <fixed text>: how many lines hold the text.
count_lines() { grep -cF -- "$2" "$1" 2>/dev/null; }

# windows_named <title>: the ids of the windows with this title, one a line.
windows_named() {
    xwininfo -root -tree 2>/dev/null | awk -v title="\"$1\":" 'index($0, title) { print $1 }'
}

# window_size <id>: "WIDTHxHEIGHT" of the window's inside.
window_size() {
    xwininfo -id "$1" 2>/dev/null | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}

# window_origin <id>: "X Y", the screen position of the window's inside.
window_origin() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}

# main_window: the id of the updater's main window, or nothing: the newest window of that
# title (the one with the highest id) at the final size, so that a window the X server
# still lists for a moment (one the program replaced, or an earlier copy's) does not count.
# That the program builds its window only once is first_frames.sh's check.
main_window() {
    local id newest=""
    for id in $(windows_named "Firmware Updater"); do
        [ "$(window_size "$id")" = 650x270 ] || continue
        [ -z "$newest" ] || [ $((id)) -gt $((newest)) ] && newest=$id
    done
    echo "$newest"
}

window_shown() { [ -n "$(main_window)" ]; }

# window_appears <seconds> <pid>: true once the process shows a window titled "Firmware
# Updater" (one it names as its own in _NET_WM_PID); false when the bound runs out or the
# process ends first. The shipped program prints nothing: its window is the sign that it
# got past its start (the display, the single-instance check), where a second copy stops
# with the same -1 as a failed update. Without a pedal the window lasts a fraction of a
# second, so this polls without pause.
window_appears() {
    local deadline pid=$2
    deadline=$(deadline_in "$1")
    until shows_window_of "$pid"; do
        kill -0 "$pid" 2>/dev/null && before "$deadline" || return 1
    done
}

shows_window_of() {
    local id
    for id in $(windows_named "Firmware Updater"); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q " = $1\$" && return 0
    done
    return 1
}

# click_in_window <x> <y>: a real click at a point of the main window.
click_in_window() {
    local id
    id=$(main_window)
    [ -n "$id" ] && timeout 10 xdotool mousemove --window "$id" "$1" "$2" click 1
}

# Points of the 650 x 270 panel: the buttons' centres, and the progress bar's right end.
update_button=(593 180)
help_button=(593 17)
progress_bar_end=(540 180)

# A window manager, when the test runs under one ($SYSTEM_WM, set by session.sh). It is
# started after the first program, as at the start of a desktop session, and then stays;
# managed means the program's window has its frame. A desktop that has one already (the
# Windows tests' shared desktop) keeps it.
start_window_manager() {
    [ -n "${SYSTEM_WM:-}" ] || return 0
    if [ -z "${wm_pid:-}" ] && ! window_manager_running; then
        "$SYSTEM_WM" >/dev/null 2>&1 &
        wm_pid=$!
    fi
    wait_until 10 eval 'framed "$(main_window)"'
}

# start_window_manager_when_shown: waits, bounded, for the program's window (built once
# the program has said its product line), then starts the window manager if the test has
# one. A failure is noted.
start_window_manager_when_shown() {
    wait_until 30 has_line "$out" "product:" && wait_until 10 window_shown && start_window_manager ||
        expect "main window" shown missing
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

framed() { [ -n "$1" ] && xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# close_window <id>: what a user does to close a window. Under a window manager a real
# click on the close button of its frame (at the right end of the title bar); without
# one, the message a window manager would send.
close_window() {
    local id=$1
    # xwininfo without a window waits for one to be picked with the mouse.
    [ -n "$id" ] || { expect "a window to close" shown missing; return 1; }
    if [ -n "${SYSTEM_WM:-}" ]; then
        local origin width top right
        origin=($(window_origin "$id"))
        width=$(window_size "$id" | cut -dx -f1)
        read -r _ right top _ <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
        timeout 10 xdotool mousemove $((origin[0] + width + right - 10)) $((origin[1] - top / 2)) click 1
    else
        "$CLOSE_WINDOW" "$id"
    fi
}

# pixel <png> <x> <y>: the colour at a point, as rrggbb.
pixel() { /usr/bin/convert "$1" -format '%[hex:u.p{'"$2,$3"'}]' info: | tr 'A-F' 'a-f' | cut -c1-6; }

# await_exit <seconds> <pid>: sets exit_code to the exit code of a child of this shell
# that ends within the bound, or to "timeout" when it does not (it is then killed).
await_exit() {
    local bound=$1 pid=$2
    if wait_until "$bound" eval '! kill -0 '"$pid"' 2>/dev/null'; then
        wait "$pid"
        exit_code=$?
    else
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        exit_code=timeout
    fi
}

# A test's verdicts: expect <what> <expected> <got> notes a failure and goes on.
failures=0
expect() {
    if [ "$2" = "$3" ]; then
        echo "ok   $1: $3"
    else
        echo "FAIL $1: got '$3', expected '$2'"
        failures=$((failures + 1))
    fi
}

# reached <what> <seconds> <command...>: waits, bounded, for the phase a check is about
# (the command succeeds); when it does not come, a failure is noted. An exit code alone
# cannot tell a program that reached the phase from one that stopped before it.
reached() {
    local what=$1
    shift
    wait_until "$@" && return 0
    expect "$what" reached "not within $1 s"
    return 1
}

# sanitizer_report <file>: the first line of a sanitizer's report in a program's output.
sanitizer_report() { grep -m1 -E 'ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:|ERROR: LeakSanitizer' "$1"; }

# finish: the test's exit code, and the program's output when something failed.
finish() {
    if [ "$failures" -gt 0 ] && [ -n "${out:-}" ] && [ -s "$out" ]; then
        echo "--- the program said:"
        grep -v 'BadAtom' "$out" | tail -40
    fi
    exit "$failures"
}

# run_program <command...>: starts the program in the background with its output in
# $out and its process id in $pid.
run_program() {
    out=$(mktemp)
    "$@" >"$out" 2>&1 &
    pid=$!
}

# shot <name>: a real screenshot of the whole screen, kept beside the test's other
# output as <name>-<session>.png; prints its path.
shot() {
    local file="$PWD/$1-${SYSTEM_WM:-bare}.png"
    timeout 10 import -window root "$file" && echo "$file"
}

# window_text: the main window's texts as read off the screen (OCR), for what the program
# prints no line about: how a text fits the panel. White on dark reads best negated and
# enlarged.
window_text() {
    local id
    id=$(main_window)
    [ -n "$id" ] && timeout 10 import -window "$id" png:- 2>/dev/null |
        /usr/bin/convert png:- -negate -resize 200% png:- | tesseract stdin stdout 2>/dev/null
}

# panel_pixel <png> <x> <y>: the colour at a point of the main window's panel in a
# screenshot of the whole screen.
panel_pixel() {
    local origin
    origin=($(window_origin "$(main_window)"))
    pixel "$1" $((origin[0] + $2)) $((origin[1] + $3))
}
