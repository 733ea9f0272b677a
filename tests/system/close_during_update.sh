# Closing the window in the middle of a transfer ends the program promptly and cleanly:
# within 3 s, without a crash or a sanitizer's report, with exit code -1 (255), since the
# pedal was left half written. Closing a window that runs no update exits 0.
# usage (through session.sh): close_during_update.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"

# At the pedal's own pace, set as tests set it, so that this never reaches a real pedal:
# the erase wait alone lasts 20 s.
run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$1" --autoupdate
start_window_manager_when_shown
reached "the update under way" 30 has_line "$out" "status: Erasing old FW"
close_window "$(main_window)"
await_exit 3 "$pid"
expect "closed during the update" 255 "$exit_code"
expect "  ...cleanly" "" "$(sanitizer_report "$out")"

run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$1"
start_window_manager_when_shown
reached "the pedal found" 30 has_line "$out" "device: KV48 boot"
close_window "$(main_window)"
await_exit 3 "$pid"
expect "closed before any update" 0 "$exit_code"
expect "  ...cleanly" "" "$(sanitizer_report "$out")"
finish
