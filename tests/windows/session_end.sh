# The end of the user's session (a log-off, a restart) as Wine delivers it, by
# `wineboot --end-session`: each top-level window of every program is asked whether the
# session may end (WM_QUERYENDSESSION), and wineboot fails (exit code 1) when one says no.
# During an update, while the pedal is erased and while the image is sent, the program
# refuses and the update goes on to its verdict, exit code 0; outside an update the
# program agrees and ends at once, its verdict reached.
# usage: session_end.sh <quillex-simulated> <wine-run> <prefix>
source "$(dirname "$0")/../system/lib.sh"
updater=$1 wine_run=$2 prefix=$3

# end_session: asks, and prints wineboot's exit code.
end_session() {
    "$wine_run" "$prefix" wineboot --end-session >/dev/null 2>&1
    echo $?
}

# Four times the pedal's pace: the erase wait lasts 5 s, the sending about 15 s.
run_program env QUILLEX_SIMULATED_SPEEDUP=4 "$updater" --autoupdate
start_window_manager_when_shown
for phase in "Erasing old FW" "Updating to new FW"; do
    reached "$phase" 30 has_line "$out" "status: $phase" || continue
    expect "the session's end refused: $phase" 1 "$(end_session)"
    expect "  ...the update goes on" running "$(kill -0 "$pid" 2>/dev/null && echo running)"
done
await_exit 60 "$pid"
expect "the update goes on to its verdict" 0 "$exit_code"
expect "  ...a success" yes "$(has_line "$out" "status: Firmware upgrade successful" && echo yes)"

run_program env QUILLEX_SIMULATED_SPEEDUP=4 "$updater"
start_window_manager_when_shown
if reached "the pedal found" 30 has_line "$out" "device: KV48 boot"; then
    expect "the session's end agreed to outside an update" 0 "$(end_session)"
    # Wine, as Windows, ends each program that agreed once it has answered the session's
    # last message (WM_ENDSESSION): its exit code is then Wine's, so the verdict is what the
    # program said before.
    await_exit 3 "$pid"
    expect "  ...the program ends" yes "$([ "$exit_code" != timeout ] && echo yes)"
    expect "  ...with its verdict" yes "$(has_line "$out" "Result: no failure (exit code 0)" && echo yes)"
fi
finish
