# Quitting in every phase of an update, by the close button and by SIGTERM (a script's
# time-out, a service manager): the program ends within 3 s, with -1 (255) when an update
# was under way and with the verdict that stood otherwise. Each row first proves that the
# program was in its phase when it was asked to quit: it had said the line that opens the
# phase and, by the time it ended, not the one that would have closed it.
# Two quit signals in a row end the program at once, and never with 0.
# usage (through session.sh): quit_in_every_phase.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
program=$1
bound=3

# Rows: name | expected exit code | speed-up | arguments and settings | the line that opens
# the phase | a line that would have closed it. The speed-ups keep each phase seconds long
# and reach it within seconds.
phases=(
    "no pedal found|0|25|QUILLEX_PEDAL_ANSWERS_PROBES=no|device: Not found|update button: enabled"
    "erase wait|255|1|--autoupdate|status: Erasing old FW|status: Updating to new FW"
    "sending|255|10|--autoupdate|status: Updating to new FW|pedal: received the whole image"
    "pedal never back|255|5|--autoupdate QUILLEX_PEDAL_COMES_BACK=no|pedal: received the whole image|status: Firmware upgrade failed"
    "wrong number re-read|255|5|--autoupdate QUILLEX_PEDAL_WRONG_SVN=always|pedal: reporting SVN number|status: Firmware upgrade failed"
)

# start <speed-up> <arguments and settings>: the program, with the settings in its
# environment, and the window manager once the window is there.
start() {
    local speedup=$1 word settings=() arguments=()
    for word in $2; do
        case "$word" in
        *=*) settings+=("$word") ;;
        *) arguments+=("$word") ;;
        esac
    done
    run_program env QUILLEX_SIMULATED_SPEEDUP="$speedup" "${settings[@]}" "$program" "${arguments[@]}"
    start_window_manager_when_shown
}

for row in "${phases[@]}"; do
    IFS='|' read -r name expected speedup setup opens closes <<<"$row"
    for way in close TERM; do
        start "$speedup" "$setup"
        if wait_until 60 has_line "$out" "$opens" && window_shown; then
            if [ "$way" = close ]; then close_window "$(main_window)"; else kill -TERM "$pid"; fi
            await_exit "$bound" "$pid"
            expect "$name, $way" "$expected" "$exit_code"
            expect "  ...while in the phase" "" "$(grep -m1 -F -- "$closes" "$out")"
            expect "  ...cleanly" "" "$(sanitizer_report "$out")"
        else
            expect "$name, $way: phase reached" yes no
            kill -KILL "$pid" 2>/dev/null
        fi
    done
done

# A second quit signal does not wait for the program's answer to the first (a person
# pressing Ctrl-C twice means it). Before any update a single one would end in 0; two
# must never. Two different signals, sent back to back: two of the same kind that are
# pending at once would arrive as one.
start 25 ""
if wait_until 30 has_line "$out" "device: KV48 boot" && window_shown; then
    kill -INT "$pid"
    kill -TERM "$pid"
    await_exit "$bound" "$pid"
    expect "two quit signals in a row: ended, not with 0" yes "$([ "$exit_code" != timeout ] && [ "$exit_code" -ne 0 ] && echo yes)"
else
    expect "two quit signals in a row: program running" yes no
    kill -KILL "$pid" 2>/dev/null
fi
finish
