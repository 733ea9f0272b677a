# The Help button opens a window titled "Firmware Update Help" (550 x 400 inside its
# frame); a second click, once the first window was moved aside, leaves exactly one such
# window, centred again.
# usage (through session.sh): help.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$1"
start_window_manager_when_shown
[ "$failures" -eq 0 ] || finish

help_windows() { windows_named "Firmware Update Help" | while read -r id; do
    [ "$(window_size "$id")" = 550x400 ] && echo "$id"; done; }
exactly_one_help_window() { [ "$(help_windows | wc -l)" -eq 1 ] && framed_if_managed "$(help_windows)"; }
framed_if_managed() { [ -z "${SYSTEM_WM:-}" ] || framed "$1"; }

# A pointer that arrives on a window just mapped can go unnoticed: click again until
# the click has shown its effect.
clicked_help() { click_in_window "${help_button[@]}" && wait_until 3 "$@"; }

wait_until 20 clicked_help exactly_one_help_window
expect "help windows after a click" 1 "$(help_windows | wc -l)"
shot help >/dev/null

# Open on top of the main window, centred, it covers the Help button: a user moves it
# aside and clicks again. The earlier window goes once the new one is built, and the new
# one is centred again, whatever became of the earlier one.
first=$(help_windows)
centred_at=$(window_origin "$first")
timeout 10 xdotool windowmove "$first" 10 10
wait_until 5 eval '[ "$(window_origin "$first")" != "$centred_at" ]'
replaced() { [ "$(help_windows)" != "$first" ] && exactly_one_help_window; }
wait_until 20 clicked_help replaced
expect "help windows after a second click" 1 "$(help_windows | wc -l)"
expect "  ...a new one" yes "$([ "$(help_windows)" != "$first" ] && echo yes)"
# Where the inside ends up within a frame is the window manager's business, to within
# the frame's size; the moved window was far from there.
near_centre() {
    local now=($(window_origin "$(help_windows)")) then=($centred_at)
    local dx=$((now[0] - then[0])) dy=$((now[1] - then[1]))
    [ "${dx#-}" -le 25 ] && [ "${dy#-}" -le 25 ]
}
wait_until 5 near_centre
expect "  ...centred again (first at $centred_at)" yes "$(near_centre && echo yes)"

close_window "$(main_window)"
await_exit 5 "$pid"
expect "exit code after closing" 0 "$exit_code"
finish
