# The window from the keyboard alone, as a user without a mouse meets it: the focus is on a
# button from the start, drawn as a ring; Tab and Shift+Tab move it between the two buttons
# (never to the update button while it is off); F1 opens the help and Escape closes it;
# Return on the update button runs the update; Space and Return start no second one.
# usage (through session.sh): keyboard.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
# A user starts the program in a desktop session that runs already: the window manager
# hands the new window the focus.
if [ -n "${SYSTEM_WM:-}" ] && ! window_manager_running; then
    "$SYSTEM_WM" >/dev/null 2>&1 &
    wm_pid=$!
    reached "the window manager" 10 window_manager_running || finish
fi
run_program env QUILLEX_SIMULATED_SPEEDUP=25 "$1"
start_window_manager_when_shown
[ "$failures" -eq 0 ] || finish
reached "the pedal in boot mode" 10 has_line "$out" "update button: enabled" || finish

# Keys go where the X server sends them, to the window with the input focus. Without a
# window manager nobody hands the focus on when a window goes, and keys then go to the
# window under the pointer: it rests on the panel, between its children.
timeout 10 xdotool mousemove --window "$(main_window)" 5 140
key() { timeout 10 xdotool key "$1"; }

# The focus ring's left run, 3 pixels inside each button at half its height.
ring_colour=999999
ring_on() {
    local screenshot
    screenshot=$(shot keyboard) || return 1
    local at_update at_help
    at_update=$(panel_pixel "$screenshot" $((update_button[0] - 44)) "${update_button[1]}")
    at_help=$(panel_pixel "$screenshot" $((help_button[0] - 44)) "${help_button[1]}")
    if [ "$at_update" = $ring_colour ] && [ "$at_help" != $ring_colour ]; then
        echo update
    elif [ "$at_help" = $ring_colour ] && [ "$at_update" != $ring_colour ]; then
        echo help
    else
        echo "none (update $at_update, help $at_help)"
    fi
}
ring_comes_to() { [ "$(ring_on)" = "$1" ]; }
# key_moves_ring <key> <button>: the key, then the ring on that button.
key_moves_ring() {
    key "$1"
    wait_until 3 ring_comes_to "$2"
    expect "ring after $1" "$2" "$(ring_on)"
}

# Which button has it at first depends on whether the window was focused before or after
# the update button was turned off for the search: either way one of them.
on_a_button() { [[ $(ring_on) == @(update|help) ]]; }
wait_until 5 on_a_button
expect "ring on opening, on a button" yes "$(on_a_button && echo yes || ring_on)"
first=$(ring_on)
other=help
[ "$first" = help ] && other=update
key_moves_ring Tab $other
key_moves_ring Tab "$first"
key_moves_ring shift+Tab $other
key_moves_ring shift+Tab "$first"

help_shown() {
    local id
    for id in $(windows_named "Firmware Update Help"); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    done
    return 1
}
key F1
wait_until 10 help_shown
expect "help after F1" shown "$(help_shown && echo shown || echo missing)"
# The help window took the focus as it opened.
key Escape
wait_until 5 eval '! help_shown'
expect "help after Escape" closed "$(help_shown && echo shown || echo closed)"

# A window manager hands the focus back to the main window, where it had been; without
# one nobody does, and the first Tab brings it back.
if [ -n "${SYSTEM_WM:-}" ]; then
    wait_until 3 ring_comes_to "$first"
    expect "ring after the help closed" "$first" "$(ring_on)"
else
    key Tab
    wait_until 3 on_a_button
    expect "ring after the help closed and a Tab" yes "$(on_a_button && echo yes || ring_on)"
fi
ring_comes_to update || key_moves_ring Tab update
key Return
reached "the update, started by Return" 10 has_line "$out" "status: Erasing old FW"
# Off while it runs: the focus went on to Help, and Tab finds no other button.
wait_until 3 ring_comes_to help
expect "ring while the update runs" help "$(ring_on)"
key_moves_ring shift+Tab help

reached "the verdict" 60 has_line "$out" "status: Firmware upgrade successful"
for pressed in Tab space Return; do
    key "$pressed"
done
# Space or Return on Help opened the help: nothing else can have been pressed.
wait_until 5 help_shown
key Escape
wait_until 5 eval '! help_shown'
expect "updates started by the keys" 1 "$(count_lines "$out" "status: Erasing old FW")"
# Windows ends the program's lines with a carriage return.
expect "update button after the verdict" "update button: disabled" "$(grep -F "update button:" "$out" | tail -1 | tr -d '\r')"

close_window "$(main_window)"
await_exit 5 "$pid"
expect "exit code after closing" 0 "$exit_code"
expect "sanitizer report" "" "$(sanitizer_report "$out")"
finish
