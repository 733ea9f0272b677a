# One copy per machine on Windows: a copy started while another runs ends at once with -1
# (255) and shows no window, brings the first copy's window back from the taskbar, the
# first keeps running, and once the first has closed a new copy starts as usual.
# usage: second_copy.sh <quillex-simulated> <wine-run> <wine prefix> <window_state.exe>
source "$(dirname "$0")/../system/lib.sh"
updater=$1
wine_run=$2
prefix=$3
window_state_exe=$4
bound=3 # seconds for a second copy to end
title="Firmware Updater"

window_state() { "$wine_run" "$prefix" "$window_state_exe" "$1" "$title" | tr -d '\r'; }
window_back() { [ "$(window_state tell)" = shown ]; }

run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$updater"
first_pid=$pid
start_window_manager_when_shown
[ "$failures" -eq 0 ] || finish

expect "first copy's window minimised" minimised "$(window_state minimise)"

run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$updater"
await_exit "$bound" "$pid"
expect "second copy ends at once" 255 "$exit_code"
expect "  ...without a window" no "$(shows_window_of "$pid" && echo yes || echo no)"
wait_until 3 window_back
expect "  ...having brought the first copy's window back" shown "$(window_state tell)"
expect "first copy still running" yes "$(kill -0 "$first_pid" 2>/dev/null && window_shown && echo yes)"

close_window "$(main_window)"
await_exit 5 "$first_pid"
expect "first copy closed" 0 "$exit_code"

run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$updater"
start_window_manager_when_shown
expect "a copy after the first has ended shows its window" yes "$(shows_window_of "$pid" && echo yes)"
close_window "$(main_window)"
await_exit 5 "$pid"
expect "  ...and closes" 0 "$exit_code"
finish
