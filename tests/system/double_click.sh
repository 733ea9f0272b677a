# A double click on "update" reaches the pedal as exactly one image: one erase, every
# block once, and the update succeeds.
# usage (through session.sh): double_click.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
run_program env QUILLEX_SIMULATED_SPEEDUP=25 "$1"
start_window_manager_when_shown
wait_until 10 has_line "$out" "update button: enabled"
[ "$failures" -eq 0 ] || finish

# The panel takes the button's state a moment after the line: try again if need be.
double_clicked() {
    timeout 10 xdotool mousemove --window "$(main_window)" "${update_button[@]}" click --repeat 2 --delay 80 1 &&
        wait_until 2 has_line "$out" "status: Erasing old FW"
}
wait_until 20 double_clicked
wait_until 60 has_line "$out" "status: Firmware upgrade"
expect "erase messages at the pedal" 1 "$(count_lines "$out" "pedal: erasing its flash")"
expect "the pedal's record" yes "$(has_line "$out" "pedal: received the whole image" && echo yes)"
expect "verdict" yes "$(has_line "$out" "status: Firmware upgrade successful" && echo yes)"

close_window "$(main_window)"
await_exit 5 "$pid"
expect "exit code after closing" 0 "$exit_code"
finish
