# Windows' own request to stop a program, `taskkill` without /F (a close message to each
# of its windows), takes the close button's way: during an update the program ends within
# 3 s with -1 (255), since the pedal was left half written; outside one with 0.
# usage: taskkill.sh <quillex-simulated> <wine-run> <prefix>
source "$(dirname "$0")/../system/lib.sh"
updater=$1 wine_run=$2 prefix=$3
program=$(basename "$updater").exe

ask_to_stop() { "$wine_run" "$prefix" taskkill /im "$program" >/dev/null 2>&1; }

# At the pedal's own pace: the erase wait alone lasts 20 s.
run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$updater" --autoupdate
start_window_manager_when_shown
if reached "the update under way" 30 has_line "$out" "status: Erasing old FW"; then
    ask_to_stop
    await_exit 3 "$pid"
    expect "taskkill during the update" 255 "$exit_code"
fi

run_program env QUILLEX_SIMULATED_SPEEDUP=1 "$updater"
start_window_manager_when_shown
if reached "the pedal found" 30 has_line "$out" "device: KV48 boot"; then
    ask_to_stop
    await_exit 3 "$pid"
    expect "taskkill before any update" 0 "$exit_code"
fi
finish
