# The pedal plugged in only after the updater has started, as most users do it: the window
# first says that no pedal is found and how to connect it, then shows the pedal as it
# appears. Outside boot mode the button stays off and the status line says how to put it
# there; in boot mode the button is enabled, a click updates it, and the verdict shows.
# Each state read twice: from the program's lines, and off the screen.
# usage (through session.sh): plugged_in_later.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"

# At 25 times the pedal's pace: plugged in 12 s after the start, so that the screen can
# be read before then (OCR on a machine busy with the rest of the suite took more than
# the 3 s it had at first; each look below waits up to 10 s).
speedup=25
plugged_in_after_ms=300000
no_pedal_text="Connect the pedal in boot mode (Help shows how)"
boot_mode_text="Unplug the power, hold the footswitch, plug it in, release when the LED is green"

# screen_shows <what> <fixed text>: the window's text read off the screen holds the text.
screen_shows() {
    local deadline
    deadline=$(deadline_in 10)
    until window_text >"$out.ocr" && grep -qF -- "$2" "$out.ocr"; do
        before "$deadline" || break
    done
    expect "on the screen: $1" yes "$(grep -qF -- "$2" "$out.ocr" && echo yes)"
}

# Run 1: the pedal runs its firmware, not the boot loader.
run_program env QUILLEX_SIMULATED_SPEEDUP=$speedup QUILLEX_PEDAL_PLUGGED_IN_AFTER_MS=$plugged_in_after_ms \
    QUILLEX_PEDAL_BOOT_NAME=KV48 "$1"
start_window_manager_when_shown
reached "no pedal at the start" 10 has_line "$out" "status: $no_pedal_text" || finish
expect "device line before the pedal is plugged in" yes "$(has_line "$out" "device: Not found" && echo yes)"
screen_shows "no pedal" "Device: Not found"
screen_shows "how to connect it" "Connect the pedal in boot mode"
reached "the pedal outside boot mode found" 25 has_line "$out" "status: $boot_mode_text" || finish
expect "device line once plugged in" yes "$(grep -qx "device: KV48" "$out" && echo yes)"
expect "update button outside boot mode" "update button: disabled" "$(grep "update button:" "$out" | tail -1)"
screen_shows "the pedal" "Device: KV48"
screen_shows "how to put it into boot mode" "hold the footswitch"
close_window "$(main_window)"
await_exit 5 "$pid"
expect "exit code after closing" 0 "$exit_code"
expect "sanitizer report" "" "$(sanitizer_report "$out")"
first=$out

# Run 2: the pedal in boot mode.
run_program env QUILLEX_SIMULATED_SPEEDUP=$speedup QUILLEX_PEDAL_PLUGGED_IN_AFTER_MS=$plugged_in_after_ms "$1"
reached "no pedal at the start" 10 has_line "$out" "status: $no_pedal_text" || finish
reached "the pedal in boot mode found" 25 has_line "$out" "update button: enabled" || finish
expect "device line once plugged in" yes "$(has_line "$out" "device: KV48 boot" && echo yes)"
screen_shows "the pedal in boot mode" "Device: KV48 boot"
expect "on the screen: the hint gone" no "$(grep -qF "Connect the pedal" "$out.ocr" && echo yes || echo no)"
clicked_update() { click_in_window "${update_button[@]}" && wait_until 2 has_line "$out" "status: Erasing old FW"; }
reached "a click starts the update" 20 clicked_update || finish
reached "the verdict" 60 has_line "$out" "status: Firmware upgrade successful" || finish
screen_shows "the verdict" "Firmware upgrade successful"
close_window "$(main_window)"
await_exit 5 "$pid"
expect "exit code after the update" 0 "$exit_code"
expect "sanitizer report" "" "$(sanitizer_report "$out")"
rm -f "$first" "$first.ocr" "$out.ocr"
finish
