# The Help button opens a window titled "Firmware Update Help" (550 x 400 inside its
# frame); a second click leaves exactly one such window.
# usage (through session.sh): help.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
run_program "$1"
start_window_manager_when_shown
[ "$failures" -eq 0 ] || finish

help_windows() { windows_named "Firmware Update Help" | while read -r id; do
    [ "$(window_size "$id")" = 550x400 ] && echo "$id"; done; }
exactly_one_help_window() { [ "$(help_windows | wc -l)" -eq 1 ] && framed_if_managed "$(help_windows)"; }
framed_if_managed() { [ -z "${SYSTEM_WM:-}" ] || framed "$1"; }

click_in_window "${help_button[@]}"
wait_until 10 exactly_one_help_window
expect "help windows after a click" 1 "$(help_windows | wc -l)"
shot help >/dev/null

click_in_window "${help_button[@]}"
# The earlier window goes once the new one is built; wait for the new one's frame too.
first=$(help_windows)
wait_until 10 eval '[ "$(help_windows)" != "$first" ] && exactly_one_help_window'
expect "help windows after a second click" 1 "$(help_windows | wc -l)"

close_window "$(main_window)"
await_exit 5 "$pid"
expect "exit code after closing" 0 "$exit_code"
finish
