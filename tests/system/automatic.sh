# Automatic mode ("--autoupdate") as a script meets it, without any input: success exits
# 0; no pedal at all and a pedal that never comes back from its restart exit -1 (255); a
# pedal whose port name lacks "boot" is not updated and the program stays open until it
# is closed or stopped, then exits -1.
# usage (through session.sh): automatic.sh <quillex-simulated> <quillex> [<stop command>...]
# where the stop command asks the simulated program to stop as a script would (default:
# SIGTERM to it; Windows programs get no signals, and are asked by taskkill).
source "$(dirname "$0")/lib.sh"
simulated=$1 shipped=$2
stop_command=("${@:3}")
ask_to_stop() { if [ ${#stop_command[@]} -gt 0 ]; then "${stop_command[@]}" >/dev/null 2>&1; else kill -TERM "$pid"; fi; }
fast=(env QUILLEX_SIMULATED_SPEEDUP=25)

run_program "${fast[@]}" "$simulated" --autoupdate
start_window_manager_when_shown
await_exit 60 "$pid"
expect "a whole update" 0 "$exit_code"
expect "  ...with the pedal's whole image" yes "$(has_line "$out" "pedal: received the whole image" && echo yes)"

# The shipped program on a machine without any MIDI device.
run_program "$shipped" --autoupdate
expect "no pedal: the window shown" yes "$(window_appears 30 "$pid" && echo yes)"
await_exit 30 "$pid"
expect "no pedal" 255 "$exit_code"

run_program "${fast[@]}" QUILLEX_PEDAL_COMES_BACK=no "$simulated" --autoupdate
start_window_manager_when_shown
await_exit 60 "$pid"
expect "a pedal that never comes back" 255 "$exit_code"
expect "  ...after the whole image" yes "$(has_line "$out" "pedal: received the whole image" && echo yes)"

# A run that ends having updated nothing has failed, whether its window was closed or a
# script's time-out stopped it: "quillex --autoupdate && echo updated" must not say updated.
for way in close "a script's request"; do
    run_program "${fast[@]}" QUILLEX_PEDAL_BOOT_NAME=KV48 "$simulated" --autoupdate
    start_window_manager_when_shown
    reached "the pedal found ($way)" 30 has_line "$out" "device: KV48"
    # Nothing starts; the program waits for its user. Had it decided anything, it would
    # have closed or started erasing within these seconds.
    wait_until 3 eval '! kill -0 '"$pid"' 2>/dev/null || has_line "$out" "pedal: erasing"'
    expect "a pedal not in boot mode keeps the program open" running "$(kill -0 "$pid" 2>/dev/null && echo running)"
    expect "  ...and is left alone" no "$(has_line "$out" "pedal: erasing" && echo yes || echo no)"
    if [ "$way" = close ]; then close_window "$(main_window)"; else ask_to_stop; fi
    await_exit 5 "$pid"
    expect "  ...until it is ended ($way), a failure: nothing was updated" 255 "$exit_code"
done
finish
