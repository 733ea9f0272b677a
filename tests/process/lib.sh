# Shared by the tests that run the real program: bounded waits on conditions, the main
# window, clicks, exit codes. Sourced, not run.

# wait_until <seconds> <command...>: true as soon as the command succeeds, false when the
# bound runs out first.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# has_line <file> <fixed text>: the program has printed a line holding the text.
has_line() { grep -qF -- "$2" "$1" 2>/dev/null; }

# main_window: the id of the updater's main window at its final size, or nothing. The
# window is recreated once when it switches to the native title bar, so only the final
# one counts.
main_window() {
    xwininfo -root -tree 2>/dev/null | awk '/"Firmware Updater"/ && /650x270/ { print $1; exit }'
}

window_shown() { [ -n "$(main_window)" ]; }

# click_in_window <x> <y>: a real click at a point of the main window.
click_in_window() { xdotool mousemove --window "$(main_window)" "$1" "$2" click 1; }

# The update button's centre in the 650 x 270 panel.
update_button_x=593
update_button_y=180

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
