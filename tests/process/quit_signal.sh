#!/usr/bin/env bash
# A signal that asks the program to stop (SIGINT from a terminal's Ctrl-C, SIGTERM from
# a service manager) takes the close button's way: in the middle of an update the
# program ends within 3 s with -1 (255); before any update and after a successful one it
# keeps its verdict, 0. Runs the simulated build under its own X server (own_xserver.sh).
# usage: quit_signal.sh <INT|TERM> <quillex-simulated>
set -u
signal=$1
program=$2
source "$(dirname "$0")/../system/lib.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0

check() {
    local what=$1 expected=$2 got=$3
    if [ "$got" = "$expected" ]; then
        echo "ok   SIG$signal $what: exit code $got"
    else
        echo "FAIL SIG$signal $what: exit code $got, expected $expected; the program said:"
        sed 's/^/    /' "$out"
        failures=$((failures + 1))
    fi
}

# start <speed-up> [arguments...]: the program in the background, its output in $out.
start() {
    local speedup=$1
    shift
    : >"$out"
    QUILLEX_SIMULATED_SPEEDUP=$speedup "$program" "$@" >"$out" 2>&1 &
    pid=$!
}

# In the middle of a transfer: at the pedal's own pace the erase wait alone lasts 20 s.
start 1 --autoupdate
if wait_until 30 has_line "$out" "status: Erasing old FW"; then
    kill -"$signal" "$pid"
    await_exit 3 "$pid"
    check "during the update" 255 "$exit_code"
else
    await_exit 0 "$pid"
    check "during the update (never started)" 255 "$exit_code"
fi

# Before any update: the pedal is found, nobody has clicked.
start 1
if wait_until 30 has_line "$out" "device: KV48 boot" && wait_until 10 window_shown; then
    kill -"$signal" "$pid"
    await_exit 3 "$pid"
    check "before any update" 0 "$exit_code"
else
    await_exit 0 "$pid"
    check "before any update (no window)" 0 "$exit_code"
fi

# After a successful update in manual mode, on time sped up.
start 25
started_update() {
    click_in_window "${update_button[@]}" && wait_until 2 has_line "$out" "status: Erasing old FW"
}
if wait_until 30 has_line "$out" "device: KV48 boot" && wait_until 10 window_shown &&
    wait_until 20 started_update && wait_until 60 has_line "$out" "status: Firmware upgrade successful"; then
    kill -"$signal" "$pid"
    await_exit 3 "$pid"
    check "after success" 0 "$exit_code"
else
    await_exit 0 "$pid"
    check "after success (no success)" 0 "$exit_code"
fi

exit "$failures"
