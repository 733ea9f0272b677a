# Manual mode as a user meets it: the product line and the pedal in boot mode appear, a
# real click on "update" runs the whole update to its success, the progress bar ends full,
# and the close button ends the program with exit code 0.
# usage (through session.sh): manual_update.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
run_program env QUILLEX_SIMULATED_SPEEDUP=25 "$1"

start_window_manager_when_shown
[ "$failures" -eq 0 ] || finish
expect "the panel inside its frame" 650x270 "$(window_size "$(main_window)")"
wait_until 10 has_line "$out" "device: KV48 boot"
expect "product line" yes "$(has_line "$out" "product: This software updater will update your KV48 firmware to version 1.0.8 (test image)" && echo yes)"
expect "device line" yes "$(has_line "$out" "device: KV48 boot" && echo yes)"
wait_until 5 has_line "$out" "update button: enabled"
expect "update button for a pedal in boot mode" enabled "$(has_line "$out" "update button: enabled" && echo enabled)"

# The panel takes the button's state a moment after the line: click until the update starts.
clicked_update() { click_in_window "${update_button[@]}" && wait_until 2 has_line "$out" "status: Erasing old FW"; }
wait_until 20 clicked_update
expect "a click starts the update" yes "$(has_line "$out" "status: Erasing old FW" && echo yes)"
wait_until 60 has_line "$out" "status: Firmware upgrade successful"
expect "verdict" yes "$(has_line "$out" "status: Firmware upgrade successful" && echo yes)"
expect "the pedal's record" yes "$(has_line "$out" "pedal: received the whole image" && echo yes)"

full_bar() { screenshot=$(shot manual-update) && [ "$(panel_pixel "$screenshot" "${progress_bar_end[@]}")" = 2a657b ]; }
wait_until 5 full_bar
expect "progress bar full at its right end" 2a657b "$(panel_pixel "$screenshot" "${progress_bar_end[@]}")"

close_window "$(main_window)"
await_exit 5 "$pid"
expect "exit code after closing" 0 "$exit_code"
expect "sanitizer report" "" "$(sanitizer_report "$out")"
finish
